// "教师任课情况维护": the teaching assignment form.
#include "EnterRouter.h"
#include "FormTestSupport.h"
#include "ReportList.h"
#include "techerKc.h"

#include "foundation/Messages.h"
#include "foundation/SeededClock.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "support/ScriptedDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

// Drives the teaching assignment form, whose choices come from other school files: teachers, class
// counts and lesson counts. init writes these files and two assignments, Open builds the form from
// them, and the tests pick from the boxes and compare the list, the stored file and the reports.
// Choices depend on one another: number and name move together, and the grade decides which
// classes are offered. The dialog, folder and form are shared between init, the tests and cleanup.
const char* const kFile = "JSRKWH.txt";

} // namespace

class techerKcTest : public QObject {
    Q_OBJECT

private slots:
    // The four files must be in place before Open, as the form fills its list and boxes from them
    // while it is being built.
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        folder->Write("JSDAWH.txt", "<techerinfo>\n\t001\t甲\t1970\t男\t\n\t002\t乙\t1980\t女\t\n"
                                    "\t003\t丙\t1990\t男\t\n</techerinfo>\n");
        // TheClassesFollowTheGrade relies on two of these numbers: the third, 0, leaves 初三 without
        // classes, and the fifth, 10, gives 高二 its ten.
        folder->Write("BJSWH.txt", "<jsda>\n2\n2\n0\n3\n10\n4\n9,10\n4\n</jsda>");
        // The table may be empty but must exist: without the file the form offers neither subjects
        // nor grades, as the last test shows.
        folder->Write("KSWH.txt", "<ksinfo>\n</ksinfo>\n");
        folder->Write(kFile, "<techerkc>\n\t001\t甲\t初一\t1班\t语文\t5\t\n"
                             "\t002\t乙\t高二\t3班\t数学\t6\t\n</techerkc>\n");
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void OpensWithTheListAndTheChoices()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("教师任课情况维护"));
        QCOMPARE(Rows(form->List()), (QList<QStringList> {{QStringLiteral("001"), QStringLiteral("甲"), QStringLiteral("初一"), QStringLiteral("1班"), QStringLiteral("语文"), QStringLiteral("5")},
                                                          {QStringLiteral("002"), QStringLiteral("乙"), QStringLiteral("高二"), QStringLiteral("3班"), QStringLiteral("数学"), QStringLiteral("6")}}));
        QCOMPARE(Items(Box(1051)), (QStringList {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
        QCOMPARE(Items(Box(1050)), (QStringList {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
        QCOMPARE(Items(Box(1055)), (QStringList {QStringLiteral("初一"), QStringLiteral("初二"), QStringLiteral("初三"), QStringLiteral("高一"), QStringLiteral("高二"), QStringLiteral("高三")}));
        const QStringList subjects = Items(Box(1053));
        // The last of the 15 entries is an empty subject, which EnterWalksTheSixFieldsAndAdds
        // picks by its index 14.
        QCOMPARE(subjects.size(), 15);
        QCOMPARE(subjects.front(), QStringLiteral("政治"));
        QCOMPARE(subjects.back(), QString());
        // No class is offered until a grade has been chosen.
        QCOMPARE(Box(1056)->count(), 0);
        for (int id : {1051, 1050, 1055, 1056, 1053})
            QCOMPARE(Box(id)->currentText(), QString());
        QCOMPARE(Lessons()->text(), QStringLiteral("0"));
        QVERIFY(!form->IsInputAreaShown());
        QVERIFY(dialog.Silent());
    }

    // The two boxes list the teachers in the same order, so a choice in one selects the same
    // position in the other: index 2 is 003 and 丙, index 1 is 002 and 乙.
    void NumberAndNameChooseEachOther()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        Choose(Box(1051), 2);
        QCOMPARE(Box(1050)->currentText(), QStringLiteral("丙"));
        Choose(Box(1050), 1);
        QCOMPARE(Box(1051)->currentText(), QStringLiteral("002"));
        // Typing changes only the box's text.
        Type(Box(1051), QStringLiteral("9"));
        QCOMPARE(Box(1050)->currentText(), QStringLiteral("乙"));
    }

    void TheClassesFollowTheGrade()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        Choose(Box(1055), QStringLiteral("高二"));
        QStringList classes;
        for (int n = 1; n <= 10; ++n)
            classes << QStringLiteral("%1班").arg(n);
        QCOMPARE(Items(Box(1056)), classes);
        // A new grade replaces the class list instead of adding to it, so the ten classes of 高二
        // are gone.
        Choose(Box(1055), QStringLiteral("初三"));
        QCOMPARE(Box(1056)->count(), 0);
    }

    void EnterWalksTheSixFieldsAndAdds()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        QCOMPARE(Mode()->text(), QStringLiteral("添\n加"));
        QCOMPARE(form->focusWidget(), Box(1051));
        Choose(Box(1051), 2);
        PressEnter(Box(1051));
        QCOMPARE(form->focusWidget(), Box(1050));
        // The name was already filled in when the number was chosen, so Enter merely passes over
        // this box.
        PressEnter(Box(1050));
        QCOMPARE(form->focusWidget(), Box(1055));
        Choose(Box(1055), QStringLiteral("高一"));
        PressEnter(Box(1055));
        QCOMPARE(form->focusWidget(), Box(1056));
        Choose(Box(1056), QStringLiteral("3班"));
        PressEnter(Box(1056));
        QCOMPARE(form->focusWidget(), Box(1053));
        Choose(Box(1053), 14); // the empty subject
        PressEnter(Box(1053));
        QCOMPARE(form->focusWidget(), Lessons());
        Retype(Lessons(), QStringLiteral("2"));
        PressEnter(Lessons());
        QCOMPARE(form->List()->Row(2), (QStringList {QStringLiteral("003"), QStringLiteral("丙"), QStringLiteral("高一"), QStringLiteral("3班"), QStringLiteral(""), QStringLiteral("2")}));
        QCOMPARE(form->focusWidget(), Box(1051));

        // Nothing is checked: the same assignment again is taken.
        Click(form.get(), QStringLiteral("确定"));
        // The fields keep their values after an add, so 确定 alone repeats the row: two from the
        // file and two new ones make four.
        QCOMPARE(form->List()->RowCount(), 4);

        Click(form.get(), QStringLiteral("存储"));
        // Index 3 is the first added row, after the opening tag and the two original rows. The
        // empty subject shows as two tabs in a row.
        QCOMPARE(folder->Lines(kFile).value(3), QStringLiteral("\t003\t丙\t高一\t3班\t\t2\t"));
        CSeededClock clock(1, 2026);
        const CTecher_Course table(dialog, clock);
        QVERIFY(table.IsValid());
        QCOMPARE(table.GetCount(), 4);
        const CTecher_Course_Element* added = nullptr;
        QVERIFY(table.GetAssignmentAt(2, added));
        // Grades are numbered through both schools in the order of the box: 初一 is 1, so 高一 is 4.
        QCOMPARE(added->m_nGradeNo, 4);
        QCOMPARE(added->m_nClassNo, 3);
        QCOMPARE(added->m_nWeekly, 2);
        QVERIFY(dialog.Silent());
    }

    // The teacher's number and name typed stop at a teacher's limits.
    void NumberAndNameStopAtTheirLimits()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        // The boxes can be typed into, so the limits must hold for their edit lines as well as for
        // the listed teachers.
        Type(Box(1051), QString(CTecher::kMaxIdChars + 5, QLatin1Char('9')));
        QCOMPARE(Box(1051)->currentText(), QString(CTecher::kMaxIdChars, QLatin1Char('9')));
        Type(Box(1050), QString(CTecher::kMaxNameChars + 5, QChar(0x5F20))); // 张
        QCOMPARE(Box(1050)->currentText(), QString(CTecher::kMaxNameChars, QChar(0x5F20)));
    }

    void ModifyModeChangesTheRow()
    {
        Open();
        DoubleClickRow(form->List(), 1);
        QVERIFY(form->IsModifyMode());
        QCOMPARE(Box(1051)->currentText(), QStringLiteral("002"));
        QCOMPARE(Box(1055)->currentText(), QStringLiteral("高二"));
        QCOMPARE(Box(1056)->currentText(), QStringLiteral("3班"));
        QCOMPARE(Lessons()->text(), QStringLiteral("6"));
        // Loading a row sets several boxes that depend on each other, yet none of this may count
        // as an edit.
        QVERIFY(!form->HasUnsavedEdits());

        // The new grade refills the class list, but the row keeps its 3班 until another class is
        // chosen.
        Choose(Box(1055), QStringLiteral("高三"));
        QCOMPARE(form->List()->Row(1), (QStringList {QStringLiteral("002"), QStringLiteral("乙"), QStringLiteral("高三"), QStringLiteral("3班"), QStringLiteral("数学"), QStringLiteral("6")}));
        Choose(Box(1056), QStringLiteral("2班"));
        Choose(Box(1053), QStringLiteral("物理"));
        // One choice changes two columns: 丙 also brings the number 003 into the row.
        Choose(Box(1050), QStringLiteral("丙"));
        Retype(Lessons(), QStringLiteral("4"));
        QCOMPARE(form->List()->Row(1), (QStringList {QStringLiteral("003"), QStringLiteral("丙"), QStringLiteral("高三"), QStringLiteral("2班"), QStringLiteral("物理"), QStringLiteral("4")}));

        Click(form.get(), QStringLiteral("确定"));
        QCOMPARE(dialog.Reports(), Strings({"现在是修改状态不能添加,请按添加键"}));
        QCOMPARE(form->List()->RowCount(), 2);
    }

    // 退出 first reads the lessons field. Text that is no integer is reported and keeps the form
    // open; once the field holds a number, the same button closes it.
    void ExitTakesTheLessonsFieldFirst()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        Retype(Lessons(), QStringLiteral("x"));
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(!form->IsClosed());
        QCOMPARE(dialog.Reports(), Strings({"请输入一个整数。"}));
        Retype(Lessons(), QStringLiteral("3"));
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        form.reset();
        QVERIFY(!CEnterRouter::EnterToDialog);
    }

    void DeleteDiscardAndAMissingFile()
    {
        Open();
        form->List()->SelectRow(0);
        Click(form.get(), QStringLiteral("删除"));
        QCOMPARE(form->List()->RowCount(), 1);
        // The deleted row is an unsaved edit, so 退出 asks first, and the queued no keeps the form
        // open.
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(!form->IsClosed());
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(form->List()->RowCount(), 2);

        // 放弃 reads the file again, so once the file is missing the form has nothing to show and
        // closes with a report.
        folder->Remove(kFile);
        Click(form.get(), QStringLiteral("放弃"));
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder->PathOf(kFile))});
    }

    void NoSubjectsWithoutALessonCountTable()
    {
        folder->Remove("KSWH.txt");
        Open();
        QVERIFY(!form->IsClosed());
        // The missing file is reported first, then the failure of the table that needed it.
        QCOMPARE(dialog.Reports(), Strings({wug::msg::MissingFile(folder->PathOf("KSWH.txt")).c_str(),
                                            "课程表类初始化不成功"}));
        QCOMPARE(Box(1053)->count(), 0);
        QCOMPARE(Box(1055)->count(), 0);
        // The teachers come from a file of their own, so their numbers are still offered.
        QCOMPARE(Box(1051)->count(), 3);
    }

private:
    // Called once in each test, when cleanup has already emptied form. A form that closed itself
    // while being built is not shown.
    void Open()
    {
        form = std::make_unique<CtecherKc>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }
    // The ids are 1051 for the teacher's number, 1050 for the name, 1055 for the grade, 1056 for
    // the class and 1053 for the subject.
    QComboBox* Box(int id) { return Control<QComboBox>(form.get(), id); }
    QLineEdit* Lessons() { return Control<QLineEdit>(form.get(), 1057); }
    QLabel* Mode() { return Control<QLabel>(form.get(), 1052); }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // Declared first and so destroyed last, because the form is built with this dialog.
    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CtecherKc> form;
};

QTEST_MAIN(techerKcTest)
#include "techerKcTest.moc"
