// The manual adjustment: marks on press, the drag, the exchange that is
// saved at once without a backup, refused drops, the highlights and undo.
#include "ShellTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/LockHolder.h"

#include "CommandIds.h"
#include "MainFrm.h"
#include "wugView.h"

#include "AdjustController.h"
#include "HoldingPane.h"

#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/SchoolLock.h"
#include "foundation/SystemClock.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/MoveJudge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

using namespace shell_test;

namespace {

// Drives the adjustment page of the main window with real mouse, key and menu events, and checks
// what each one leaves behind in the view's memory, in the files of a school folder and on the
// status bar. Before each test init builds a generated school and a shown window with grade 1,
// class 1 on the page, and cleanup takes them down. A typical test lets PressOnLessonWithPartners
// press on a lesson and leave the button down, then Drag moves and releases. The result is then
// read twice: LessonAt asks the view's own timetable, LessonOnDisk asks a fresh one. Days run from
// 1 to 5 and periods from 1 to 7, so a cell with day 0 means that no cell was found.
struct SCell {
    int day = 0;
    int period = 0;
};

// The page point in the middle of a lesson cell.
QPoint CellCentre(const CWugView& view, int day, int period)
{
    // Columns are 297 page units wide from 891 on, rows 150 high from 600 on. A band one row high
    // lies between periods 4 and 5, so from period 5 the row index is the period itself: period 4
    // starts at 600 + 150 * 3 = 1050, period 5 at 600 + 150 * 5 = 1350. Period 1 of day 2 has its
    // left edge at 1188.
    const int left = 891 + 297 * (day - 1);
    const int top = 600 + 150 * (period <= 4 ? period - 1 : period);
    // Half a column (297 / 2, rounded down) and half a row lead to the middle. ViewportPoint turns
    // page units into the widget's pixels, so the tests hold at any window size.
    return view.ViewportPoint(left + 148, top + 75);
}

// Asks a timetable object of its own, not the view's, so an exchange made in memory but not saved
// does not show up here. Day and period count from 1. The pair is teacher first, then subject, the
// same order as LessonAt, so the two can be compared directly.
std::pair<std::string, std::string> LessonOnDisk(int grade, int classNo, int day, int period)
{
    // A dialog of its own keeps anything this object reports out of m_pDialog, whose reports
    // several tests count.
    CScriptedDialog dialog;
    CSystemClock clock;
    CCourse course(dialog, clock);
    std::string teacher, subject;
    // The result is not looked at: a cell without a lesson gives a pair of empty strings, which
    // parkedLessonRoundTrip compares against.
    course.GetLesson(grade, classNo, day, period, teacher, subject);
    return {teacher, subject};
}

// The bytes of a text as the files hold it: GBK, CR LF.
QByteArray OnDisk(const std::string& utf8)
{
    // The line ends are added after the conversion, byte by byte. That works because the second
    // byte of a GBK character is 0x40 or higher and so can't be mistaken for a line feed.
    std::string gbk;
    CGbkCodec::FromUtf8(utf8, gbk);
    QByteArray bytes;
    for (const char c : gbk) {
        // Expects text with bare LF: "a\nb" becomes a, CR, LF, b. Text that already had CR LF
        // would come out with two CRs.
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, with init and cleanup
// around each one and around each row of a _data slot. No test sees the exchanges, locks or files
// of another. A slot named like a test with _data at the end supplies that test's rows and is not
// run as a test itself.
class CAdjustTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressMarksPartnersAndSelects();
    void dropOnMarkedCellExchangesAndSaves();
    void dropElsewhereIsRefused_data();
    void dropElsewhereIsRefused();
    void pressOnSelectedCellKeepsMarks();
    void hoverFollowsPointerButNotOnSelection();
    void wholeGridIsInView_data();
    void wholeGridIsInView();
    void undoPutsLessonsBack();
    void exchangeIsNamedAndRedone();
    void undoShowsTheClassFirst();
    void exchangeThatCannotBeSavedIsTakenBack();
    void exchangeInATimetableThatBreaksARuleIsNotSaved();
    void adjustCommandReloadsTimetable();
    void lockAndUnlockWriteTheFixedLessonFile_data();
    void lockAndUnlockWriteTheFixedLessonFile();
    void lockedLessonIsNeitherSourceNorTarget();
    void lockThatCannotBeStoredIsNotShown();
    void locksSurviveANewGeneration();
    void exchangeWhileAnotherProgramWritesIsTakenBack();
    void halfOfADoubleLessonMovedByHandIsSavedAndTold();
    void marksCoverTheWeekAndEveryOtherCellSaysWhy();
    void refusedDropOnAnotherDaySaysWhy();
    void parkedLessonRoundTrip();
    void putBackIsRefusedWithTheReason();

private:
    // Presses on a lesson of 初一(1) that has partners; its partners.
    SCell PressOnLessonWithPartners(std::vector<SCell>& partners, std::vector<SCell>& others);
    // Expects the left button to be down already, from PressOnLessonWithPartners or a mousePress.
    // It moves and releases but does not press, and the from cell serves just to work out the
    // halfway point.
    void Drag(const SCell& from, const QPoint& to);
    // The teacher and the subject of a cell of 初一(1) (empty when there is none).
    std::pair<std::string, std::string> LessonAt(const SCell& cell) const;
    // Selects the cell and presses the lock key.
    void PressLockKey(const SCell& cell);
    // Opens the context menu on the cell; the texts it offers, the first
    // one chosen.
    QStringList ChooseFromMenu(const SCell& cell);

    // The order of these three matters: the frame is given the dialog by reference and works on
    // the folder's files. Members are destroyed from the last to the first, so the frame goes
    // before the things it uses.
    std::unique_ptr<CShellFolder> m_pFolder;
    std::unique_ptr<CScriptedDialog> m_pDialog;
    std::unique_ptr<CMainFrame> m_pFrame;
    // Belongs to the frame and is not deleted here. It has to be fetched again whenever m_pFrame
    // is rebuilt, as halfOfADoubleLessonMovedByHandIsSavedAndTold does.
    CWugView* m_pView = nullptr;
};

// Leaves each test with 初一(1) on the adjustment page and ready to drag. The timetable is generated
// before the frame exists, and the adjust command is given before a class is chosen, since that
// command brings up the class list.
void CAdjustTest::init()
{
    m_pFolder = std::make_unique<CShellFolder>();
    m_pFolder->Generate();
    m_pDialog = std::make_unique<CScriptedDialog>();
    m_pFrame = std::make_unique<CMainFrame>(Services(*m_pDialog));
    m_pFrame->resize(1200, 900);
    ShowAndWait(*m_pFrame);
    m_pView = m_pFrame->View();
    m_pFrame->Action(wug::cmd::kAdjust)->trigger();
    QVERIFY(m_pFrame->ClassList()->isVisible());
    m_pFrame->GradeList()->setCurrentIndex(1);
    // QComboBox emits activated just for a choice made by the user, so the handlers are called
    // here directly. List index 1 is grade 1, while index 0 of the class list is class 1.
    m_pFrame->OnGradeChosen(1);
    m_pFrame->OnClassChosen(0);
    QCOMPARE(m_pView->DisplayMode(), EViewMode::Adjust);
    // Readiness may come after further events have run, so it is polled with the event loop
    // turning. A press sent before that would make the tests depend on timing.
    QTRY_VERIFY(m_pView->IsDragReady());
}

// Takes down the frame first, then the dialog it refers to, then the folder with the files.
// m_pView points nowhere valid from here until the next init.
void CAdjustTest::cleanup()
{
    m_pFrame.reset();
    m_pDialog.reset();
    m_pFolder.reset();
}

// Tries the lessons in order of day and period until a press marks at least one cell. It returns
// with the mouse button still down on that lesson, so the caller has to finish with Drag or a
// release. When nothing is found it returns day 0 and partners is empty, so a caller may test
// either one.
SCell CAdjustTest::PressOnLessonWithPartners(std::vector<SCell>& partners,
                                             std::vector<SCell>& others)
{
    CCourse_Element* element = nullptr;
    if (!m_pView->Course().FindTimetable(1, 1, element))
        return {};
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            if (element->Cell(day, period).Subject.empty())
                continue;
            // A real press, so the marks come from the view's own handling and not from a direct
            // call to the rules.
            QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {},
                              CellCentre(*m_pView, day, period));
            // Both lists are filled anew for each lesson tried, so they describe the last press
            // alone. Together they hold all 35 cells. The pressed cell carries no mark and
            // therefore lands in others, which is why a search there for a refused target has to
            // skip it.
            partners.clear();
            others.clear();
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 7; ++p)
                    (element->Cell(d, p).Mark ? partners : others).push_back({d, p});
            if (!partners.empty())
                return {day, period};
            // A lesson without partners is let go on its own cell, which changes nothing, before
            // the next one is pressed.
            QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {},
                                CellCentre(*m_pView, day, period));
        }
    return {};
}

// Goes to the end point by way of the middle, so the view gets a move on the way as well as one at
// the target, and then releases there. The end is a viewport point and not a cell, because some
// tests drop on the midday band, the heads or the holding area.
void CAdjustTest::Drag(const SCell& from, const QPoint& to)
{
    const QPoint start = CellCentre(*m_pView, from.day, from.period);
    QTest::mouseMove(m_pView->viewport(), (start + to) / 2);
    QTest::mouseMove(m_pView->viewport(), to);
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, to);
}

// Reads the timetable the view holds in memory. Compared with LessonOnDisk it shows whether memory
// and file agree after a save that failed.
std::pair<std::string, std::string> CAdjustTest::LessonAt(const SCell& cell) const
{
    std::pair<std::string, std::string> lesson;
    m_pView->Course().GetLesson(1, 1, cell.day, cell.period, lesson.first, lesson.second);
    return lesson;
}

// Sends the key after a complete click, since the lock acts on the selected cell. It toggles:
// called twice on the same lesson it locks and then unlocks.
void CAdjustTest::PressLockKey(const SCell& cell)
{
    const QPoint at = CellCentre(*m_pView, cell.day, cell.period);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, at);
    // The key goes to the view itself, not to its viewport, which receives the mouse events.
    m_pView->setFocus();
    QTest::keyClick(m_pView, Qt::Key_L);
}

// Collects the menu's texts and triggers its first entry, so calling it on a lesson also changes
// that lesson: unlocked becomes locked, locked becomes unlocked. An empty list means that no menu
// opened.
QStringList CAdjustTest::ChooseFromMenu(const SCell& cell)
{
    QStringList texts;
    // Queued before the event is sent, because the open menu keeps sendEvent from returning. The
    // timer fires inside the menu's own event loop, where the menu is the active popup, and there
    // it reads, chooses and closes.
    QTimer::singleShot(0, m_pView, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            texts << action->text();
        // Triggered while the menu is still open, then closed, so that sendEvent can return and
        // the caller sees the effect at once.
        if (!menu->actions().isEmpty())
            menu->actions().front()->trigger();
        menu->close();
    });
    const QPoint at = CellCentre(*m_pView, cell.day, cell.period);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_pView->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_pView->viewport(), &event);
    return texts;
}

// Checks the state in the middle of a drag, with the button still down: the selection frame, the
// marks and that the page can be painted.
void CAdjustTest::pressMarksPartnersAndSelects()
{
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(source.day != 0);
    QVERIFY(m_pView->IsDragging());
    // Just the left and top corner is worked out here, with the same arithmetic as CellCentre. For
    // day 2, period 5 it is 891 + 297 = 1188 and 600 + 750 = 1350, so the cell reaches to 1485 and
    // 1500 before the frame is shrunk by 10.
    const SRect expected = SRect {891 + 297 * (source.day - 1),
                                  600 + 150 * (source.period <= 4 ? source.period - 1 : source.period),
                                  0, 0};
    QCOMPARE(m_pView->Selection(), (SRect {expected.left, expected.top, expected.left + 297,
                                           expected.top + 150}
                                        .Shrunk(10)));
    // The source itself is never its own partner.
    for (const SCell& cell : partners)
        QVERIFY(!(cell.day == source.day && cell.period == source.period));
    // The drag image is drawn where the pointer is.
    const QImage shown = m_pView->viewport()->grab().toImage();
    QVERIFY(!shown.isNull());
    // Dropping the lesson on its own cell ends the drag the press began, without an exchange.
    Drag(source, CellCentre(*m_pView, source.day, source.period));
}

// The plain good case: after a drop on a marked cell the two lessons have changed places on disk,
// marks and selection are cleared, and one step waits to be undone.
void CAdjustTest::dropOnMarkedCellExchangesAndSaves()
{
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    const SCell target = partners.front();
    const auto sourceBefore = LessonOnDisk(1, 1, source.day, source.period);
    const auto targetBefore = LessonOnDisk(1, 1, target.day, target.period);
    // Two equal lessons would look the same before and after, and the comparisons below would
    // prove nothing.
    QVERIFY(sourceBefore != targetBefore);

    Drag(source, CellCentre(*m_pView, target.day, target.period));

    QVERIFY(!m_pView->IsDragging());
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("待机"));
    // Saved at once, without a numbered copy.
    QCOMPARE(LessonOnDisk(1, 1, source.day, source.period), targetBefore);
    QCOMPARE(LessonOnDisk(1, 1, target.day, target.period), sourceBefore);
    // COURSE_1.txt is the name a backup copy would get. An exchange overwrites COURSE.txt without
    // making one.
    QVERIFY(!m_pFolder->Exists(QStringLiteral("COURSE_1.txt")));
    // Marks and selection are gone.
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p)
            QCOMPARE(element->Cell(d, p).Mark, 0);
    // A successful drop clears the selection as well, whereas a refused one keeps it, as
    // dropElsewhereIsRefused checks.
    QCOMPARE(m_pView->Selection(), SRect::NoSelection());
    QCOMPARE(m_pView->UndoDepth(), 1);
}

// Each row runs as a test of its own with a fresh school, so a refusal in one can't influence the
// next.
void CAdjustTest::dropElsewhereIsRefused_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("unmarked cell") << "unmarked";
    QTest::newRow("the source cell") << "source";
    QTest::newRow("the midday band") << "midday";
    QTest::newRow("the period heads") << "heads";
    QTest::newRow("outside the grid") << "outside";
}

void CAdjustTest::dropElsewhereIsRefused()
{
    QFETCH(QString, where);
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(source.day != 0);
    QPoint to;
    // A cell that is no partner says why, in the words of the rule that
    // refuses the move; any other place only that it is refused.
    QString said = QStringLiteral("不能与指定节次交换");
    if (where == QStringLiteral("unmarked")) {
        // The source is itself among the unmarked cells and is left out here. Dropping on it is a
        // row of its own with the general words.
        const auto other = std::find_if(others.begin(), others.end(), [&](const SCell& c) {
            return !(c.day == source.day && c.period == source.period);
        });
        QVERIFY(other != others.end());
        to = CellCentre(*m_pView, other->day, other->period);
        // The expected words are asked from the same rules the view uses, before the drop, so the
        // test does not depend on which rule happens to refuse this cell.
        said = QString::fromStdString(CMoveJudge(m_pView->Course())
                                          .ExchangeRefusal(1, 1, source.day, source.period, other->day,
                                                           other->period));
        QVERIFY(!said.isEmpty());
        // If the rule's words equalled the general ones, the check after the drop could not tell
        // whether the reason was shown.
        QVERIFY(said != QStringLiteral("不能与指定节次交换"));
    } else if (where == QStringLiteral("source")) {
        to = CellCentre(*m_pView, source.day, source.period);
    } else if (where == QStringLiteral("midday")) {
        // The band reaches from 1200, the end of period 4, to 1350, the start of period 5, so 1275
        // is its middle. The x of 1291 lies inside the column of day 2, so it is the height alone
        // that makes this no cell.
        to = m_pView->ViewportPoint(891 + 400, 1275);
    } else if (where == QStringLiteral("heads")) {
        // Left of 891, where the first column starts, but at the height of period 1 (600 to 750).
        to = m_pView->ViewportPoint(700, 700);
    } else {
        // Right of the last column, which ends at 891 + 5 * 297 = 2376.
        to = m_pView->ViewportPoint(2600, 700);
    }
    const QByteArray before = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    // Taken after the press and before the drop: the selection made by the press has to outlast
    // the refusal.
    const SRect selection = m_pView->Selection();

    Drag(source, to);

    QCOMPARE(m_pFrame->statusBar()->currentMessage(), said);
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), before);
    QVERIFY(!m_pView->IsDragging());
    // The marks and the selection stay.
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    for (const SCell& cell : partners)
        QCOMPARE(element->Cell(cell.day, cell.period).Mark, 1);
    QCOMPARE(m_pView->Selection(), selection);
    QCOMPARE(m_pView->UndoDepth(), 0);
}

// Marks are worked out when a new cell is selected. A second press on the selected cell starts a
// drag with the marks as they stand, and a drop looks at those marks.
void CAdjustTest::pressOnSelectedCellKeepsMarks()
{
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    // A drop on the source is refused, which leaves both the selection and the marks in place for
    // the second press.
    Drag(source, CellCentre(*m_pView, source.day, source.period));
    // Marks cleared behind the view's back stay cleared: pressing on the
    // selected cell again starts a drag without marking anew.
    m_pView->Course().ClearMarks(1, 1);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {},
                      CellCentre(*m_pView, source.day, source.period));
    QVERIFY(m_pView->IsDragging());
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    for (const SCell& cell : partners)
        QCOMPARE(element->Cell(cell.day, cell.period).Mark, 0);
    // So the partner found before is refused now.
    Drag(source, CellCentre(*m_pView, partners.front().day, partners.front().period));
    // The rules have nothing against this exchange, so there is no reason to quote. The mark alone
    // is missing, and the general words are shown.
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("不能与指定节次交换"));
}

// Checks the rectangle kept for the hover and, separately, whether it is painted, since over the
// selected cell it is set but not drawn.
void CAdjustTest::hoverFollowsPointerButNotOnSelection()
{
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, 2, 3));
    // Day 2, period 3: left 891 + 297 = 1188, top 600 + 300 = 900, one column wide and one row
    // high. The next check, day 4, period 5, covers a cell below the midday band, where the top is
    // 1350 and not 1200.
    QCOMPARE(m_pView->Hover(), (SRect {891 + 297, 900, 891 + 594, 1050}.Shrunk(10)));
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, 4, 5));
    QCOMPARE(m_pView->Hover(), (SRect {891 + 891, 1350, 891 + 1188, 1500}.Shrunk(10)));
    QTest::mouseMove(m_pView->viewport(), m_pView->ViewportPoint(100, 100));
    QVERIFY(m_pView->Hover().IsEmpty());

    // Over the selected cell the hover highlight is not drawn: the picture
    // with the pointer there equals the one with the pointer away.
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, 1, 1));
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, 1, 1));
    // The pointer leaves the grid before the picture is taken, so the picture holds the selection
    // and no hover.
    QTest::mouseMove(m_pView->viewport(), m_pView->ViewportPoint(100, 100));
    const QImage away = m_pView->viewport()->grab().toImage();
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, 1, 1));
    QCOMPARE(m_pView->Hover(), m_pView->Selection());
    QCOMPARE(m_pView->viewport()->grab().toImage(), away);
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, 1, 2));
    // The counterpart to the equality above: over another cell the highlight does change the
    // picture, so the equal pictures are not due to a highlight that is missing everywhere.
    QVERIFY(m_pView->viewport()->grab().toImage() != away);
}

void CAdjustTest::wholeGridIsInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("wide and low") << QSize(1280, 600);
    QTest::newRow("the test window") << QSize(1200, 900);
    QTest::newRow("narrow and high") << QSize(700, 1000);
}

// The page has to scale to the window in both directions, so one row is short of height and
// another short of width.
void CAdjustTest::wholeGridIsInView()
{
    QFETCH(QSize, window);
    m_pFrame->resize(window);
    // Gives the resize time to reach the view through the event loop before its geometry is asked
    // for.
    QTest::qWait(20);
    // The bottom of 第七节 and the right of 星期五 are on the screen
    // without scrolling, and so is every cell's centre.
    const QPoint corner = m_pView->ViewportPoint(891 + 5 * 297, 600 + 8 * 150);
    QVERIFY(corner.y() <= m_pView->viewport()->height());
    QVERIFY(corner.x() <= m_pView->viewport()->width());
    QVERIFY(m_pView->viewport()->rect().contains(CellCentre(*m_pView, 5, 7)));
    QCOMPARE(m_pView->verticalScrollBar()->value(), 0);
}

// Undo has to restore the file byte for byte and not just the two lessons, so the whole of
// COURSE.txt is compared.
void CAdjustTest::undoPutsLessonsBack()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    Drag(source, CellCentre(*m_pView, partners.front().day, partners.front().period));
    // Makes sure that the exchange really reached the file, as otherwise the comparison after the
    // undo would hold without any undo.
    QVERIFY(m_pFolder->Read(QStringLiteral("COURSE.txt")) != original);

    m_pFrame->activateWindow();
    // A shortcut of a window works while that window is active, so the key is sent once the
    // activation has arrived.
    QVERIFY(QTest::qWaitForWindowActive(m_pFrame.get()));
    m_pView->setFocus();
    QTest::keyClick(m_pView, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_pView->UndoDepth(), 0);
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    QVERIFY(!m_pFolder->Exists(QStringLiteral("COURSE_1.txt")));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("已撤销交换"));
    // Nothing more to undo: the command is off and keeps its plain name.
    QAction* undo = m_pFrame->Action(wug::cmd::kUndoExchange);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("撤销交换(&U)\tCtrl+Z"));
    // Triggering a disabled action has no effect in Qt, and the file read next must therefore be
    // unchanged.
    undo->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
}

// Follows one exchange through undo and redo, first by the menu actions and then by the keys. Both
// bytes of the file, before and after, are kept, so each step can be checked against an exact
// state.
void CAdjustTest::exchangeIsNamedAndRedone()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    QAction* undo = m_pFrame->Action(wug::cmd::kUndoExchange);
    QAction* redo = m_pFrame->Action(wug::cmd::kRedoExchange);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    const SCell target = partners.front();
    Drag(source, CellCentre(*m_pView, target.day, target.period));
    const QByteArray exchanged = m_pFolder->Read(QStringLiteral("COURSE.txt"));

    // Days and periods count from 1, so index 0 is filled with an empty text. Day 1, period 2
    // exchanged with day 3, period 5 gives 星期一第二节↔星期三第五节.
    static const char* const days[] = {"", "星期一", "星期二", "星期三", "星期四", "星期五"};
    static const char* const periods[] = {"", "一", "二", "三", "四", "五", "六", "七"};
    const QString name = QStringLiteral("交换 初一(1) %1第%2节↔%3第%4节")
                             .arg(QString::fromUtf8(days[source.day]),
                                  QString::fromUtf8(periods[source.period]),
                                  QString::fromUtf8(days[target.day]),
                                  QString::fromUtf8(periods[target.period]));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    // The name sits between the verb and the access key. The part after the tab is what a menu
    // shows in its shortcut column. Undo and redo carry the same name and differ in the verb and
    // the keys.
    QCOMPARE(undo->text(), QStringLiteral("撤销") + name + QStringLiteral("(&U)\tCtrl+Z"));

    undo->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("重做") + name + QStringLiteral("(&R)\tCtrl+Y"));
    redo->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), exchanged);
    QCOMPARE(m_pView->UndoDepth(), 1);

    // By the keys: Ctrl+Z takes it back, Ctrl+Y (as the menu says) and the
    // platform's Ctrl+Shift+Z make it again.
    m_pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pFrame.get()));
    // Each pass begins and ends with the exchange made, so the second redo key is tried from the
    // same state as the first.
    for (const QKeyCombination redoKey : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        QTest::keyClick(m_pFrame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
        QCOMPARE(m_pView->UndoDepth(), 0);
        QTest::keyClick(m_pFrame.get(), redoKey.key(), redoKey.keyboardModifiers());
        QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), exchanged);
        QCOMPARE(m_pView->UndoDepth(), 1);
    }
    QVERIFY(!m_pFolder->Exists(QStringLiteral("COURSE_1.txt")));
}

// An undo step belongs to a class. When another class is on the page, the undo switches back to
// its own class, so the clerk sees what has changed.
void CAdjustTest::undoShowsTheClassFirst()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    Drag(source, CellCentre(*m_pView, partners.front().day, partners.front().period));
    // Another class is on the screen when the exchange is undone.
    m_pFrame->GradeList()->setCurrentIndex(2);
    m_pFrame->OnGradeChosen(2);
    m_pFrame->OnClassChosen(0);
    QCOMPARE(m_pView->Grade(), 2);
    QCOMPARE(m_pView->ClassNo(), 1);
    m_pFrame->Action(wug::cmd::kUndoExchange)->trigger();
    QCOMPARE(m_pView->DisplayMode(), EViewMode::Adjust);
    QCOMPARE(m_pView->Grade(), 1);
    QCOMPARE(m_pView->ClassNo(), 1);
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    // The selectors say so.
    QCOMPARE(m_pFrame->GradeList()->currentIndex(), 1);
    QCOMPARE(m_pFrame->ClassList()->currentText(), QStringLiteral("1班"));
}

// The exchange is first made in memory and then saved. When the save fails, memory must go back to
// what the file still holds, or the next save would write an exchange the clerk was told had not
// been kept.
void CAdjustTest::exchangeThatCannotBeSavedIsTakenBack()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    const SCell target = partners.front();
    const auto before = std::make_pair(LessonAt(source), LessonAt(target));
    // Empties the reports, so those counted below come from the drop alone.
    m_pDialog->Clear();
    {
        // The disk is full: the save fails half-way.
        const CFileSizeLimit limit(64);
        Drag(source, CellCentre(*m_pView, target.day, target.period));
    }
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    // Memory holds what the file holds, nothing waits to be undone, and
    // the clerk is told.
    QCOMPARE(std::make_pair(LessonAt(source), LessonAt(target)), before);
    QCOMPARE(m_pView->UndoDepth(), 0);
    QVERIFY(!m_pFrame->Action(wug::cmd::kUndoExchange)->isEnabled());
    QVERIFY(!m_pDialog->Reports().empty());
    QCOMPARE(m_pDialog->Reports().back(), std::string("交换后存盘失败, 已恢复交换前的课程表"));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(),
             QStringLiteral("交换后存盘失败, 已恢复交换前的课程表"));
}

// The assignments changed since the timetable was made (the first one now
// gives its class one lesson less): every exchange would write a
// timetable that breaks a rule, so none is saved, and the clerk is told what
// it breaks.
void CAdjustTest::exchangeInATimetableThatBreaksARuleIsNotSaved()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    QByteArray assignments = m_pFolder->Read(QStringLiteral("JSRKWH.txt"));
    // Finds the last field of the second line of the file, whose lines end in a tab and CR LF. The
    // search starts at end - 2 to pass over the closing tab. For a line x, tab, 2, tab that starts
    // at 10, end is 14, the search finds the tab at 11, and count is 12.
    const qsizetype first = assignments.indexOf("\r\n") + 2;
    const qsizetype end = assignments.indexOf("\r\n", first);
    const qsizetype count = assignments.lastIndexOf('\t', end - 2) + 1;
    // Guards the assumption behind the test: the count must be 2, as the message expected below
    // speaks of 2 lessons placed and 1 assigned. One digit replaces one digit, so the rest of the
    // file keeps its place.
    QCOMPARE(assignments.mid(count, end - 1 - count), QByteArray("2"));
    assignments.replace(count, 1, "1");
    {
        // The block closes the file, so its content is written out before the exchange is made.
        QFile file(m_pFolder->PathOf(QStringLiteral("JSRKWH.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(assignments), assignments.size());
    }
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    const SCell target = partners.front();
    const auto before = std::make_pair(LessonAt(source), LessonAt(target));
    m_pDialog->Clear();
    Drag(source, CellCentre(*m_pView, target.day, target.period));

    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    QCOMPARE(std::make_pair(LessonAt(source), LessonAt(target)), before);
    QCOMPARE(m_pView->UndoDepth(), 0);
    // Two reports in a fixed order: first the rule that is broken, then that the save failed and
    // the exchange was taken back.
    QCOMPARE(m_pDialog->Reports().size(), std::size_t(2));
    const std::string& said = m_pDialog->Reports().front();
    // rfind with position 0 tests for the beginning of the text. The message is checked in two
    // pieces because the teacher's number between them depends on the school.
    QVERIFY2(said.rfind("课程表有1处不符合排课规则, 未存盘\r\n初一(1)班: 教师(编号", 0) == 0, said.c_str());
    QVERIFY2(said.find("排了2节, 任课只有1节") != std::string::npos, said.c_str());
    QCOMPARE(m_pDialog->Reports().back(), std::string("交换后存盘失败, 已恢复交换前的课程表"));
}

// Choosing the adjustment again must drop both the timetable in memory and the undo steps, since a
// step made on the old timetable does not fit the new one.
void CAdjustTest::adjustCommandReloadsTimetable()
{
    // A timetable written meanwhile (by a run) is what the next adjustment
    // shows, and the exchanges made before cannot be undone into it.
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    Drag(source, CellCentre(*m_pView, partners.front().day, partners.front().period));
    QCOMPARE(m_pView->UndoDepth(), 1);
    // Writes another timetable straight into the folder with a different seed, while the view
    // still holds the old one.
    m_pFolder->Generate(99);
    m_pFrame->Action(wug::cmd::kAdjust)->trigger();
    QCOMPARE(m_pView->UndoDepth(), 0);
    std::string teacher, subject;
    QVERIFY(m_pView->Course().GetLesson(1, 1, 1, 1, teacher, subject));
    QCOMPARE(std::make_pair(teacher, subject), LessonOnDisk(1, 1, 1, 1));
}

void CAdjustTest::lockAndUnlockWriteTheFixedLessonFile_data()
{
    QTest::addColumn<QString>("before"); // GDKC.txt before, UTF-8 with LF; none when empty
    QTest::newRow("no file yet") << QString();
    QTest::newRow("another lesson fixed") << QStringLiteral("<gdkc>\n\t初二\t2\t5\t7\t数学\t004\t\n</gdkc>\n");
}

// Locks and unlocks the same lesson by key and by menu, and compares GDKC.txt byte for byte after
// each step. A lock adds one line in front of the closing tag, an unlock removes that line alone,
// and COURSE.txt is not touched.
void CAdjustTest::lockAndUnlockWriteTheFixedLessonFile()
{
    QFETCH(QString, before);
    QVERIFY(CAdjustController::Hint().contains(QStringLiteral("按 L")));
    std::string otherLine;
    if (!before.isEmpty()) {
        // Written after init, when the adjustment page is already up. The other lesson's line
        // still has to be there after the first lock, so the lock must build on what the file
        // holds at that moment.
        QFile file(m_pFolder->PathOf(QStringLiteral("GDKC.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(OnDisk(before.toStdString()));
        file.close();
        otherLine = "\t初二\t2\t5\t7\t数学\t004\t\n";
    }
    // A lesson of 初一(1) and a self-study period.
    SCell lesson, free;
    std::string teacher, subject;
    // Goes backwards from day 5, period 7 and keeps the first hit of each kind. For a lesson both
    // teacher and subject must be set, while an empty subject marks the self-study period.
    for (int d = 5; d >= 1; --d)
        for (int p = 7; p >= 1; --p) {
            std::string t, s;
            m_pView->Course().GetLesson(1, 1, d, p, t, s); // false for self-study
            if (!s.empty() && !t.empty() && lesson.day == 0) {
                lesson = {d, p};
                teacher = t;
                subject = s;
            }
            if (s.empty() && free.day == 0)
                free = {d, p};
        }
    QVERIFY(lesson.day != 0);
    const QByteArray courseBefore = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    // The file puts the subject before the teacher, the reverse of what GetLesson hands out. With
    // 数学 by teacher 004 on day 5, period 6 the line reads 初一, 1, 5, 6, 数学, 004, each followed by a
    // tab.
    const std::string line = "\t初一\t1\t" + std::to_string(lesson.day) + "\t"
        + std::to_string(lesson.period) + "\t" + subject + "\t" + teacher + "\t\n";

    // By the key.
    PressLockKey(lesson);
    QCOMPARE(m_pFolder->Read(QStringLiteral("GDKC.txt")),
             OnDisk("<gdkc>\n" + otherLine + line + "</gdkc>\n"));
    QVERIFY(m_pView->Course().IsLessonFixed(1, 1, lesson.day, lesson.period));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(),
             QStringLiteral("已锁定这节课: 交换和重新排课都不动它"));
    // Its partners are gone at once: the rules of the view know the lock.
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p)
            QCOMPARE(element->Cell(d, p).Mark, 0);
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), courseBefore);

    // By the menu.
    QCOMPARE(ChooseFromMenu(lesson), QStringList {QStringLiteral("取消锁定")});
    QCOMPARE(m_pFolder->Read(QStringLiteral("GDKC.txt")),
             OnDisk("<gdkc>\n" + otherLine + "</gdkc>\n"));
    QVERIFY(!m_pView->Course().IsLessonFixed(1, 1, lesson.day, lesson.period));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("已取消锁定"));
    // Unlocked, the lesson has two entries. The first one locks it, so this call puts the line
    // back and the key below removes it again.
    QCOMPARE(ChooseFromMenu(lesson), (QStringList {QStringLiteral("锁定这节课"), QStringLiteral("放到暂放区")}));
    QCOMPARE(m_pFolder->Read(QStringLiteral("GDKC.txt")),
             OnDisk("<gdkc>\n" + otherLine + line + "</gdkc>\n"));
    PressLockKey(lesson);
    // After the last unlock the file stays, with its tags and whatever other line it had. It is
    // not deleted.
    QCOMPARE(m_pFolder->Read(QStringLiteral("GDKC.txt")),
             OnDisk("<gdkc>\n" + otherLine + "</gdkc>\n"));

    // Self-study has nothing to lock: no menu, and the key writes nothing.
    if (free.day != 0) {
        const QByteArray fixed = m_pFolder->Read(QStringLiteral("GDKC.txt"));
        QCOMPARE(ChooseFromMenu(free), QStringList {});
        PressLockKey(free);
        QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("自习不能锁定"));
        QCOMPARE(m_pFolder->Read(QStringLiteral("GDKC.txt")), fixed);
    }
    QVERIFY(m_pDialog->Reports().empty());
}

// Takes one locked lesson through both roles, as the cell dropped on and as the lesson pressed on,
// and finally checks that the lock is visible on the page.
void CAdjustTest::lockedLessonIsNeitherSourceNorTarget()
{
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    // A partner with a lesson, locked by the menu.
    std::string t, s;
    // The search fills t and s as it goes. The partner must be a real lesson with teacher and
    // subject, since a self-study cell may be a partner too but can't be locked.
    const auto target = std::find_if(partners.begin(), partners.end(), [&](const SCell& c) {
        return m_pView->Course().GetLesson(1, 1, c.day, c.period, t, s) && !s.empty() && !t.empty();
    });
    QVERIFY(target != partners.end());
    // Releases the button that PressOnLessonWithPartners left down, before a menu is opened on
    // another cell.
    Drag(source, CellCentre(*m_pView, source.day, source.period));
    QCOMPARE(ChooseFromMenu(*target), (QStringList {QStringLiteral("锁定这节课"), QStringLiteral("放到暂放区")}));
    QVERIFY(m_pView->Course().IsLessonFixed(1, 1, target->day, target->period));
    const QByteArray before = m_pFolder->Read(QStringLiteral("COURSE.txt"));

    // As a target: no longer marked, and the drop says why.
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {},
                      CellCentre(*m_pView, source.day, source.period));
    QVERIFY(m_pView->IsDragging());
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    QCOMPARE(element->Cell(target->day, target->period).Mark, 0);
    Drag(source, CellCentre(*m_pView, target->day, target->period));
    // Puts the subject of the locked lesson into s again, as the expected message names it.
    QVERIFY(m_pView->Course().GetLesson(1, 1, target->day, target->period, t, s));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(),
             QString::fromStdString(CMoveJudge::CellWords(target->day, target->period) + "的" + s
                                    + "已锁定(固定课程), 不能移动"));
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), before);
    QCOMPARE(m_pView->UndoDepth(), 0);

    // As a source: selected but not dragged, no partner, and said so.
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {},
                      CellCentre(*m_pView, target->day, target->period));
    QVERIFY(!m_pView->IsDragging());
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p)
            QCOMPARE(element->Cell(d, p).Mark, 0);
    QCOMPARE(m_pFrame->statusBar()->currentMessage(),
             QStringLiteral("这节课已锁定, 不能交换 (右键或按 L 取消锁定)"));
    // No drag is under way after the press on a locked lesson, so this movement and release must
    // leave file and undo steps alone.
    Drag(*target, CellCentre(*m_pView, source.day, source.period));
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), before);
    QCOMPARE(m_pView->UndoDepth(), 0);

    // The page shows the padlock: the picture differs from the unlocked one.
    QTest::mouseMove(m_pView->viewport(), m_pView->ViewportPoint(100, 100));
    m_pView->viewport()->repaint();
    const QImage locked = m_pView->viewport()->grab().toImage();
    PressLockKey(*target);
    QVERIFY(!m_pView->Course().IsLessonFixed(1, 1, target->day, target->period));
    QTest::mouseMove(m_pView->viewport(), m_pView->ViewportPoint(100, 100));
    m_pView->viewport()->repaint();
    QVERIFY(m_pView->viewport()->grab().toImage() != locked);
    PressLockKey(*target);
    QTest::mouseMove(m_pView->viewport(), m_pView->ViewportPoint(100, 100));
    QVERIFY(m_pView->Course().IsLessonFixed(1, 1, target->day, target->period));
    m_pView->viewport()->repaint();
    // Locked again, the page must look exactly as it did the first time, so the difference in
    // between goes back to the lock and not to something left over from the clicks.
    QCOMPARE(m_pView->viewport()->grab().toImage(), locked);
}

// The lock counts once it is stored. If GDKC.txt can't be written, the lesson stays unlocked in
// memory and no partly written file is left behind.
void CAdjustTest::lockThatCannotBeStoredIsNotShown()
{
    std::string t, s;
    SCell lesson;
    for (int d = 1; d <= 5 && lesson.day == 0; ++d)
        for (int p = 1; p <= 7 && lesson.day == 0; ++p)
            if (m_pView->Course().GetLesson(1, 1, d, p, t, s) && !s.empty() && !t.empty())
                lesson = {d, p};
    QVERIFY(lesson.day != 0);
    m_pDialog->Clear();
    {
        // The disk is full: not even the opening tag goes in.
        const CFileSizeLimit limit(4);
        PressLockKey(lesson);
    }
    QVERIFY(!m_pDialog->Reports().empty());
    QVERIFY(!m_pFolder->Exists(QStringLiteral("GDKC.txt")));
    QVERIFY(!m_pView->Course().IsLessonFixed(1, 1, lesson.day, lesson.period));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(),
             QStringLiteral("锁定失败: GDKC.txt 未能存盘"));
    // The menu still offers to lock, which shows the lesson as unlocked. Choosing that entry now
    // works, so the failure left nothing that blocks a later lock.
    QCOMPARE(ChooseFromMenu(lesson), (QStringList {QStringLiteral("锁定这节课"), QStringLiteral("放到暂放区")}));
    QVERIFY(m_pView->Course().IsLessonFixed(1, 1, lesson.day, lesson.period));
}

// The run must keep a locked lesson in its cell even though, left to itself, it would place
// another one there.
void CAdjustTest::locksSurviveANewGeneration()
{
    // A lesson moved away from where the seed puts it, then locked there.
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    const SCell target = partners.front();
    const auto moved = LessonOnDisk(1, 1, source.day, source.period);
    const auto seeded = LessonOnDisk(1, 1, target.day, target.period);
    // This is what makes the test tell something: the run with the same seed would put the seeded
    // lesson in this cell, so finding the moved one there can be due to the lock alone.
    QVERIFY(moved != seeded);
    Drag(source, CellCentre(*m_pView, target.day, target.period));
    QCOMPARE(LessonOnDisk(1, 1, target.day, target.period), moved);
    PressLockKey(target);
    QVERIFY(m_pView->Course().IsLessonFixed(1, 1, target.day, target.period));

    // The same seeded run as the one that made the timetable.
    m_pDialog->QueueYesNo(true);
    m_pFrame->Action(wug::cmd::kGenerate)->trigger();
    // The run goes on after trigger has returned, so its result is read after its end has been
    // waited for.
    QVERIFY(WaitForRunEnd(*m_pView));
    QVERIFY(m_pView->LastRun().complete);
    QVERIFY(m_pView->LastRun().saved);
    QCOMPARE(LessonOnDisk(1, 1, target.day, target.period), moved);

    // Shown locked on the adjustment page of the new timetable.
    m_pFrame->Action(wug::cmd::kAdjust)->trigger();
    m_pFrame->GradeList()->setCurrentIndex(1);
    m_pFrame->OnGradeChosen(1);
    m_pFrame->OnClassChosen(0);
    QVERIFY(m_pView->Course().IsLessonFixed(1, 1, target.day, target.period));
    std::string teacher, subject;
    QVERIFY(m_pView->Course().GetLesson(1, 1, target.day, target.period, teacher, subject));
    QCOMPARE(std::make_pair(teacher, subject), moved);
}

// Another program writes the school (a run of wug-cli): the exchange is
// not saved, the clerk is told what holds the school, and the lock of a
// lesson is not stored either.
void CAdjustTest::exchangeWhileAnotherProgramWritesIsTakenBack()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    std::vector<SCell> partners, others;
    const SCell source = PressOnLessonWithPartners(partners, others);
    QVERIFY(!partners.empty());
    const SCell target = partners.front();
    const auto before = LessonAt(source);
    m_pDialog->Clear();
    // Holds the school's lock under the generate purpose until the end of the test, so both the
    // exchange and the later attempt to lock a lesson meet it.
    CLockHolder cli(CDataFolder::Get(), CSchoolLock::kGenerate);
    QVERIFY(cli.Held());
    Drag(source, CellCentre(*m_pView, target.day, target.period));
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    QCOMPARE(LessonAt(source), before);
    QCOMPARE(m_pView->UndoDepth(), 0);
    // The first report names the holder by process number and by what it is doing, the second says
    // that the exchange was taken back. The number differs from run to run and is taken from the
    // holder.
    QCOMPARE(m_pDialog->Reports().size(), std::size_t(2));
    const std::string& told = m_pDialog->Reports().front();
    QVERIFY2(told.rfind("这所学校的数据正在被另一个程序使用 (", 0) == 0, told.c_str());
    QVERIFY2(told.find("进程" + std::to_string(cli.Pid()) + ", 生成课程表") != std::string::npos,
             told.c_str());

    PressLockKey(source);
    QVERIFY(!m_pFolder->Exists(QStringLiteral("GDKC.txt")));
    QVERIFY(!m_pView->Course().IsLessonFixed(1, 1, source.day, source.period));
}

void CAdjustTest::halfOfADoubleLessonMovedByHandIsSavedAndTold()
{
    // The school with a double lesson table: one 语文 double lesson in
    // every class, as without one, but each counted.
    m_pFrame.reset();
    QFile table(m_pFolder->PathOf(QStringLiteral("LTYS.txt")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(OnDisk("<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                       "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n</count>\n<break>\n</break>\n</ltys>\n"));
    table.close();
    // Needed after the table is written, as the timetable made by init knew nothing of a double
    // lesson.
    m_pFolder->Generate(4242);
    m_pFrame = std::make_unique<CMainFrame>(Services(*m_pDialog));
    m_pFrame->resize(1200, 900);
    ShowAndWait(*m_pFrame);
    m_pView = m_pFrame->View();
    m_pFrame->Action(wug::cmd::kAdjust)->trigger();
    m_pFrame->GradeList()->setCurrentIndex(1);
    m_pFrame->OnGradeChosen(1);
    m_pFrame->OnClassChosen(0);
    QTRY_VERIFY(m_pView->IsDragReady());

    // The second half of 初一(1)'s 语文 double lesson.
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    SCell half;
    for (int d = 1; d <= 5 && !half.day; ++d)
        for (int p = 1; p < 7 && !half.day; ++p)
            if (p != 4 && element->Cell(d, p).Subject == "语文" && element->Cell(d, p + 1).Subject == "语文"
                && element->Cell(d, p).TeacherId == element->Cell(d, p + 1).TeacherId)
                half = {d, p + 1};
    QVERIFY(half.day != 0);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, half.day, half.period));
    SCell target;
    for (int d = 1; d <= 5 && !target.day; ++d)
        for (int p = 1; p <= 7 && !target.day; ++p)
            if (d != half.day && element->Cell(d, p).Mark)
                target = {d, p};
    QVERIFY(target.day != 0);
    const auto halfBefore = LessonOnDisk(1, 1, half.day, half.period);
    Drag(half, CellCentre(*m_pView, target.day, target.period));

    QCOMPARE(LessonOnDisk(1, 1, target.day, target.period), halfBefore);
    // The exchange is allowed and saved, and the status bar adds to its usual word which double
    // lesson was split.
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("待机: 语文的连堂课已拆开"));
}

// Pressing on a lesson marks its partners on every day of the week, each
// other cell says why not when the pointer is over it, in the words of
// the core's test of the move.
void CAdjustTest::marksCoverTheWeekAndEveryOtherCellSaysWhy()
{
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    SCell source;
    bool otherDay = false;
    for (int d = 1; d <= 5 && !otherDay; ++d)
        for (int p = 1; p <= 7 && !otherDay; ++p) {
            if (element->Cell(d, p).Subject.empty())
                continue;
            // A press and release on the same cell keeps the selection and the marks, so they can
            // be studied without a button held down. When the loop ends, source is the lesson
            // pressed last, to which the marks belong.
            QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, d, p));
            QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, d, p));
            source = {d, p};
            for (int f = 1; f <= 5; ++f)
                for (int e = 1; e <= 7; ++e)
                    otherDay = otherDay || (f != d && element->Cell(f, e).Mark != 0);
        }
    QVERIFY2(otherDay, "no lesson of 初一(1) has a partner on another day");

    int refused = 0;
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p) {
            if (d == source.day && p == source.period)
                continue;
            const std::string refusal =
                CMoveJudge(m_pView->Course()).ExchangeRefusal(1, 1, source.day, source.period, d, p);
            // Mark and refusal are opposites: an empty refusal means 1, any reason means 0.
            QCOMPARE(element->Cell(d, p).Mark, refusal.empty() ? 1 : 0);
            QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, d, p));
            const QString expected = refusal.empty() ? QStringLiteral("可以交换") : QString::fromStdString(refusal);
            QCOMPARE(m_pView->Adjustment().HoverText(), expected);
            QCOMPARE(m_pFrame->statusBar()->currentMessage(), expected);
            if (!refusal.empty()) {
                ++refused;
                // The cell it concerns comes first.
                QVERIFY(expected.startsWith(QString::fromStdString(wug::DayName(d)))
                        || expected.startsWith(QString::fromStdString(wug::DayName(source.day))));
            }
        }
    // Makes sure that at least one refusal was compared, as with partners alone the texts of the
    // rules would go unchecked.
    QVERIFY(refused > 0);
    // Over the selected cell itself, and off the grid, nothing is said.
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, source.day, source.period));
    QCOMPARE(m_pView->Adjustment().HoverText(), QString());
    QTest::mouseMove(m_pView->viewport(), m_pView->ViewportPoint(100, 100));
    QCOMPARE(m_pView->Adjustment().HoverText(), QString());
}

// A lesson dropped on a cell of another day that is no partner: nothing
// changes and the status bar says the rule's words; one dropped on a
// partner of another day is exchanged and saved.
void CAdjustTest::refusedDropOnAnotherDaySaysWhy()
{
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p) {
            if (element->Cell(d, p).Subject.empty())
                continue;
            QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, d, p));
            SCell refused, allowed;
            for (int f = 1; f <= 5; ++f)
                for (int e = 1; e <= 7; ++e)
                    if (f != d)
                        (element->Cell(f, e).Mark ? allowed : refused) = {f, e};
            if (refused.day == 0 || allowed.day == 0) {
                QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, d, p));
                continue;
            }
            const QByteArray before = m_pFolder->Read(QStringLiteral("COURSE.txt"));
            const std::string why =
                CMoveJudge(m_pView->Course()).ExchangeRefusal(1, 1, d, p, refused.day, refused.period);
            // Finishes the press made above. The refusal keeps the selection and the marks, so the
            // second press on the same lesson finds the partner still marked.
            Drag({d, p}, CellCentre(*m_pView, refused.day, refused.period));
            QCOMPARE(m_pFrame->statusBar()->currentMessage(), QString::fromStdString(why));
            QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), before);

            // Both lessons are read before the exchange, and each is then expected on disk in the
            // other's cell.
            const auto moved = LessonAt({d, p});
            const auto partner = LessonAt(allowed);
            QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, d, p));
            Drag({d, p}, CellCentre(*m_pView, allowed.day, allowed.period));
            QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("待机"));
            QCOMPARE(LessonOnDisk(1, 1, allowed.day, allowed.period), moved);
            QCOMPARE(LessonOnDisk(1, 1, d, p), partner);
            return;
        }
    // Reached when no lesson of the class offers both cases, so a timetable that doesn't suit the
    // test fails it instead of passing it unchecked.
    QFAIL("no lesson of 初一(1) has both a partner and a refused cell on other days");
}

// Park a lesson (drag it to the holding area), undo, redo, put it back:
// each saved at once; the timetable saved with it parked is incomplete
// and says so, complete again once it is back.
void CAdjustTest::parkedLessonRoundTrip()
{
    const QByteArray original = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    CAdjustController& adjust = m_pView->Adjustment();
    QVERIFY(adjust.Held().empty());
    QCOMPARE(m_pView->IncompleteNote(), QString());
    SCell lesson;
    std::string t, s;
    for (int d = 1; d <= 5 && lesson.day == 0; ++d)
        for (int p = 1; p <= 7 && lesson.day == 0; ++p)
            if (m_pView->Course().GetLesson(1, 1, d, p, t, s) && !s.empty())
                lesson = {d, p};
    QVERIFY(lesson.day != 0);
    // The loops stop at the first hit, so t and s still belong to that lesson. They are copied
    // because its cell will be empty from the drop on.
    const std::pair<std::string, std::string> parked {t, s};

    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, lesson.day, lesson.period));
    // The place of the area follows from the size of the viewport, so it is asked for here and not
    // written down as a number.
    const QRect holding = CHoldingPane::Area(m_pView->viewport()->size());
    Drag(lesson, holding.center());

    // Saved at once without the lesson; it waits in the holding area.
    const QByteArray withoutIt = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    QVERIFY(withoutIt != original);
    // A parked lesson leaves an empty cell on disk, with neither teacher nor subject.
    QCOMPARE(LessonOnDisk(1, 1, lesson.day, lesson.period), (std::pair<std::string, std::string> {}));
    QCOMPARE(adjust.Held().size(), std::size_t {1});
    QCOMPARE(adjust.Held().front().teacherId, parked.first);
    QCOMPARE(adjust.Held().front().subject, parked.second);
    QCOMPARE(adjust.HeldRows().size(), 1);
    QVERIFY(adjust.HeldRows().front().startsWith(QString::fromStdString(parked.second)));
    const QString incomplete = QStringLiteral("课程表不完整: 还有1节课未排");
    QCOMPARE(m_pView->IncompleteNote(), incomplete);
    QVERIFY(m_pFrame->statusBar()->currentMessage().startsWith(QStringLiteral("已暂放")));
    QVERIFY(m_pFrame->statusBar()->currentMessage().endsWith(incomplete));
    QCOMPARE(m_pView->UndoDepth(), 1);
    QVERIFY(m_pFrame->Action(wug::cmd::kUndoExchange)->text().startsWith(QStringLiteral("撤销暂放 ")));

    // Undone: back in its cell, complete; redone: parked again.
    m_pFrame->Action(wug::cmd::kUndoExchange)->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    QVERIFY(adjust.Held().empty());
    QCOMPARE(m_pView->IncompleteNote(), QString());
    m_pFrame->Action(wug::cmd::kRedoExchange)->trigger();
    // The redo must give the same bytes as the first parking, so withoutIt can serve as the
    // reference for the later undo steps as well.
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), withoutIt);
    QCOMPARE(adjust.Held().size(), std::size_t {1});
    QCOMPARE(m_pView->IncompleteNote(), incomplete);
    QVERIFY(!m_pFolder->Exists(QStringLiteral("COURSE_1.txt")));

    // Put back: pressing on it marks the cells it may go into, its own
    // among them, and the lessons it may take the place of; dropped into
    // its own, the timetable is whole again.
    m_pView->viewport()->repaint();
    // Row 0 is the first waiting lesson. The rectangle depends on the viewport's size and the row
    // number, so it is used again for the second drag.
    const QRect row = CHoldingPane().RowRect(m_pView->viewport()->size(), 0);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(m_pView->IsDragging());
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    QCOMPARE(element->Cell(lesson.day, lesson.period).Mark, 1);
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p) {
            const SCourseCell& cell = element->Cell(d, p);
            // True when exactly one of the two is empty. A lesson has both and an empty cell has
            // neither, so both give false, and what remains is self-study. Such a cell gets no
            // mark, whatever the rule says.
            const bool selfStudy = cell.TeacherId.empty() != cell.Subject.empty();
            QCOMPARE(element->Cell(d, p).Mark,
                     !selfStudy
                             && CMoveJudge(m_pView->Course()).ReplaceRefusal(1, 1, d, p, parked.first, parked.second).empty()
                         ? 1
                         : 0);
        }
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, lesson.day, lesson.period));
    QCOMPARE(adjust.HoverText(), QStringLiteral("可以放在这里"));
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, lesson.day, lesson.period));
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), original);
    QVERIFY(adjust.Held().empty());
    QCOMPARE(m_pView->IncompleteNote(), QString());
    QVERIFY(m_pFrame->statusBar()->currentMessage().startsWith(QStringLiteral("已放回")));
    QCOMPARE(m_pView->UndoDepth(), 2); // the park, the put-back
    QVERIFY(m_pFrame->Action(wug::cmd::kUndoExchange)->text().startsWith(QStringLiteral("撤销放回 ")));
    // Takes back the putting back alone: the lesson waits again and the parking remains as the one
    // step made.
    m_pFrame->Action(wug::cmd::kUndoExchange)->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), withoutIt);

    // Onto a lesson the rules let it replace: it goes in, that lesson goes
    // to the holding area, one step to undo.
    SCell other;
    std::pair<std::string, std::string> replaced;
    for (int d = 1; d <= 5 && other.day == 0; ++d)
        for (int p = 1; p <= 7 && other.day == 0; ++p) {
            const SCourseCell& cell = element->Cell(d, p);
            if (!cell.TeacherId.empty() && !cell.Subject.empty()
                && CMoveJudge(m_pView->Course()).ReplaceRefusal(1, 1, d, p, parked.first, parked.second).empty()) {
                other = {d, p};
                // Copied before the drop, since the cell will then hold the parked lesson.
                replaced = {cell.TeacherId, cell.Subject};
            }
        }
    QVERIFY2(other.day != 0, "no lesson of 初一(1) the parked one may replace");
    m_pView->viewport()->repaint();
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(element->Cell(other.day, other.period).Mark, 1);
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, other.day, other.period));
    QCOMPARE(adjust.HoverText(), QStringLiteral("可以放在这里"));
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, other.day, other.period));
    QCOMPARE(LessonOnDisk(1, 1, other.day, other.period), parked);
    QCOMPARE(LessonOnDisk(1, 1, lesson.day, lesson.period), (std::pair<std::string, std::string> {}));
    QCOMPARE(adjust.Held().size(), std::size_t {1});
    QCOMPARE(adjust.Held().front().teacherId, replaced.first);
    QCOMPARE(adjust.Held().front().subject, replaced.second);
    QCOMPARE(m_pView->IncompleteNote(), incomplete);
    QVERIFY(m_pFrame->statusBar()->currentMessage().startsWith(QStringLiteral("已放回")));
    QVERIFY(m_pFrame->statusBar()->currentMessage().contains(QStringLiteral("已暂放")));
    // The step undone before no longer counts, and the replacement is a single step although two
    // lessons moved. One undo therefore restores both the cell and the waiting lesson.
    QCOMPARE(m_pView->UndoDepth(), 2); // the park, the replacement
    const QByteArray replacedOnDisk = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    m_pFrame->Action(wug::cmd::kUndoExchange)->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), withoutIt);
    QCOMPARE(adjust.Held().size(), std::size_t {1});
    QCOMPARE(adjust.Held().front().subject, parked.second);
    m_pFrame->Action(wug::cmd::kRedoExchange)->trigger();
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), replacedOnDisk);
    QVERIFY(!m_pFolder->Exists(QStringLiteral("COURSE_1.txt")));
    // No step of the round trip may trouble the clerk with a message. What there is to say goes to
    // the status bar.
    QVERIFY(m_pDialog->Reports().empty());
}

// A waiting lesson dropped on a cell where a rule refuses it (taking the
// place of the lesson there or not) stays where it is, and the status bar
// says why.
void CAdjustTest::putBackIsRefusedWithTheReason()
{
    CCourse_Element* element = nullptr;
    QVERIFY(m_pView->Course().FindTimetable(1, 1, element));
    SCell lesson;
    for (int d = 1; d <= 5 && lesson.day == 0; ++d)
        for (int p = 1; p <= 7 && lesson.day == 0; ++p)
            if (!element->Cell(d, p).Subject.empty() && !element->Cell(d, p).TeacherId.empty())
                lesson = {d, p};
    QVERIFY(lesson.day != 0);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, lesson.day, lesson.period));
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, lesson.day, lesson.period));
    m_pView->setFocus();
    // Delete parks the selected lesson, so the click before it is needed and the key goes to the
    // view, as with the lock key.
    QTest::keyClick(m_pView, Qt::Key_Delete);
    QCOMPARE(m_pView->Adjustment().Held().size(), std::size_t {1});
    // A copy, so the teacher and subject stay at hand for the question to the rules, whatever
    // happens to the list.
    const SHeldLesson held = m_pView->Adjustment().Held().front();

    // A lesson of the class it may not replace: one locked in its cell.
    SCell taken;
    for (int d = 1; d <= 5 && taken.day == 0; ++d)
        for (int p = 1; p <= 7 && taken.day == 0; ++p)
            if (!element->Cell(d, p).Subject.empty() && !element->Cell(d, p).TeacherId.empty())
                taken = {d, p};
    QVERIFY(taken.day != 0);
    // Called directly, because the test is about the refusal and not about the key. The lock has
    // to be set before the rules are asked and the waiting lesson is pressed, as the marks are
    // worked out on that press.
    QVERIFY(m_pView->Adjustment().ToggleLock(taken.day, taken.period));
    const QByteArray parked = m_pFolder->Read(QStringLiteral("COURSE.txt"));
    const std::string refusal =
        CMoveJudge(m_pView->Course()).ReplaceRefusal(1, 1, taken.day, taken.period, held.teacherId, held.subject);
    QVERIFY(QString::fromStdString(refusal).contains(QStringLiteral("锁定")));
    // Taken after the parking and the lock, so the comparison at the end covers the refused drop
    // alone.
    const int depth = m_pView->UndoDepth();
    m_pView->viewport()->repaint();
    const QRect row = CHoldingPane().RowRect(m_pView->viewport()->size(), 0);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, row.center());
    // The locked cell gets no mark when the waiting lesson is picked up, so the drop is bound to
    // be refused.
    QCOMPARE(element->Cell(taken.day, taken.period).Mark, 0);
    QTest::mouseMove(m_pView->viewport(), CellCentre(*m_pView, taken.day, taken.period));
    const QString why = QString::fromStdString(refusal);
    QVERIFY(why.contains(QString::fromStdString(CMoveJudge::CellWords(taken.day, taken.period))));
    QCOMPARE(m_pView->Adjustment().HoverText(), why);
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, CellCentre(*m_pView, taken.day, taken.period));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), why);
    QCOMPARE(m_pFolder->Read(QStringLiteral("COURSE.txt")), parked);
    QCOMPARE(m_pView->Adjustment().Held().size(), std::size_t {1});
    QCOMPARE(m_pView->UndoDepth(), depth);
}

// Makes the main function with a QApplication, which the widgets need. The class with Q_OBJECT is
// declared in a source file and not in a header, so its moc output has to be included here, after
// the class.
QTEST_MAIN(CAdjustTest)
#include "AdjustTest.moc"
