// "设置各年级班数": the class count form.
#include "EnterRouter.h"
#include "FormTestSupport.h"
#include "lassNumSet.h"

#include "foundation/Messages.h"
#include "schooldata/Class_Num.h"
#include "support/ScriptedDialog.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "BJSWH.txt";

} // namespace

// Each test starts from the same small file, opens the form on it with Open and then types or
// clicks. The scripted dialog stands in for the user: it records what the form reports or asks,
// and answers questions from a queue.
class ClassNumSetTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        // The first six values are the class counts and the last two the liberal arts lists, so
        // the second 5 and 6 belong to the lists.
        folder->Write(kFile, "<jsda>\n1\n2\n3\n4\n5\n6\n5\n6\n</jsda>");
    }
    void cleanup()
    {
        // The form goes first, so it never outlives the folder it works on.
        form.reset();
        folder.reset();
    }

    void OpensWithTheFileInItsFields()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("设置各年级班数"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Count(i)->text(), QString::number(i + 1));
        QCOMPARE(Liberal5()->text(), QStringLiteral("5"));
        QCOMPARE(Liberal6()->text(), QStringLiteral("6"));
        QVERIFY(CEnterRouter::EnterToDialog);
        QVERIFY(dialog.Silent());
        // Destroyed here rather than left to cleanup, because the flag has to drop with the form.
        form.reset();
        QVERIFY(!CEnterRouter::EnterToDialog);
    }

    void CountsAreCheckedAsTheyAreTyped()
    {
        Open();
        struct Case {
            const char* typed;
            const char* shown;
            std::vector<std::string> messages;
        };
        // Refusal works per character: in 25 the 2 stands, the 5 would make 25 and is dropped with
        // one message. A leading zero disappears silently, so 05 ends as 5.
        const Case cases[] = {
            {"25", "2", {"班级数不能大于20"}},
            {"20", "20", {}},
            {"05", "5", {}},
            {"00", "0", {}},
            {"3a", "3", {"请输入数字"}},
            {"-1", "1", {"请输入数字"}},
        };
        for (const Case& c : cases) {
            // Reports pile up, so without this a case would also see the messages of the one
            // before.
            dialog.Clear();
            Retype(Count(2), QString::fromUtf8(c.typed));
            QCOMPARE(Count(2)->text(), QString::fromUtf8(c.shown));
            QCOMPARE(dialog.Reports(), c.messages);
        }
    }

    void LiberalArtsListsTakeDigitsAndCommasOnly()
    {
        Open();
        Retype(Liberal5(), QStringLiteral("3,a"));
        QCOMPARE(Liberal5()->text(), QStringLiteral("3,"));
        QCOMPARE(dialog.Reports(), Strings({"请输入数字或\",\""}));
        dialog.Clear();
        // Typed onto the 6 already loaded, so a refused character must leave that 6 alone.
        Type(Liberal6(), QStringLiteral("文"));
        QCOMPARE(Liberal6()->text(), QStringLiteral("6"));
        QCOMPARE(dialog.Reports().size(), 1u);
    }

    void WhatTheFileHoldsIsCheckedWhenShown()
    {
        // Loaded text meets the same rules as typed text: 25 is cut to 2 and 1,x to 1, with one
        // message each, in field order.
        folder->Write(kFile, "<jsda>\n25\n2\n3\n4\n5\n6\n1,x\n</jsda>");
        Open();
        QCOMPARE(Count(0)->text(), QStringLiteral("2"));
        QCOMPARE(Liberal5()->text(), QStringLiteral("1,"));
        QCOMPARE(Liberal6()->text(), QString()); // the closing tag came first
        QCOMPARE(dialog.Reports(), Strings({"班级数不能大于20", "请输入数字或\",\""}));
    }

    void StoreWritesTheFileExactly()
    {
        Open();
        const char* counts[] = {"8", "8", "8", "10", "10", "10"};
        for (int i = 0; i < 6; ++i)
            Retype(Count(i), QString::fromLatin1(counts[i]));
        Retype(Liberal5(), QStringLiteral("9,10"));
        Retype(Liberal6(), QStringLiteral("10"));
        QVERIFY(form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("存储"));
        // Compared as bytes because line ends count: CRLF after each line, but nothing after the
        // closing tag.
        QCOMPARE(folder->ReadBytes(kFile),
                 std::string("<jsda>\r\n8\r\n8\r\n8\r\n10\r\n10\r\n10\r\n9,10\r\n10\r\n</jsda>"));
        QVERIFY(!form->HasUnsavedEdits());
        QVERIFY(form->isVisible());
        QVERIFY(dialog.Silent());

        // The table reads what was stored.
        const CClass_Num table(dialog);
        QVERIFY(table.IsValid());
        QVERIFY(table.IsLiberalArtsClass(5, 10));
        // List entries must match as whole numbers: 9,10 contains the digit 1 but not class 1.
        QVERIFY(!table.IsLiberalArtsClass(5, 1));
        QVERIFY(table.IsLiberalArtsClass(6, 10));
        QVERIFY(!table.IsLiberalArtsClass(6, 9));
    }

    void StoreRefusesCountsThatAreNotIntegersUpTo30()
    {
        Open();
        const std::string before = folder->ReadBytes(kFile);
        // An empty count raises nothing while typing. It is caught on storing, which then moves
        // the focus to that field and leaves the file as it was.
        Retype(Count(4), QString());
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(dialog.Reports(), Strings({"请输入一个整数。"}));
        QCOMPARE(form->focusWidget(), Count(4));
        QCOMPARE(folder->ReadBytes(kFile), before);
    }

    void EnterNeitherStoresNorCloses()
    {
        Open();
        Retype(Count(0), QStringLiteral("9"));
        for (int i = 0; i < 6; ++i)
            PressEnter(Count(i));
        PressEnter(Liberal6());
        QVERIFY(form->isVisible());
        QVERIFY(!form->IsClosed());
        // Index 0 is the opening tag, so index 1 is the first count, still 1 on disk although the
        // field now says 9.
        QCOMPARE(folder->Lines(kFile).value(1), QStringLiteral("1"));
        QVERIFY(dialog.Silent());
    }

    void ExitAsksOnlyWhenSomethingWasEdited()
    {
        Open();
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QVERIFY(dialog.YesNoQuestions().empty());

        Open();
        Retype(Count(1), QStringLiteral("7"));
        // The answer has to be queued before the click, since the question comes up while the
        // click is handled. No keeps the form open; the later yes lets close() through, and the
        // edit to 7 is not written.
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(!form->IsClosed());
        QCOMPARE(dialog.YesNoQuestions(), Strings({CMaintenanceForm::kDiscardQuestion}));
        dialog.QueueYesNo(true);
        form->close();
        QVERIFY(form->IsClosed());
        QCOMPARE(folder->Lines(kFile).value(2), QStringLiteral("2"));
    }

    void AMissingOrDamagedFileClosesTheForm()
    {
        folder->Remove(kFile);
        // The form closes itself while being constructed, so there is nothing to show.
        Open(false);
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder->PathOf(kFile))});

        folder->Write(kFile, "<jsda>\n3\n4\n"); // no closing tag
        dialog.Clear();
        dialog.QueueDamaged(EDamageAnswer::Abort);
        Open(false);
        QVERIFY(form->IsClosed());

        // Also drops the question from the Abort round, so the count of one below covers the
        // Ignore round alone.
        dialog.Clear();
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(Count(0)->text(), QStringLiteral("3"));
        QCOMPARE(Count(1)->text(), QStringLiteral("4"));
        // With Ignore, the values that were read stay and a count the file lacks becomes 0.
        QCOMPARE(Count(2)->text(), QStringLiteral("0"));
        QCOMPARE(dialog.DamagedQuestions().size(), 1u);
    }

private:
    void Open(bool show = true)
    {
        // On a second call the new form is constructed before the old one is destroyed.
        form = std::make_unique<ClassNumSet>(dialog);
        if (show && !form->IsClosed())
            Show(form.get());
    }
    // Grades count from 0, so Count(2) looks up control 1002.
    QLineEdit* Count(int grade) { return Control<QLineEdit>(form.get(), 1000 + grade); }
    QLineEdit* Liberal5() { return Control<QLineEdit>(form.get(), 1073); }
    QLineEdit* Liberal6() { return Control<QLineEdit>(form.get(), 1012); }

    // Declared before the form, so it is destroyed after it; the form is constructed with this
    // dialog.
    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<ClassNumSet> form;
};

QTEST_MAIN(ClassNumSetTest)
#include "ClassNumSetTest.moc"
