// "其他约束": the other-constraints form, where Enter walks the fields.
#include "EnterRouter.h"
#include "FormTestSupport.h"
#include "Qtys.h"

#include "constraints/Other_Limit.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "QTYS.txt";

} // namespace

class QtysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        folder->Write(kFile, "<qtys>\n1\n2\n3\n55\n4\n58\n5\n6\n7\n8\n</qtys>\n");
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void OpensWithTheTenValues()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("其他约束"));
        const char* shown[][2] = {{"1028", "1"}, {"1029", "2"},  {"1030", "3"}, {"1059", "55"},
                                  {"1060", "4"}, {"1061", "58"}, {"1062", "5"}, {"1063", "6"},
                                  {"1064", "7"}, {"1065", "8"}};
        for (const auto& [id, value] : shown)
            QCOMPARE(Edit(QString::fromLatin1(id).toInt())->text(), QString::fromLatin1(value));
        QVERIFY(CEnterRouter::EnterAsTab);
        form.reset();
        QVERIFY(!CEnterRouter::EnterAsTab);
    }

    void EnterMovesToTheNextField()
    {
        Open();
        const int order[] = {1059, 1060, 1061, 1062, 1028, 1063, 1064, 1029, 1065, 1030};
        Edit(order[0])->setFocus();
        for (std::size_t i = 1; i < std::size(order); ++i) {
            PressEnter(form->focusWidget());
            QCOMPARE(form->focusWidget(), Edit(order[i]));
        }
        PressEnter(form->focusWidget());
        QCOMPARE(form->focusWidget(), Button(form.get(), QStringLiteral("存储")));
        QVERIFY(dialog.Silent());
    }

    void StoreWritesExactlyTwelveLines()
    {
        Open();
        Retype(Edit(1064), QStringLiteral("-5")); // the per-grade limit takes any integer
        Retype(Edit(1059), QStringLiteral("60"));
        Retype(Edit(1030), QStringLiteral("0"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(folder->ReadBytes(kFile),
                 std::string("<qtys>\r\n1\r\n2\r\n0\r\n60\r\n4\r\n58\r\n5\r\n6\r\n-5\r\n8\r\n</qtys>\r\n"));
        QVERIFY(dialog.Silent());
        QVERIFY(form->isVisible());

        const COther_Limit table(dialog);
        QVERIFY(table.IsValid());
        QCOMPARE(table.GetFemaleAge(), 60);
        QCOMPARE(table.GetPEGradeMax(), -5);
        QCOMPARE(table.GetMusicLevel(), 0);
        QVERIFY(dialog.Silent());
    }

    void RefusedEntriesComeInTheCheckingOrder()
    {
        Open();
        const std::string before = folder->ReadBytes(kFile);
        Retype(Edit(1059), QStringLiteral("14"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(dialog.Reports(), Strings({"请输入一个在 15 和 100 之间的整数。"}));
        QCOMPARE(form->focusWidget(), Edit(1059));
        QCOMPARE(folder->ReadBytes(kFile), before);

        // 1059 stands first on the screen, but 1060 is checked first.
        dialog.Clear();
        Retype(Edit(1060), QStringLiteral("101"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(dialog.Reports(), Strings({"请输入一个在 0 和 100 之间的整数。"}));
        QCOMPARE(form->focusWidget(), Edit(1060));

        dialog.Clear();
        Retype(Edit(1060), QStringLiteral("4"));
        Retype(Edit(1029), QStringLiteral("x"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(dialog.Reports(), Strings({"请输入一个整数。"}));
        QCOMPARE(form->focusWidget(), Edit(1029));
        QCOMPARE(folder->ReadBytes(kFile), before);
    }

    void AnEleventhValueIsDamageAndIsNotKept()
    {
        // The file is damaged there; Ignore shows the ten values read.
        folder->Write(kFile, "<qtys>\n1\n1\n1\n50\n3\n50\n3\n2\n1\n1\n99\n</qtys>\n");
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QCOMPARE(dialog.DamagedQuestions(),
                 std::vector<std::string> {wug::msg::DamagedFile(folder->PathOf(kFile), 12,
                                                                 wug::msg::SurplusLine(10))});
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(folder->Lines(kFile).size(), 12);
        QVERIFY(!folder->Lines(kFile).contains(QStringLiteral("99")));
    }

    void DiscardAndDamagedFiles()
    {
        Open();
        Retype(Edit(1063), QStringLiteral("9"));
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(Edit(1063)->text(), QStringLiteral("6"));
        QVERIFY(!form->IsClosed());

        // A file without its end tag: Ignore keeps the values read.
        folder->Write(kFile, "<qtys>\n1\n2\n3\n");
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(Edit(1030)->text(), QStringLiteral("3"));
        QCOMPARE(Edit(1059)->text(), QStringLiteral("0"));
        // Abort closes the form.
        dialog.QueueDamaged(EDamageAnswer::Abort);
        Click(form.get(), QStringLiteral("放弃"));
        QVERIFY(form->IsClosed());

        folder->Remove(kFile);
        dialog.Clear();
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder->PathOf(kFile))});
    }

private:
    void Open()
    {
        form.reset();
        form = std::make_unique<CQtys>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }
    QLineEdit* Edit(int id) { return Control<QLineEdit>(form.get(), id); }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CQtys> form;
};

QTEST_MAIN(QtysTest)
#include "QtysTest.moc"
