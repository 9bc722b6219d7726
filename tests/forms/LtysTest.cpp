// "连堂约束": the double lessons by subject and column, the breaks and the
// level, stored in LTYS.txt byte for byte.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "Ltys.h"

#include "constraints/DoubleLessons.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "LTYS.txt";

// 物理 before 语文, a subject the school has no lessons of, one with no
// doubles at all: all kept as they stand.
const char* const kFileText = "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                              "\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                              "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n"
                              "\t作文\t1\t0\t0\t0\t0\t0\t0\t0\t\n"
                              "\t美术\t0\t0\t0\t0\t0\t0\t0\t0\t\n"
                              "</count>\n<break>\n\t2\t\n\t5\t\n</break>\n</ltys>\n";

} // namespace

class LtysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        folder->CopyExample("small");
        dialog.Clear();
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    // Without the file the grid shows the built-in rule: one 语文 double
    // where 语文 has two or more lessons a week (here all but 高三(理)).
    // Leaving it unedited asks nothing and writes nothing.
    void WithoutTheFileTheBuiltInDoubleIsShown()
    {
        folder->Write("KSWH.txt", "<ksinfo>\n\t2\t2\t2\t2\t2\t3\t1\t3\t\n\t5\t5\t5\t5\t5\t5\t1\t5\t\n</ksinfo>\n");
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(form->windowTitle(), QStringLiteral("连堂约束"));
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(grid->columnCount(), 9);
        QCOMPARE(grid->horizontalHeaderItem(5)->text(), QStringLiteral("高二(理)"));
        QCOMPARE(grid->horizontalHeaderItem(8)->text(), QStringLiteral("高三(文)"));
        QCOMPARE(grid->rowCount(), 14);
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("政治"));
        QCOMPARE(Cell(grid, 13, 0), QStringLiteral("劳技"));
        const QStringList chinese = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("0"), QStringLiteral("1")};
        for (int c = 1; c <= 8; ++c) {
            QCOMPARE(Cell(grid, 1, c), chinese[c - 1]);
            QCOMPARE(Cell(grid, 4, c), QStringLiteral("0"));
        }
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        for (int period : CLtys::kBreakPeriods)
            QVERIFY(!form->BreakBox(period)->isChecked());
        QVERIFY(!form->BreakBox(4));
        QVERIFY(!form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QVERIFY(dialog.Silent());
        QVERIFY(!folder->Exists(kFile));
    }

    // A file opened and stored unchanged keeps its bytes: its order, the
    // subject the school does not have and the one without doubles.
    void AFileStoredUnchangedKeepsItsBytes()
    {
        folder->Write(kFile, kFileText);
        const std::string bytes = folder->ReadBytes(kFile);
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(grid->rowCount(), 15);
        QCOMPARE(Cell(grid, 14, 0), QStringLiteral("作文"));
        QCOMPARE(Cell(grid, 14, 1), QStringLiteral("1"));
        QCOMPARE(Cell(grid, 4, 5), QStringLiteral("1")); // 物理 高二(理)
        QCOMPARE(Cell(grid, 4, 6), QStringLiteral("0"));
        QVERIFY(form->BreakBox(2)->isChecked());
        QVERIFY(form->BreakBox(5)->isChecked());
        QVERIFY(!form->BreakBox(3)->isChecked());
        QVERIFY(form->Store());
        QCOMPARE(folder->ReadBytes(kFile), bytes);
        QVERIFY(!form->HasUnsavedEdits());
        QVERIFY(dialog.Silent());
    }

    // Cells typed in, a break ticked, the level changed: the file's
    // subjects stay in its order, a new subject with doubles comes after
    // them, a subject given none is not written.
    void EditsAreStoredAndReadBack()
    {
        folder->Write(kFile, kFileText);
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        ClickCell(grid, 5, 7); // 化学 高三(理)
        Retype(grid->Editor(), QStringLiteral("2"));
        ClickCell(grid, 1, 7); // 语文 高三(理)
        Retype(grid->Editor(), QStringLiteral("0"));
        ClickCell(grid, 11, 1); // 美术 初一: listed with none before
        Retype(grid->Editor(), QStringLiteral("1"));
        ClickCell(grid, 14, 1); // 作文: emptied
        Retype(grid->Editor(), QString());
        QTest::mouseClick(form->BreakBox(3), Qt::LeftButton);
        QTest::mouseClick(form->BreakBox(5), Qt::LeftButton);
        Retype(form->LevelField(), QStringLiteral("2"));
        QVERIFY(form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(!form->HasUnsavedEdits());
        QCOMPARE(QString::fromStdString(folder->Read(kFile)),
                 QStringLiteral("<ltys>\n<Level>\n2\n</Level>\n<count>\n"
                                "\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                                "\t语文\t1\t1\t1\t1\t1\t1\t0\t1\t\n"
                                "\t作文\t0\t0\t0\t0\t0\t0\t0\t0\t\n"
                                "\t美术\t1\t0\t0\t0\t0\t0\t0\t0\t\n"
                                "\t化学\t0\t0\t0\t0\t0\t0\t2\t0\t\n"
                                "</count>\n<break>\n\t2\t\n\t3\t\n</break>\n</ltys>\n"));
        const CDoubleLessons table(dialog);
        QVERIFY(table.IsValid());
        QCOMPARE(table.CountOf("化学", 6, false), 2);
        QCOMPARE(table.Subjects().back().line, 10);
        QVERIFY(dialog.Silent());
    }

    void ACellThatIsNoCountIsRefused()
    {
        folder->Write(kFile, kFileText);
        const std::string bytes = folder->ReadBytes(kFile);
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        for (const QString& typed : {QStringLiteral("x"), QStringLiteral("6"), QStringLiteral("-1")}) {
            dialog.Clear();
            ClickCell(grid, 4, 2); // 物理 初二
            Retype(grid->Editor(), typed);
            QVERIFY(!form->Store());
            QCOMPARE(dialog.Reports(),
                     std::vector<std::string> {"物理初二的连堂次数(" + typed.toStdString() + ")应为0到5的整数。"});
            QCOMPARE(folder->ReadBytes(kFile), bytes);
        }
        dialog.Clear();
        Retype(form->LevelField(), QStringLiteral("11"));
        ClickCell(grid, 4, 2);
        Retype(grid->Editor(), QStringLiteral("1"));
        QVERIFY(!form->Store());
        QCOMPARE(dialog.Reports().size(), std::size_t(1));
        QCOMPARE(folder->ReadBytes(kFile), bytes);
    }

    // 放弃 and 退出 ask before edits are thrown away.
    void EditsAreThrownAwayOnlyWhenTheClerkAgrees()
    {
        folder->Write(kFile, kFileText);
        Open();
        QTest::mouseClick(form->BreakBox(1), Qt::LeftButton);
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("放弃"));
        QVERIFY(form->BreakBox(1)->isChecked());
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("放弃"));
        QVERIFY(!form->BreakBox(1)->isChecked());
        QCOMPARE(dialog.YesNoQuestions(),
                 (std::vector<std::string> {CMaintenanceForm::kSwitchQuestion, CMaintenanceForm::kSwitchQuestion}));

        dialog.Clear();
        ClickCell(form->Grid(), 0, 1);
        Retype(form->Grid()->Editor(), QStringLiteral("1"));
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(!form->IsClosed());
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.YesNoQuestions().size(), std::size_t(2));
        QCOMPARE(dialog.YesNoQuestions().front(), std::string(CMaintenanceForm::kDiscardQuestion));
    }

    // A file that cannot be read whole is never shown, so never written
    // over from a part of it.
    void AFileThatCannotBeReadClosesTheForm()
    {
        folder->Write(kFile, "<ltys>\n<Level>\n1\n</Level>\n<count>\n\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n");
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.DamagedQuestions().size(), std::size_t(1));

        dialog.Clear();
        folder->Write(kFile, "<ltys>\n<Level>\n1\n</Level>\n<break>\n\t4\t\n</break>\n</ltys>\n");
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(),
                 std::vector<std::string> {wug::msg::RefusedLines(folder->PathOf(kFile), {{6, wug::msg::BreakAtMidday(4)}})});
    }

private:
    void Open()
    {
        form = std::make_unique<CLtys>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CLtys> form;
};

QTEST_MAIN(LtysTest)
#include "LtysTest.moc"
