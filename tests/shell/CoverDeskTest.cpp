// "调代课": the form on a copy of a school with an absence: the lessons to
// cover and their candidates, 代课 written to DKJL.txt at once and taken
// back by undo, a refused cover that writes nothing, an absence typed in,
// and the form without COURSE.txt.
#include "ShellTestSupport.h"

#include "AbsenceDialog.h"
#include "CoverDeskForm.h"
#include "CoverTallyDialog.h"
#include "DatedWeekDialog.h"
#include "TimetableBook.h"

#include "engine/CoverTally.h"
#include "schooldata/Techer.h"
#include "support/XlsxReader.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/SystemClock.h"
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

using namespace shell_test;

namespace {

// Drives the cover form and its dialogs against a freshly generated school folder, then checks
// both the widgets and the bytes of the files. Before each test init makes one teacher absent and
// puts one older record into DKJL.txt; the form is built afterwards, as it has to find those
// files. Tests act through buttons or the form's own methods, read the result back with a separate
// CCoverRecords or CAbsences, and undo to compare with the starting bytes. The scripted dialog
// collects error reports and is shared by the tests, so init clears it.
const SSchoolDate kMonday {2027, 3, 8};
// In the same week as kMonday but after the absence, which ends on 2027-03-09.
const SSchoolDate kSaturday {2027, 3, 13};

// A change of another date, so that DKJL.txt is there before the form writes.
const QByteArray kOtherRecords =
    "<dkjl>\r\n\t2027-03-01\t1\t\xb3\xf5\xd2\xbb\t1\tX\tX\t-\t\xd7\xd4\xcf\xb0\t\t\r\n</dkjl>\r\n";

// Replaces the whole file. The checks return from this helper alone, so it has to be void, and a
// failure in it does not stop the calling test by itself.
void Write(const CShellFolder& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.PathOf(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Types `text` into the focused widget one key event per character (the
// test's key clicks cannot send Chinese).
void TypePerCharacter(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // Key code 0 leaves the text as the only content of the event, and a line edit inserts
        // that text. sendEvent delivers before it returns, so the characters arrive in order.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// Qt Test calls init before and cleanup after each test slot on one object of this class, so the
// members carry over between tests unless they are reset there.
class CCoverDeskTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithTheAbsenceAndTheLessonsToCover();
    void leftOutTeachersSayWhyOnHover();
    void substituteWritesAtOnceAndUndoRestores();
    void refusedCoverWritesNothing();
    void aCoverWhileAnotherProgramWritesTheSchoolWritesNothing();
    void selfStudyAndWithdraw();
    void absenceTypedPerCharacterIsWrittenAndUndone();
    void dayWithoutSchoolIsSaid();
    void withoutTimetableOpensWithWhatItHas();
    void damagedRecordsAreNeverWrittenOver();
    void noticesAndBoardCountTheirPages();
    void weekPageMarksTheCoverInTheWorkbook();
    void weekSheetShowsAMakeUpSaturday();
    void tallyCountsTheCoversOnScreenAndInTheWorkbook();

private:
    std::unique_ptr<CShellFolder> m_pFolder;
    CScriptedDialog m_dialog;
    std::string m_absent; // the teacher away on the Monday
};

void CCoverDeskTest::init()
{
    // The folder must exist and be filled before CCourse reads the timetable below.
    m_pFolder = std::make_unique<CShellFolder>();
    m_pFolder->Generate();
    // The teacher of the first class's first Monday lesson is away all day.
    CSystemClock clock;
    CCourse course(m_dialog, clock);
    m_absent.clear();
    // Takes the first period of day 1 that has a teacher. If periods 1 and 2 are empty and 3 is
    // taught, the teacher of period 3 is away. Seven empty periods leave the id empty and stop the
    // setup.
    for (int period = 1; period <= 7 && m_absent.empty(); ++period)
        m_absent = course.GetTimetableAt(0)->Cell(1, period).TeacherId;
    QVERIFY(!m_absent.empty());
    // Two days, 2027-03-08 to 2027-03-09, periods 1 to 7, so each Monday lesson of this teacher
    // needs cover.
    Write(*m_pFolder, QStringLiteral("QJDJ.txt"),
          "<qjdj>\r\n\t2027-03-08\t2027-03-09\t" + QByteArray::fromStdString(m_absent)
              + "\t1-7\t\xb2\xa1\xbc\xd9\t\r\n</qjdj>\r\n");
    Write(*m_pFolder, QStringLiteral("DKJL.txt"), kOtherRecords);
    // Drops whatever the setup reported; several tests expect no report or exactly one.
    m_dialog.Clear();
}

void CCoverDeskTest::cleanup()
{
    // Frees the folder before the next init builds its own. Assigning over it there would create
    // the new folder while the old one still existed.
    m_pFolder.reset();
}

void CCoverDeskTest::opensWithTheAbsenceAndTheLessonsToCover()
{
    CCoverDeskForm form(m_dialog, kMonday);
    QCOMPARE(form.windowTitle(), QStringLiteral("调代课"));
    QVERIFY(form.MissingText().isEmpty());
    QCOMPARE(form.AbsenceList()->rowCount(), 1);
    QCOMPARE(form.AbsenceList()->item(0, CCoverDeskForm::kAbsentReason)->text(), QStringLiteral("病假"));
    QVERIFY(!form.OpenLessons().empty());
    QCOMPARE(form.LessonList()->rowCount(), static_cast<int>(form.OpenLessons().size()));
    // The absence is the only one on file, so a lesson of another teacher in this list would be
    // wrong.
    for (const SCoverLesson& lesson : form.OpenLessons())
        QCOMPARE(lesson.teacherId, m_absent);
    // The first lesson is chosen, its candidates ranked, the best one chosen.
    QVERIFY(!form.Candidates().empty());
    // Qualified candidates come first in the ranking, so the front one is the proposal that
    // Substitute takes when nothing else is chosen.
    QVERIFY(form.Candidates().front().qualifies);
    QCOMPARE(form.CandidateList()->currentRow(), 0);
    QCOMPARE(form.CandidateList()->item(0, CCoverDeskForm::kCandidateWords)->text(),
             QString::fromStdString(form.Candidates().front().Words()));
    QVERIFY(form.CandidateList()->item(0, 1)->text().contains(QStringLiteral("本周代课")));
    QCOMPARE(form.DayState()->text(), QStringLiteral("星期一"));
    QVERIFY(m_dialog.Reports().empty());
}

void CCoverDeskTest::leftOutTeachersSayWhyOnHover()
{
    CCoverDeskForm form(m_dialog, kMonday);
    int leftOut = 0;
    for (int row = 0; row < form.CandidateList()->rowCount(); ++row) {
        // Rows and Candidates() share one order, so the row number serves as index into both.
        const SCoverCandidate& candidate = form.Candidates()[static_cast<std::size_t>(row)];
        if (candidate.qualifies)
            continue;
        ++leftOut;
        QVERIFY(!candidate.reason.empty());
        QCOMPARE(form.CandidateList()->item(row, 0)->toolTip(), QString::fromStdString(candidate.reason));
    }
    // Without this the loop could pass by finding nobody left out.
    QVERIFY(leftOut > 0);
}

void CCoverDeskTest::substituteWritesAtOnceAndUndoRestores()
{
    CCoverDeskForm form(m_dialog, kMonday);
    // Copied, not referenced: the click takes this lesson off the open list, and the checks below
    // still need its data.
    const SCoverLesson lesson = form.OpenLessons().front();
    const std::size_t open = form.OpenLessons().size();
    const std::string cover = form.Candidates().front().teacherId;
    QVERIFY(form.Button(QStringLiteral("substitute"))->isEnabled());
    QTest::mouseClick(form.Button(QStringLiteral("substitute")), Qt::LeftButton);
    QVERIFY(m_dialog.Reports().empty());

    // Read back from the file as another user of it would.
    CCoverRecords written(m_dialog);
    written.Load();
    QVERIFY(written.IsValid());
    // One record is written per period, after the older one. A lesson of two periods gives 1 + 2 =
    // 3 records, a single period 2.
    QCOMPARE(written.Records().size(), 1 + lesson.periods.size());
    // Index 0 is the older record, so the first new one is at 1.
    const SCoverRecord& record = written.Records()[1];
    QCOMPARE(record.date, kMonday);
    QCOMPARE(record.period, lesson.periods.front());
    QCOMPARE(record.grade, lesson.grade);
    QCOMPARE(record.classNo, lesson.classNo);
    QCOMPARE(record.teacherId, m_absent);
    QCOMPARE(record.coverId, cover);
    QVERIFY(record.kind == ECoverKind::Substitute);
    QCOMPARE(form.OpenLessons().size(), open - 1);
    QCOMPARE(form.ChangeList()->rowCount(), static_cast<int>(lesson.periods.size()));

    form.UndoStack().undo();
    // The file has to match byte for byte, not just hold equal records.
    QCOMPARE(m_pFolder->Read(QStringLiteral("DKJL.txt")), kOtherRecords);
    QCOMPARE(form.OpenLessons().size(), open);
    QCOMPARE(form.ChangeList()->rowCount(), 0);
    form.UndoStack().redo();
    // Redo writes the file again, so the records are loaded afresh before they are compared.
    written.Load();
    QCOMPARE(written.Records().size(), 1 + lesson.periods.size());
    QCOMPARE(written.Records()[1].coverId, cover);
}

void CCoverDeskTest::refusedCoverWritesNothing()
{
    CCoverDeskForm form(m_dialog, kMonday);
    int leftOut = -1;
    // Stops at the first candidate who does not qualify; -1 means there is none, and the test
    // cannot go on.
    for (int row = 0; row < static_cast<int>(form.Candidates().size()) && leftOut < 0; ++row)
        if (!form.Candidates()[static_cast<std::size_t>(row)].qualifies)
            leftOut = row;
    QVERIFY(leftOut >= 0);
    form.ChooseCandidate(leftOut);
    QVERIFY(!form.Substitute());
    QCOMPARE(m_dialog.Reports().size(), std::size_t {1});
    QVERIFY(!m_dialog.Reports().front().empty());
    QCOMPARE(m_pFolder->Read(QStringLiteral("DKJL.txt")), kOtherRecords);
    // A refused cover must leave no undo step, or a later undo would take back something that was
    // never done.
    QCOMPARE(form.UndoStack().count(), 0);
}

void CCoverDeskTest::aCoverWhileAnotherProgramWritesTheSchoolWritesNothing()
{
    CCoverDeskForm form(m_dialog, kMonday);
    // Takes the lock of the timetable store as a second program would. It has to stay alive
    // through the SelfStudy call, so it is a named local and not a temporary.
    const CSchoolLock other(CDataFolder::Get(), std::string(CSchoolLock::kStore) + "课程表");
    QVERIFY(other.IsHeld());
    QVERIFY(!form.SelfStudy());
    QCOMPARE(m_pFolder->Read(QStringLiteral("DKJL.txt")), kOtherRecords);
    // Exactly one report: the user is told once why nothing was saved.
    QCOMPARE(m_dialog.Reports().size(), std::size_t {1});
    QVERIFY(!m_dialog.Reports().front().empty());
}

void CCoverDeskTest::selfStudyAndWithdraw()
{
    CCoverDeskForm form(m_dialog, kMonday);
    const std::size_t open = form.OpenLessons().size();
    QVERIFY(form.SelfStudy());
    CCoverRecords written(m_dialog);
    written.Load();
    QVERIFY(written.Records().back().kind == ECoverKind::SelfStudy);
    // Self-study has no covering teacher, so the kind of the record has to tell it apart from a
    // substitution.
    QVERIFY(written.Records().back().coverId.empty());
    QCOMPARE(form.OpenLessons().size(), open - 1);
    form.ChooseChange(0);
    QVERIFY(form.Withdraw());
    QCOMPARE(m_pFolder->Read(QStringLiteral("DKJL.txt")), kOtherRecords);
    QCOMPARE(form.OpenLessons().size(), open);
    // Withdrawing is a step of its own on top of the self-study step, so both can be undone in
    // turn.
    QCOMPARE(form.UndoStack().count(), 2);
}

void CCoverDeskTest::absenceTypedPerCharacterIsWrittenAndUndone()
{
    CCoverDeskForm form(m_dialog, kMonday);
    const QByteArray before = m_pFolder->Read(QStringLiteral("QJDJ.txt"));
    SAbsence start;
    start.from = start.to = kMonday;
    // Starts with the full day, so that 5, 6, 7 in the written record can only come from the typed
    // text.
    start.periods = {1, 2, 3, 4, 5, 6, 7};
    CAbsenceDialog dialog(m_dialog, {{m_absent, m_absent}, {"zz", "zz"}}, start);
    dialog.Teacher()->setCurrentIndex(0);
    dialog.Periods()->setFocus();
    dialog.Periods()->clear();
    QTest::keyClicks(dialog.Periods(), QStringLiteral("5-7"));
    dialog.Reason()->lineEdit()->clear();
    TypePerCharacter(dialog.Reason()->lineEdit(), QStringLiteral("外出培训"));
    QCOMPARE(dialog.Reason()->currentText(), QStringLiteral("外出培训"));
    // The dialog is never run with exec; accept is called directly, and the result and the absence
    // are read afterwards.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(form.AddAbsence(dialog.Absence()));
    CAbsences written(m_dialog);
    written.Load();
    QCOMPARE(written.Records().size(), std::size_t {2});
    // Index 0 is the absence that init wrote; the typed one is appended after it.
    QCOMPARE(written.Records()[1].reason, std::string("外出培训"));
    QCOMPARE(written.Records()[1].periods, (std::vector<int> {5, 6, 7}));
    QCOMPARE(form.AbsenceList()->rowCount(), 2);
    form.UndoStack().undo();
    QCOMPARE(m_pFolder->Read(QStringLiteral("QJDJ.txt")), before);
    QCOMPARE(form.AbsenceList()->rowCount(), 1);
}

void CCoverDeskTest::dayWithoutSchoolIsSaid()
{
    CCoverDeskForm form(m_dialog, kMonday);
    form.SetDate(kSaturday);
    // The Saturday has no lessons here; weekSheetShowsAMakeUpSaturday gives the same date lessons
    // by a line in XL.txt.
    QCOMPARE(form.DayState()->text(), QStringLiteral("这天不上课"));
    QVERIFY(form.OpenLessons().empty());
    QVERIFY(!form.Button(QStringLiteral("autoArrange"))->isEnabled());
}

void CCoverDeskTest::withoutTimetableOpensWithWhatItHas()
{
    // Removed only now, because init needs the timetable to find the absent teacher.
    QVERIFY(QFile::remove(m_pFolder->PathOf(QStringLiteral("COURSE.txt"))));
    CCoverDeskForm form(m_dialog, kMonday);
    QVERIFY(form.MissingText().contains(QStringLiteral("COURSE.txt")));
    // The form is never shown, so isVisible would be false for its children in either case.
    // isHidden tells whether the notice itself was hidden.
    QVERIFY(!form.Missing()->isHidden());
    QCOMPARE(form.AbsenceList()->rowCount(), 1);
    QVERIFY(form.OpenLessons().empty());
    QVERIFY(!form.Button(QStringLiteral("substitute"))->isEnabled());
    QVERIFY(!form.Button(QStringLiteral("weekPages"))->isEnabled());
    QVERIFY(form.Button(QStringLiteral("addAbsence"))->isEnabled());
    // Opening the form must not create an empty timetable in place of the missing one.
    QVERIFY(!m_pFolder->Exists(QStringLiteral("COURSE.txt")));
    QCOMPARE(m_pFolder->Read(QStringLiteral("DKJL.txt")), kOtherRecords);
}

void CCoverDeskTest::damagedRecordsAreNeverWrittenOver()
{
    // The older record with a date that does not exist, 30 February; the other fields are the
    // same, so the date alone makes the line bad.
    const QByteArray damaged = "<dkjl>\r\n\t2027-02-30\t1\t\xb3\xf5\xd2\xbb\t1\tX\tX\t-\t\xd7\xd4\xcf\xb0\t\t\r\n</dkjl>\r\n";
    Write(*m_pFolder, QStringLiteral("DKJL.txt"), damaged);
    CCoverDeskForm form(m_dialog, kMonday);
    QVERIFY(form.MissingText().contains(QStringLiteral("DKJL.txt")));
    QVERIFY2(!m_dialog.Reports().empty(), "the reading names the bad line");
    QVERIFY(form.OpenLessons().empty());
    QVERIFY(!form.Button(QStringLiteral("autoArrange"))->isEnabled());
    // Called directly, past the disabled buttons: the methods themselves have to refuse, or the
    // unread records would be lost in the next write.
    QVERIFY(!form.SelfStudy());
    QVERIFY(!form.AutoArrange());
    QCOMPARE(m_pFolder->Read(QStringLiteral("DKJL.txt")), damaged);
    QCOMPARE(form.UndoStack().count(), 0);
    // The absences are another file: still kept.
    QVERIFY(form.Button(QStringLiteral("addAbsence"))->isEnabled());
}

void CCoverDeskTest::noticesAndBoardCountTheirPages()
{
    CCoverDeskForm form(m_dialog, kMonday);
    // No cover on this day yet means no notice to print, while the board has its one page even so.
    QCOMPARE(form.NoticePages().count, 0);
    QCOMPARE(form.BoardPages().count, 1);
    QVERIFY(form.Substitute());
    QCOMPARE(form.NoticePages().count, 1);
    QVERIFY(form.NoticePages().title.contains(QStringLiteral("2027-03-08")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notices.pdf"));
    QVERIFY(form.NoticePrint().ExportPdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The exported PDF must agree with the page count that the form announced.
    QCOMPARE(PdfPageCount(file.readAll()), 1);
}

void CCoverDeskTest::weekPageMarksTheCoverInTheWorkbook()
{
    CCoverDeskForm form(m_dialog, kMonday);
    const SCoverLesson lesson = form.OpenLessons().front();
    QVERIFY(form.Substitute());
    CSystemClock clock;
    CCourse course(m_dialog, clock);
    CSchoolCalendar calendar(m_dialog);
    calendar.Load();
    CDatedWeekDialog week(m_dialog, course, calendar, form.Records(), kMonday);
    // Entry 0 has to be the class of the lesson just covered, or the number of marks below would
    // not match. It ties in with init, which takes the absent teacher from timetable 0.
    week.Choose(0);
    const STimetableSheet sheet = week.Sheet();
    // Monday of the class's first lesson to cover carries 代; the lessons
    // of the week as timetabled carry nothing.
    int marked = 0;
    for (const auto& day : sheet.week)
        for (const SSheetCell& cell : day)
            if (!cell.mark.empty()) {
                ++marked;
                QCOMPARE(cell.mark, std::string("代"));
            }
    // One mark per covered period. The older record is in the form's records too, but a week
    // earlier, so it must add none.
    QCOMPARE(marked, static_cast<int>(lesson.periods.size()));
    // Days and periods are counted from 0 in the sheet and periods from 1 in the lesson: period 3
    // on Monday is week[0][2].
    const SSheetCell& covered = sheet.week[0][static_cast<std::size_t>(lesson.periods.front() - 1)];
    QCOMPARE(covered.mark, std::string("代"));
    QVERIFY(!week.PageImage()->pixmap().isNull());

    // The covering teacher's week: the lesson he took, marked, in its class.
    const std::string cover = form.Records().back().coverId;
    int teacher = -1;
    // Entries end with the id in brackets. Matching the brackets too keeps id 3 from finding an
    // entry that ends with (13).
    for (int i = 0; i < week.Who()->count(); ++i)
        if (week.Who()->itemText(i).endsWith(QStringLiteral("(%1)").arg(QString::fromStdString(cover))))
            teacher = i;
    QVERIFY(teacher >= 0);
    week.Choose(teacher);
    const STimetableSheet his = week.Sheet();
    const SSheetCell& taken = his.week[0][static_cast<std::size_t>(lesson.periods.front() - 1)];
    QCOMPARE(taken.mark, std::string("代"));
    // In a teacher's sheet the second line of a cell carries the subject, here that of the lesson
    // taken over.
    QCOMPARE(taken.line2, lesson.subject);
    QCOMPARE(week.Pages().count, 1);
}

void CCoverDeskTest::weekSheetShowsAMakeUpSaturday()
{
    // Saturday 2027-03-13 runs Monday's timetable (调休).
    Write(*m_pFolder, QStringLiteral("XL.txt"),
          "<xl>\r\n\t2027-03-13\t\xd0\xc7\xc6\xda\xd2\xbb\t\r\n</xl>\r\n");
    CSystemClock clock;
    CCourse course(m_dialog, clock);
    CSchoolCalendar calendar(m_dialog);
    calendar.Load();
    const std::vector<SCoverRecord> records;
    CDatedWeekDialog week(m_dialog, course, calendar, records, kMonday);
    week.Choose(0);
    const STimetableSheet sheet = week.Sheet();
    QCOMPARE(sheet.extraDays.size(), std::size_t {1});
    QCOMPARE(sheet.extraDays[0].head, std::string("星期六(调休) 按星期一课表"));
    // Each of the seven Saturday periods has to repeat the Monday one in both lines, empty periods
    // included.
    for (int period = 0; period < 7; ++period) {
        const SSheetCell& saturday = sheet.extraDays[0].cells[static_cast<std::size_t>(period)];
        const SSheetCell& monday = sheet.week[0][static_cast<std::size_t>(period)];
        QCOMPARE(saturday.line1, monday.line1);
        QCOMPARE(saturday.line2, monday.line2);
    }
    // The caption normally names the days of the week shown; with the extra day it has to reach to
    // the Saturday.
    QVERIFY(QString::fromStdString(sheet.caption).endsWith(QStringLiteral("3月13日")));
    QTemporaryDir dir;
    std::string error;
    QVERIFY(week.WriteWorkbook(dir.filePath(QStringLiteral("week.xlsx")).toStdString(), error));
    QVERIFY(!week.PageImage()->pixmap().isNull());
}

void CCoverDeskTest::tallyCountsTheCoversOnScreenAndInTheWorkbook()
{
    CCoverDeskForm form(m_dialog, kMonday);
    const std::string cover = form.Candidates().front().teacherId;
    // Read before Substitute, which takes the lesson off the open list.
    const std::size_t periods = form.OpenLessons().front().periods.size();
    QVERIFY(form.Substitute());
    CTecher teachers(m_dialog);
    CCoverTallyDialog tally(m_dialog, form.Records(), teachers, kMonday);
    // The month of the date: the cover's row counts his lessons.
    QCOMPARE(tally.From()->date(), QDate(2027, 3, 1));
    QCOMPARE(tally.To()->date(), QDate(2027, 3, 31));
    // The top row stands for the date range; its children are the teachers, with the id in column
    // 0 and the count in column 2.
    QTreeWidgetItem* range = tally.Table()->topLevelItem(0);
    QVERIFY(range);
    bool found = false;
    for (int i = 0; i < range->childCount(); ++i)
        if (range->child(i)->text(0) == QString::fromStdString(cover)) {
            found = true;
            // Periods are counted, not lessons: covering one lesson of two periods shows 2.
            QCOMPARE(range->child(i)->text(2), QString::number(periods));
        }
    // The comparison in the loop runs only for a matching row, so a missing teacher has to be
    // caught here.
    QVERIFY(found);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("tally.xlsx")).toStdString();
    std::string error;
    QVERIFY2(tally.WriteWorkbook(path, error), error.c_str());
    CXlsxReader workbook;
    QVERIFY(workbook.Open(path));
    QVERIFY(!workbook.SheetNames().empty());
    // A range turned round is refused, nothing written.
    tally.SetRange(SSchoolDate {2027, 3, 31}, SSchoolDate {2027, 3, 1});
    const std::string wrong = dir.filePath(QStringLiteral("wrong.xlsx")).toStdString();
    QVERIFY(!tally.WriteWorkbook(wrong, error));
    QVERIFY(!QFile::exists(QString::fromStdString(wrong)));
}

QTEST_MAIN(CCoverDeskTest)
#include "CoverDeskTest.moc"
