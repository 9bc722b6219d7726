// "查看备份…": the timetable and its numbered backups listed, one brought
// back from the menu and shown, and no restore while a run goes on.
#include "ShellTestSupport.h"

#include "BackupsDialog.h"
#include "CommandIds.h"
#include "MainFrm.h"
#include "MessageDialog.h"
#include "wugView.h"

#include "foundation/SeededClock.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/TimetableBackups.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace shell_test;

namespace {

const QString kCourse = QStringLiteral("COURSE.txt");
// A well-formed file without a single lesson. The list must call it empty (0节) and not damaged,
// and a restore from it has to be asked about first.
const QByteArray kEmptyTimetable = "<course>\r\n</course>\r\n";

// Replaces the whole file. A failed check in here returns from this helper only: the test that
// called it is marked failed but runs on. The file is closed when the helper returns, so a dialog
// built afterwards reads all the bytes.
void Write(const CShellFolder& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.PathOf(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every cell of a timetable, to compare two of them whole.
QStringList CellsOf(const CCourse& course)
{
    QStringList cells;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        // Days and periods count from 1, so each element gives 35 strings, empty cells included.
        // Two lists therefore compare equal only if the same lesson sits in the same place.
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                // The two texts go into one arg() call, so a "%6" inside a teacher id stays as it
                // is and is not filled in with the subject. Grade 1, class 2, day 3, period 4
                // starts as "1#2 3,4 ".
                cells << QStringLiteral("%1#%2 %3,%4 %5#%6")
                             .arg(element->m_nGradeNo)
                             .arg(element->m_nClassNo)
                             .arg(day)
                             .arg(period)
                             .arg(QString::fromStdString(cell.TeacherId),
                                  QString::fromStdString(cell.Subject));
            }
    }
    return cells;
}

// Runs `act` on the backups dialog once the menu command has opened it,
// then closes it.
void OnBackupsDialog(const std::function<void(CBackupsDialog&)>& act, int tries = 200)
{
    // Must be called before the command is triggered: the modal dialog holds the caller until it
    // closes, so the work has to come from a timer. It looks every 10 ms, up to 201 times, which
    // is about two seconds.
    QTimer::singleShot(10, [act, tries] {
        auto* dialog = qobject_cast<CBackupsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Giving up is silent, so the caller needs a flag of its own, set inside `act`, to
            // notice that the dialog never came.
            if (tries > 0)
                OnBackupsDialog(act, tries - 1);
            return;
        }
        act(*dialog);
        // Ends the modal loop, which lets the trigger() that opened the dialog return. It is
        // reached even when a check inside `act` fails, as that leaves only `act`.
        dialog->reject();
    });
}

// Selects the row of the list that shows `name`.
void Select(CBackupsDialog& dialog, const QString& name)
{
    QTableWidget& table = *dialog.Table();
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, CBackupsDialog::kFileColumn)->text() == name) {
            table.selectRow(row);
            return;
        }
    QFAIL(qPrintable(name + QStringLiteral(" is not listed")));
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every one builds its own folder, so none
// depends on the files or the order of another.
class CBackupsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheTimetableAndEachBackup();
    void restoreFromTheMenuIsTheTimetableShown();
    void enterOnTheQuestionOfAnEmptierBackupKeepsTheTimetable();
    void noRestoreWhileARunGoes();
};

void CBackupsDialogTest::listsTheTimetableAndEachBackup()
{
    CShellFolder folder;
    folder.Generate();
    const QByteArray timetable = folder.Read(kCourse);
    // Number 3 is left out on purpose: rows follow the files that exist, so COURSE_4.txt is
    // expected in row 3, right after COURSE_2.txt.
    Write(folder, QStringLiteral("COURSE_1.txt"), kEmptyTimetable);
    Write(folder, QStringLiteral("COURSE_2.txt"), "<course>\r\n<1#1>\r\n\tabc\t\r\n</1#1>\r\n</course>\r\n");
    Write(folder, QStringLiteral("COURSE_4.txt"), timetable);

    CScriptedDialog messages;
    CSeededClock clock(1, 2026);
    // The callback tells the dialog whether a run is going on; here none is.
    CBackupsDialog dialog(messages, clock, [] { return false; });
    ShowAndWait(dialog);
    // A damaged backup in the folder must not raise a message when the list opens; it shows in the
    // state column and its tooltip instead.
    QVERIFY(messages.Silent());
    const QTableWidget& table = *dialog.Table();
    QCOMPARE(table.rowCount(), 4);
    const auto text = [&](int row, int column) { return table.item(row, column)->text(); };
    // The expected count comes from reading COURSE.txt separately, and it must not be 0节, or the
    // full timetable could not be told from the empty one.
    CCourse read(messages, clock);
    const QString lessons = QStringLiteral("%1节").arg(read.CountLessons());
    QVERIFY(lessons != QStringLiteral("0节"));
    // The timetable first, then the backups by number.
    QCOMPARE(text(0, CBackupsDialog::kFileColumn), kCourse);
    QCOMPARE(text(0, CBackupsDialog::kLessonsColumn), lessons);
    QCOMPARE(text(0, CBackupsDialog::kStateColumn), QStringLiteral("现在的课程表"));
    QCOMPARE(text(1, CBackupsDialog::kFileColumn), QStringLiteral("COURSE_1.txt"));
    QCOMPARE(text(1, CBackupsDialog::kLessonsColumn), QStringLiteral("0节"));
    QCOMPARE(text(1, CBackupsDialog::kStateColumn), QStringLiteral("空的课程表"));
    QCOMPARE(text(2, CBackupsDialog::kFileColumn), QStringLiteral("COURSE_2.txt"));
    QCOMPARE(text(2, CBackupsDialog::kStateColumn), QStringLiteral("已损坏"));
    QVERIFY(table.item(2, CBackupsDialog::kStateColumn)->toolTip().contains(QStringLiteral("COURSE_2.txt")));
    QCOMPARE(text(3, CBackupsDialog::kFileColumn), QStringLiteral("COURSE_4.txt"));
    QCOMPARE(text(3, CBackupsDialog::kLessonsColumn), lessons);
    // Also holds Rows() to the order of the table: row n of one is row n of the other.
    for (int row = 0; row < table.rowCount(); ++row)
        QCOMPARE(text(row, CBackupsDialog::kTimeColumn),
                 QString::fromStdString(CTimetableBackups::TimeText(dialog.Rows()[std::size_t(row)].modified)));

    // Only a backup that reads can be restored.
    QVERIFY(!dialog.RestoreButton()->isEnabled());
    // The readable backup comes last, so the button has to be switched on by the change of
    // selection after two rows that keep it off.
    for (const auto& [name, enabled] : {std::pair {kCourse, false}, {QStringLiteral("COURSE_2.txt"), false},
                                        {QStringLiteral("COURSE_4.txt"), true}}) {
        Select(dialog, name);
        QCOMPARE(dialog.RestoreButton()->isEnabled(), enabled);
    }
    // Enter closes the list: it never restores by itself.
    QVERIFY(!dialog.RestoreButton()->isDefault() && !dialog.RestoreButton()->autoDefault());
}

void CBackupsDialogTest::restoreFromTheMenuIsTheTimetableShown()
{
    CShellFolder folder;
    folder.Generate(8);
    const QByteArray earlier = folder.Read(kCourse);
    // Overwrites COURSE.txt, so the first timetable has to be read before this and put back as a
    // backup after it.
    folder.Generate(7);
    const QByteArray now = folder.Read(kCourse);
    QVERIFY(earlier != now);
    Write(folder, QStringLiteral("COURSE_1.txt"), earlier);

    CScriptedDialog messages;
    CMainFrame frame(Services(messages));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kQueryClass)->trigger();
    const QStringList shownBefore = CellsOf(view.Course());

    // Drops what the window reported while opening, so the counts below belong to the restore
    // alone.
    messages.Clear();
    messages.QueueYesNo(true);
    bool listed = false;
    // The outcome is kept in `listed` because a failed QVERIFY would only leave the lambda. It
    // stays false if the dialog never opens.
    OnBackupsDialog([&](CBackupsDialog& dialog) {
        listed = dialog.Table()->rowCount() == 2;
        Select(dialog, QStringLiteral("COURSE_1.txt"));
        QTest::mouseClick(dialog.RestoreButton(), Qt::LeftButton);
        // Listed afresh: the old timetable is a backup of its own now.
        listed = listed && dialog.Table()->rowCount() == 3
            && dialog.Note()->text()
                == QStringLiteral("已用备份COURSE_1.txt恢复课程表, 原来的课程表另存为COURSE_2.txt。");
    });
    frame.Action(wug::cmd::kViewBackups)->trigger();
    QVERIFY(listed);
    QVERIFY(messages.Reports().empty());
    QCOMPARE(messages.YesNoQuestions().size(), std::size_t(1));
    // The restore works on whole files: COURSE.txt becomes COURSE_1.txt byte for byte, and the
    // timetable it replaces moves to the next number, COURSE_2.txt.
    QCOMPARE(folder.Read(kCourse), earlier);
    QCOMPARE(folder.Read(QStringLiteral("COURSE_2.txt")), now);
    // The view shows the timetable brought back.
    CSeededClock clock(1, 2026);
    CCourse restored(messages, clock);
    QCOMPARE(CellsOf(view.Course()), CellsOf(restored));
    // Without this, two timetables that read alike would let the comparison above pass for a view
    // that was never refreshed.
    QVERIFY(CellsOf(view.Course()) != shownBefore);
}

// Enter takes the default answer of the question, which has to be the one that changes nothing.
void CBackupsDialogTest::enterOnTheQuestionOfAnEmptierBackupKeepsTheTimetable()
{
    CShellFolder folder;
    folder.Generate();
    const QByteArray timetable = folder.Read(kCourse);
    Write(folder, QStringLiteral("COURSE_1.txt"), kEmptyTimetable);

    // The program's own message boxes, each answered by Enter.
    CMessageDialog messages;
    CSeededClock clock(1, 2026);
    CBackupsDialog dialog(messages, clock, [] { return false; });
    ShowAndWait(dialog);
    Select(dialog, QStringLiteral("COURSE_1.txt"));
    // Has to exist before the click, since the box opens and waits inside it.
    CEnterOnEveryBox enter;
    QTest::mouseClick(dialog.RestoreButton(), Qt::LeftButton);
    QVERIFY(!enter.stuck);
    QCOMPARE(enter.texts.size(), 1);
    QVERIFY2(enter.texts[0].startsWith(QStringLiteral("备份的课程表有0节课, 现在的有")),
             qPrintable(enter.texts[0]));
    QCOMPARE(folder.Read(kCourse), timetable);
    // COURSE_2.txt is where a restore would put the present timetable, so its absence shows that
    // nothing was saved aside before the answer.
    QVERIFY(!folder.Exists(QStringLiteral("COURSE_2.txt")));
}

// Covers two separate guards: the menu command is disabled during a run, and OnRestore() itself
// asks the callback.
void CBackupsDialogTest::noRestoreWhileARunGoes()
{
    CShellFolder folder;
    folder.Generate();
    const QByteArray timetable = folder.Read(kCourse);
    Write(folder, QStringLiteral("COURSE_1.txt"), kEmptyTimetable);

    // The command is off while the window's run goes.
    CScriptedDialog messages;
    CMainFrame frame(Services(messages, 2));
    ShowAndWait(frame);
    QVERIFY(frame.Action(wug::cmd::kViewBackups)->isEnabled());
    // trigger() returns with the run still going, so the command's state can be checked before the
    // run is stopped and waited for.
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(!frame.Action(wug::cmd::kViewBackups)->isEnabled());
    frame.OnStop();
    QVERIFY(WaitForRunEnd(*frame.View()));
    QVERIFY(frame.Action(wug::cmd::kViewBackups)->isEnabled());

    // A list left open when a run started refuses the restore.
    messages.Clear();
    // A yes lies ready, so if the dialog did ask, the restore would go ahead and the file
    // comparison at the end would catch it.
    messages.QueueYesNo(true);
    CSeededClock clock(1, 2026);
    // The window's run is over by now; the callback alone makes this dialog believe that one is
    // going on.
    CBackupsDialog dialog(messages, clock, [] { return true; });
    Select(dialog, QStringLiteral("COURSE_1.txt"));
    // Called directly and not through the button, so the refusal is tested whatever state the
    // button is in.
    dialog.OnRestore();
    QVERIFY(messages.YesNoQuestions().empty());
    QCOMPARE(messages.Reports().size(), std::size_t(1));
    QVERIFY(QString::fromStdString(messages.Reports().front()).contains(QStringLiteral("正在排课")));
    QCOMPARE(folder.Read(kCourse), timetable);
}

QTEST_MAIN(CBackupsDialogTest)
#include "BackupsDialogTest.moc"
