// "自习课约束维护": the self-study form, whose rows come from its file.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "ZxkYs.h"

#include "constraints/StudyOneself.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

// init does not create this file; a test that needs it writes it before Open.
const char* const kFile = "ZCKYS.txt";

// Builds rows of a label and five day cells. Row 3 alone carries a mark, on day 1, so a count
// below 3 gives no mark at all.
std::string Rows(int count, const std::string& prefix = "R")
{
    std::string text;
    for (int row = 1; row <= count; ++row)
        text += "\t" + prefix + std::to_string(row) + "\t" + (row == 3 ? "自习课" : "") + "\t\t\t\t\t\n";
    return text;
}

} // namespace

class ZxkYsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void NineRowsAreShownAndStored()
    {
        const std::string section = "<zxk>\n" + Rows(9, "节") + "</zxk>\n";
        // The level is placed after the rows here on purpose, so that the stored order below
        // differs from the one read.
        folder->Write(kFile, "<zxkys>\n" + section + "<Level>\n1\n</Level>\n</zxkys>\n");
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("自习课约束维护"));
        QCOMPARE(form->Grid()->rowCount(), 9);
        QCOMPARE(Cell(form->Grid(), 8, 0), QStringLiteral("节9"));
        QCOMPARE(Cell(form->Grid(), 2, 1), QStringLiteral("自习课"));
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));

        // A double click toggles: this one clears the mark of row 3, the next sets one in row 2 on
        // day 4.
        DoubleClickCell(form->Grid(), 2, 1);
        DoubleClickCell(form->Grid(), 1, 4);
        Click(form.get(), QStringLiteral("存储"));
        // The level goes in front, then all nine rows of the grid.
        QStringList expected = {QStringLiteral("<zxkys>"), QStringLiteral("<Level>"), QStringLiteral("1"), QStringLiteral("</Level>"), QStringLiteral("<zxk>")};
        // Three empty cells stand before the second placeholder, which makes it day 4. Each arg
        // call fills the lowest placeholder left, so the row number goes in first.
        for (int row = 1; row <= 9; ++row)
            expected << QStringLiteral("\t节%1\t\t\t\t%2\t\t").arg(row).arg(row == 2 ? QStringLiteral("自习课") : QString());
        expected << QStringLiteral("</zxk>") << QStringLiteral("</zxkys>");
        QCOMPARE(folder->Lines(kFile), expected);

        const CStudyOneself table(dialog);
        // Day 4, period 2 is grid cell (1, 4); the arguments run day first.
        QVERIFY(table.IsSelfStudy(4, 2, 1));
        QVERIFY(!table.IsSelfStudy(1, 3, 1));
        QVERIFY(dialog.Silent());
    }

    void ASectionWithoutItsEndTagKeepsItsRows()
    {
        // Both answers to the damage question must lead to the same result: the four rows read
        // before the end of the file stay.
        for (auto answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
            folder->Write(kFile, "<zxkys>\n<Level>\n2\n</Level>\n<zxk>\n" + Rows(4));
            dialog.Clear();
            dialog.QueueDamaged(answer);
            Open();
            // The damage is asked about once per opening, although level and rows both come from
            // this file.
            QCOMPARE(dialog.DamagedQuestions().size(), 1u);
            QCOMPARE(form->Grid()->rowCount(), 4);
            QCOMPARE(form->LevelField()->text(), QStringLiteral("2"));
        }
    }

    void AMissingFileGivesAnEmptyGrid()
    {
        Open();
        const std::string missing = wug::msg::MissingFile(folder->PathOf(kFile));
        // The same report comes twice during one opening.
        QCOMPARE(dialog.Reports(), (std::vector<std::string> {missing, missing}));
        QCOMPARE(form->LevelField()->text(), QStringLiteral("-1"));
        QCOMPARE(form->Grid()->rowCount(), 0);
        // The grid has no row 0, so this click must change nothing and must not crash.
        DoubleClickCell(form->Grid(), 0, 1);
        Click(form.get(), QStringLiteral("存储"));
        // Storing creates the file anew, with the -1 level as shown and an empty section.
        QCOMPARE(folder->Lines(kFile),
                 (QStringList {QStringLiteral("<zxkys>"), QStringLiteral("<Level>"), QStringLiteral("-1"), QStringLiteral("</Level>"), QStringLiteral("<zxk>"), QStringLiteral("</zxk>"), QStringLiteral("</zxkys>")}));
    }

private:
    void Open()
    {
        // Assigning a new form directly would build it while the old one was still alive. The loop
        // over the damage answers opens two in a row, so the old one is destroyed first.
        form.reset();
        form = std::make_unique<CZxkYs>(dialog);
        Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CZxkYs> form;
};

QTEST_MAIN(ZxkYsTest)
#include "ZxkYsTest.moc"
