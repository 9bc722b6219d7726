// A whole round: the clerk changes the constraints through the forms, a
// generation run builds the timetable, and the saved timetable keeps them.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "Kmksys.h"
#include "Xbys.h"

#include "engine/GenerateRun.h"
#include "support/TestRun.h"
#include "foundation/SeededClock.h"
#include "schooldata/Techer.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace form_test;

class FormRoundTest : public QObject {
    Q_OBJECT

private slots:
    void ConstraintsSetInTheFormsHoldInTheGeneratedTimetable()
    {
        CFormFolder folder;
        folder.CopyExample("small");
        folder.Write("COURSE.txt", "<course>\n</course>\n");
        CScriptedDialog dialog;

        // No 数学 in the first period of any day.
        {
            CKmksys form(dialog);
            Show(&form);
            Choose(form.SubjectBox(), QStringLiteral("数学"));
            Click(&form, QStringLiteral("全允许"));
            for (int day = 1; day <= 5; ++day)
                DoubleClickCell(form.Grid(), 0, day);
            Retype(form.LevelField(), QStringLiteral("1"));
            Click(&form, QStringLiteral("存储"));
        }
        // No man teaches on Friday afternoon, periods 6 and 7.
        {
            CXbys form(dialog);
            Show(&form);
            DoubleClickCell(form.Grid(), 5, 5);
            DoubleClickCell(form.Grid(), 6, 5);
            Retype(form.LevelField(), QStringLiteral("1"));
            Click(&form, QStringLiteral("存储"));
        }
        QVERIFY(dialog.Silent());

        CSeededClock clock(20260901, 2026);
        const std::atomic<int> running {1};
        STestRun settings;
        settings.dialog = &dialog;
        settings.clock = &clock;
        settings.running = &running;
        settings.pauseMs = 0;
        dialog.QueueYesNo(true);
        const SRunResult result = GenerateRun(settings, settings.Context());
        QVERIFY(result.complete);
        QVERIFY(result.saved);

        CSeededClock readClock(0, 2026);
        const CCourse course(dialog, readClock);
        const CTecher teachers(dialog);
        int maths = 0;
        int mathsLessons = 0; // what the lesson counts ask for
        int menOnFriday = 0;
        for (int i = 0; i < course.GetCount(); ++i) {
            const CCourse_Element* timetable = course.GetTimetableAt(i);
            const int grade = timetable->m_nGradeNo;
            int weekly = 0;
            course.LessonCounts().GetLessonCount(
                "数学", grade, course.ClassCounts().IsLiberalArtsClass(grade, timetable->m_nClassNo), weekly);
            mathsLessons += weekly;
            for (int day = 1; day <= 5; ++day)
                for (int period = 1; period <= 7; ++period) {
                    const SCourseCell& cell = timetable->Cell(day, period);
                    if (cell.Subject != "数学")
                        continue;
                    ++maths;
                    QVERIFY2(period != 1, qPrintable(QStringLiteral("数学 on day %1, period 1").arg(day)));
                }
            for (int period = 1; period <= 7; ++period) {
                std::string sex;
                const SCourseCell& cell = timetable->Cell(5, period);
                if (!cell.TeacherId.empty() && teachers.GetSex(cell.TeacherId, sex) && sex == "男") {
                    ++menOnFriday;
                    QVERIFY2(period < 6, qPrintable(Q("a man on Friday, period ") + QString::number(period)));
                }
            }
        }
        // Every 数学 lesson found a place; the constraints had something to hold back.
        QVERIFY(mathsLessons > 0);
        QCOMPARE(maths, mathsLessons);
        QVERIFY(menOnFriday > 0);
    }
};

QTEST_MAIN(FormRoundTest)
#include "FormRoundTest.moc"
