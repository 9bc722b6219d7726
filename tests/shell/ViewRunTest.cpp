// Runs started from the window: the worker thread, the live log, the end of
// the run with its question, the stop button, a second start and closing
// the window while a run goes on.
#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "MainFrm.h"
#include "RunController.h"
#include "TransParentButton.h"
#include "wugView.h"

#include "engine/GenerateRun.h"
#include "foundation/LogLine.h"
#include "RunFlag.h"
#include "support/TestRun.h"
#include "foundation/RunViewer.h"
#include "foundation/SeededClock.h"
#include "timetable/Course.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace shell_test;

namespace {

// Notes what the window shows at the moment the run asks its question.
class CWatchingDialog : public CScriptedDialog {
public:
    // Called before the scripted answer is taken, so it sees the window while the question is
    // still open. Left empty, it is skipped.
    std::function<void()> onQuestion;
    bool AskYesNo(const std::string& text) override
    {
        if (onQuestion)
            onQuestion();
        return CScriptedDialog::AskYesNo(text);
    }
};

// Notes whether each yes/no question offered Yes or No first.
class COfferingDialog : public CScriptedDialog {
public:
    // One entry per question, in the order asked: true came through AskYesNo, false through
    // AskYesNoDefaultNo.
    std::vector<bool> yesFirst;
    bool AskYesNo(const std::string& text) override
    {
        yesFirst.push_back(true);
        return CScriptedDialog::AskYesNo(text);
    }
    bool AskYesNoDefaultNo(const std::string& text) override
    {
        yesFirst.push_back(false);
        // Passed on to the base AskYesNo, so the answer is found in the same way whichever button
        // was offered first.
        return CScriptedDialog::AskYesNo(text);
    }
};

// Collects the log of a run made without a window.
class CRecordingViewer : public IRunViewer {
public:
    void SetMode(int) override {}
    void ShowProgress(int) override {}
    // Lines are joined with nothing between them, so the text can equal the view's LogText() only
    // because each line brings its own line end.
    void AddLogLine(const std::string& line) override { log += line; }
    void RunEnded() override {}
    std::string log;
};

// The save question of a run that did not finish: how far it got, and
// how many lessons the new timetable and the old one hold when it has fewer.
bool IsUnfinishedSaveQuestion(const std::vector<std::string>& questions)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^排课未完成\\(已排\\d+/\\d+节\\), (新课程表有\\d+节课, 原来的有\\d+节, )?是否存盘$"));
    return questions.size() == 1
        && pattern.match(QString::fromStdString(questions.front())).hasMatch();
}

// Counts CRLF pairs: "a\r\nb\r\n" gives 2. A heading that ends in a bare \n adds nothing, and
// neither does a last line without its end.
int LineCount(const QString& log)
{
    return static_cast<int>(log.count(QStringLiteral("\r\n")));
}

// A COURSE.txt as a save leaves it: whole, and read back without a word
// (a run stopped before its first lesson saves a timetable with no class).
bool IsCompleteTimetableFile(const QByteArray& bytes)
{
    // A file cut off while being written lacks the closing tag, so the cheap test on the bytes
    // comes first.
    if (!bytes.endsWith("</course>\r\n"))
        return false;
    CScriptedDialog dialog;
    CSeededClock clock(1, 2026);
    // The course is given neither `bytes` nor a path, so this half checks the COURSE.txt in place.
    // Callers must pass the bytes they have just read from that same file.
    CCourse course(dialog, clock);
    return course.IsValid() && dialog.Silent();
}

// A window over a school that already has a generated COURSE.txt, runs
// pausing 1 ms a step.
struct SRunWindow {
    SRunWindow()
    {
        folder.Generate();
        old = folder.Read(QStringLiteral("COURSE.txt"));
        frame = std::make_unique<CMainFrame>(Services(dialog, 1, 11));
        ShowAndWait(*frame);
        // Cleared last, so that what a test later reads from the dialog comes from the run and not
        // from opening the window.
        dialog.Clear();
    }
    CWugView& View() const { return *frame->View(); }

    // Members are destroyed in reverse order: the frame goes first, while the dialog it was given
    // and the folder still exist. Keep the frame last.
    CShellFolder folder;
    QByteArray old; // COURSE.txt before the run
    CScriptedDialog dialog;
    std::unique_ptr<CMainFrame> frame;
};

// The log lines after which the tests stop or close during a run: before
// the first step, early, in the middle and late in the generation.
void AddMoments()
{
    QTest::addColumn<int>("lines");
    // Each number becomes a row of its own, such as "after 25 lines", so a failure names its
    // moment. With 0 the test goes on without waiting for output.
    for (int lines : {0, 1, 25, 120, 220})
        QTest::addRow("after %d lines", lines) << lines;
}

// What the "排课时限" dialog offered.
struct SLimitDialog {
    QString title;
    QString label;
    // -1 lies outside the offered range of 0 to 3600, so if no dialog was ever seen the later
    // comparisons fail instead of passing by chance.
    int value = -1;
    int minimum = -1;
    int maximum = -1;
};

// Answers the next time-limit dialog once it is up: types `typed` into its
// field and presses Enter, or Escape when `accept` is false.
void AnswerLimitDialog(const QString& typed, bool accept, SLimitDialog& seen, int tries = 200)
{
    // Emptied on each call, so values from an earlier dialog can't pass for those of the next one.
    seen = {};
    // Triggering the command returns only after the dialog has closed, so the answer must be
    // arranged beforehand; the timer then fires inside the dialog's own event loop. `seen` is
    // captured by reference and must outlive the timer.
    QTimer::singleShot(10, [typed, accept, &seen, tries] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!input) {
            // Not up yet: try again in 10 ms. The default of 200 tries gives the dialog about two
            // seconds, after which `seen` keeps its -1 values.
            if (tries > 0)
                AnswerLimitDialog(typed, accept, seen, tries - 1);
            return;
        }
        // Read before any key is sent, so this is what the dialog offered and not what was typed.
        seen = {input->windowTitle(), input->labelText(), input->intValue(),
                input->intMinimum(), input->intMaximum()};
        auto* field = input->findChild<QSpinBox*>();
        if (!field) {
            // Without a field to type in, the dialog is still closed; otherwise the trigger()
            // waiting on it would not return.
            input->reject();
            return;
        }
        // The typed text must replace the offered value: over a selected 75, "300" gives 300,
        // while typed beside it the digits would run together.
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, accept ? Qt::Key_Return : Qt::Key_Escape);
    });
}

} // namespace

class CViewRunTest : public QObject {
    Q_OBJECT

private slots:
    void generationEndsAsksAndSavesWhatTheEngineMakes();
    void stopButtonEndsTheRunAtItsNextStep();
    void secondRunIsRefusedWhileOneIsGoing();
    void closingDuringRunStopsAndWaits();
    void stopAtAnyMomentLeavesOldOrCompleteFile_data();
    void stopAtAnyMomentLeavesOldOrCompleteFile();
    void closingAtAnyMomentKeepsTheOldFile_data();
    void closingAtAnyMomentKeepsTheOldFile();
    void startsInQuickSuccessionRunOnce();
    void destroyingWindowDuringRunWaitsForWorker();
    void optimisationStartsWithItsHeading();
    void liveLogTurnsScreenWhenFull();
    void conflictingCommandsAreOffDuringRun();
    void unfinishedRunOffersNoFirst_data();
    void unfinishedRunOffersNoFirst();
    void failedSaveOfRunIsSaidInLog();
    void runThatCheckRefusesDoesNotStart();
    void pauseIsAMenuSetting();
    void timeLimitIsAMenuSettingOfTheNextRun();
};

void CViewRunTest::generationEndsAsksAndSavesWhatTheEngineMakes()
{
    // What the engine writes with this seed, without a window.
    QByteArray engineFile;
    std::string engineLog;
    {
        CShellFolder reference;
        CScriptedDialog dialog;
        dialog.QueueYesNo(true);
        CSeededClock clock(31, 2026);
        CRecordingViewer viewer;
        const std::atomic<int> running {1};
        STestRun settings;
        settings.viewer = &viewer;
        settings.dialog = &dialog;
        settings.clock = &clock;
        settings.running = &running;
        settings.pauseMs = 0;
        QVERIFY(GenerateRun(settings, settings.Context()).saved);
        engineFile = reference.Read(QStringLiteral("COURSE.txt"));
        engineLog = viewer.log;
    }

    CShellFolder folder;
    CWatchingDialog dialog;
    CMainFrame frame(Services(dialog, 0, 31));
    ShowAndWait(frame);
    dialog.Clear();
    bool stopShownAtQuestion = true;
    EViewMode modeAtQuestion = EViewMode::None;
    dialog.onQuestion = [&] {
        stopShownAtQuestion = frame.StopButton()->isVisible();
        modeAtQuestion = frame.View()->DisplayMode();
    };
    dialog.QueueYesNo(true);
    CWugView& view = *frame.View();

    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(view.IsRunning());
    QVERIFY(frame.StopButton()->isVisible());
    QCOMPARE(frame.StopButton()->text(), QStringLiteral("停止排课"));
    QCOMPARE(g_bRunning.load(), 1);
    QVERIFY(WaitForRunEnd(view));

    QCOMPARE(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    QVERIFY(!stopShownAtQuestion);
    QCOMPARE(modeAtQuestion, EViewMode::LiveLog);
    QVERIFY(view.LastRun().complete);
    QVERIFY(view.LastRun().saved);
    QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), engineFile);
    // Every line reached the view, in the order the engine wrote them.
    QCOMPARE(view.LogText(), QString::fromStdString(engineLog));
    QCOMPARE(view.LogLineNumber(), LineCount(view.LogText()));
    int colour = 0;
    std::string text;
    QVERIFY(wug::ParseLogLine(view.CurrentLine().toStdString(), colour, text));
    QCOMPARE(text, std::string("排课结束"));
    QCOMPARE(colour, wug::colour::kRunEnd);
    // The whole log is drawn afterwards.
    QCOMPARE(view.DisplayMode(), EViewMode::Log);
    QVERIFY(!view.LogLayout().Pieces().empty());
    QCOMPARE(view.LogLayout().Pieces().back().text,
             QStringLiteral("             %1 · 排课结束").arg(view.LogLineNumber()));
    QVERIFY(!frame.StopButton()->isVisible());
}

void CViewRunTest::stopButtonEndsTheRunAtItsNextStep()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 2));
    ShowAndWait(frame);
    dialog.Clear();
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(view, 20));
    QVERIFY(view.IsRunning());
    QTest::mouseClick(frame.StopButton(), Qt::LeftButton);
    QCOMPARE(g_bRunning.load(), 0);
    QVERIFY(!frame.StopButton()->isVisible());
    QVERIFY(WaitForRunEnd(view));

    QVERIFY(view.LastRun().stopped);
    QVERIFY(!view.LastRun().complete);
    QVERIFY(!view.LogText().contains(QStringLiteral("正在进行优化")));
    // Still asked, saying the run did not finish, answered No here:
    // nothing is written.
    QVERIFY2(IsUnfinishedSaveQuestion(dialog.YesNoQuestions()),
             dialog.YesNoQuestions().empty() ? "" : dialog.YesNoQuestions().front().c_str());
    QVERIFY(!folder.Exists(QStringLiteral("COURSE.txt")));
    QCOMPARE(view.DisplayMode(), EViewMode::Log);
}

void CViewRunTest::secondRunIsRefusedWhileOneIsGoing()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 2));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(view, 5));
    // The run keeps writing while the test goes on, so the later log can only be required to start
    // with this text, not to equal it.
    const QString before = view.LogText();
    // The commands are off during the run; called all the same, the view
    // refuses them.
    QVERIFY(!frame.Action(wug::cmd::kOptimise)->isEnabled());
    QVERIFY(!frame.Action(wug::cmd::kGenerate)->isEnabled());
    // A disabled action emits nothing when triggered. The direct calls that follow are what reach
    // the view's own refusal.
    frame.Action(wug::cmd::kOptimise)->trigger();
    view.OnOptimise();
    view.OnGenerate();
    QVERIFY(frame.statusBar()->currentMessage().startsWith(QStringLiteral("正在排课")));
    // The first run's log was not emptied and its button stays.
    QVERIFY(view.LogText().startsWith(before));
    QCOMPARE(frame.StopButton()->text(), QStringLiteral("停止排课"));
    QVERIFY(frame.StopButton()->isVisible());
    frame.OnStop();
    QVERIFY(WaitForRunEnd(view));
    // The refused starts must not have left a question of their own behind.
    QCOMPARE(dialog.YesNoQuestions().size(), std::size_t(1));
}

void CViewRunTest::closingDuringRunStopsAndWaits()
{
    CShellFolder folder;
    folder.Generate();
    const QByteArray saved = folder.Read(QStringLiteral("COURSE.txt"));
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 2));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(view, 10));
    // No keeps the run going and the window open.
    dialog.QueueYesNo(false);
    QVERIFY(!frame.close());
    QVERIFY(view.IsRunning());
    QVERIFY(frame.isVisible());
    QCOMPARE(dialog.YesNoQuestions(), std::vector<std::string> {CMainFrame::kCloseDuringRunQuestion});
    QCOMPARE(g_bRunning.load(), 1);
    // Yes stops it: back from closing, the run is over and nothing else
    // was asked.
    dialog.QueueYesNo(true);
    QVERIFY(frame.close());
    QVERIFY(!view.IsRunning());
    QVERIFY(view.LastRun().stopped);
    QCOMPARE(dialog.YesNoQuestions(),
             std::vector<std::string>(2, CMainFrame::kCloseDuringRunQuestion));
    QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), saved);
    QVERIFY(!folder.Exists(QStringLiteral("COURSE_1.txt")));
    QCOMPARE(g_bRunning.load(), 0);
}

void CViewRunTest::stopAtAnyMomentLeavesOldOrCompleteFile_data()
{
    AddMoments();
}

void CViewRunTest::stopAtAnyMomentLeavesOldOrCompleteFile()
{
    QFETCH(int, lines);
    SRunWindow window;
    const auto& [folder, old, dialog, frame] = window;
    window.dialog.QueueYesNo(true); // keep what the run made
    CWugView& view = window.View();
    frame->Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(view, lines));
    frame->OnStop();
    QVERIFY(WaitForRunEnd(view));

    QCOMPARE(g_bRunning.load(), 0);
    if (view.LastRun().complete)
        QCOMPARE(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    else if (view.LastRun().nothingToSave) // stopped before its first lesson
        QVERIFY(dialog.YesNoQuestions().empty());
    else
        QVERIFY(IsUnfinishedSaveQuestion(dialog.YesNoQuestions()));
    const QByteArray now = folder.Read(QStringLiteral("COURSE.txt"));
    if (view.LastRun().saved) {
        QVERIFY2(IsCompleteTimetableFile(now), "a stopped run left a broken COURSE.txt");
        QCOMPARE(folder.Read(QStringLiteral("COURSE_1.txt")), old);
    } else {
        QCOMPARE(now, old);
    }
}

void CViewRunTest::closingAtAnyMomentKeepsTheOldFile_data()
{
    AddMoments();
}

void CViewRunTest::closingAtAnyMomentKeepsTheOldFile()
{
    QFETCH(int, lines);
    SRunWindow window;
    CWugView& view = window.View();
    window.frame->Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(view, lines));
    window.dialog.QueueYesNo(true); // stop the run and close
    QVERIFY(window.frame->close());
    QVERIFY(!view.IsRunning()); // the worker is gone when close returns
    window.frame.reset();
    QCOMPARE(g_bRunning.load(), 0);
    // The run's own question is answered No when the window goes: nothing
    // saved; only the closing was asked.
    QCOMPARE(window.dialog.YesNoQuestions(),
             std::vector<std::string> {CMainFrame::kCloseDuringRunQuestion});
    QCOMPARE(window.folder.Read(QStringLiteral("COURSE.txt")), window.old);
    QVERIFY(!window.folder.Exists(QStringLiteral("COURSE_1.txt")));
}

void CViewRunTest::startsInQuickSuccessionRunOnce()
{
    SRunWindow window;
    const auto& [folder, old, dialog, frame] = window;
    // Two answers for the one question expected: a wrongly started second run would then save as
    // well and give itself away through COURSE_2.txt.
    window.dialog.QueueYesNo(true);
    window.dialog.QueueYesNo(true);
    CWugView& view = window.View();
    // Clicked twice and then the other command before the first line came.
    frame->Action(wug::cmd::kGenerate)->trigger();
    frame->Action(wug::cmd::kGenerate)->trigger();
    frame->Action(wug::cmd::kOptimise)->trigger();
    // Goes past the disabled menu action, so the view has to refuse the start by itself.
    view.OnGenerate();
    QVERIFY(frame->statusBar()->currentMessage().startsWith(QStringLiteral("正在排课")));
    QCOMPARE(frame->StopButton()->text(), QStringLiteral("停止排课"));
    QVERIFY(WaitForRunEnd(view));

    // One run, one question, one save with one backup.
    QCOMPARE(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    QCOMPARE(view.LogText().count(QStringLiteral("排课结束")), 1);
    QCOMPARE(folder.Read(QStringLiteral("COURSE_1.txt")), old);
    QVERIFY(!folder.Exists(QStringLiteral("COURSE_2.txt")));
    QVERIFY(IsCompleteTimetableFile(folder.Read(QStringLiteral("COURSE.txt"))));
}

// Unlike the closing tests, close() is not called: the destructor alone has to end the run.
void CViewRunTest::destroyingWindowDuringRunWaitsForWorker()
{
    CShellFolder folder;
    folder.Generate();
    const QByteArray saved = folder.Read(QStringLiteral("COURSE.txt"));
    CScriptedDialog dialog;
    // Held by pointer so that the test can destroy the window in the middle of the run, while the
    // dialog and the folder live on.
    auto frame = std::make_unique<CMainFrame>(Services(dialog, 2));
    ShowAndWait(*frame);
    frame->Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(*frame->View(), 10));
    // The view is gone after this, so only the dialog and the file can still tell whether the run
    // asked or saved anything.
    frame.reset();
    QVERIFY(dialog.Silent());
    QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), saved);
}

void CViewRunTest::optimisationStartsWithItsHeading()
{
    CShellFolder folder;
    // An optimisation works on an existing timetable, so one is generated first; it is also what
    // the backup is compared with later.
    folder.Generate();
    const QByteArray generated = folder.Read(QStringLiteral("COURSE.txt"));
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 0));
    ShowAndWait(frame);
    dialog.Clear();
    dialog.QueueYesNo(true);
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kOptimise)->trigger();
    // The button names the running command: 停止优化 here, 停止排课 for a generation.
    QCOMPARE(frame.StopButton()->text(), QStringLiteral("停止优化"));
    QVERIFY(frame.StopButton()->isVisible());
    QVERIFY(WaitForRunEnd(view));
    // The heading carries no colour mark and ends in a bare \n, so the first marked line must
    // follow it directly.
    QVERIFY(view.LogText().startsWith(QStringLiteral("优化情况如下:\n<font color=")));
    QCOMPARE(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    // Saved, keeping the old timetable as the first backup.
    QCOMPARE(folder.Read(QStringLiteral("COURSE_1.txt")), generated);
    QVERIFY(folder.Exists(QStringLiteral("COURSE.txt")));
    const auto& pieces = view.LogLayout().Pieces();
    // Checked first because the next lines index pieces 0 and 1: the heading is a piece of its own
    // and the first log line comes after it.
    QVERIFY(pieces.size() >= 2);
    QCOMPARE(pieces[0].text, QStringLiteral("优化情况如下:\n"));
    QCOMPARE(pieces[1].x, 147);
}

// No worker runs here. The test makes the viewer calls itself, in a fixed order, so that it knows
// exactly which line turns the screen.
void CViewRunTest::liveLogTurnsScreenWhenFull()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CWugView view(Services(dialog), dialog);
    // The viewport is the widget less its frame on both sides, so the frame is added back to get
    // exactly 441 pixels, the height for which 21 lines per screen are expected below.
    view.resize(600, 441 + 2 * view.frameWidth());
    ShowAndWait(view);
    QCOMPARE(view.viewport()->height(), 441);

    view.SetMode(100);
    view.ShowProgress(0);
    QCOMPARE(view.LinesPerScreen(), 21);
    // Adds a line and then reports progress, the pair of calls this test makes for each line.
    const auto addLine = [&view](int i) {
        view.AddLogLine(QString::fromStdString(
            wug::FormatLogLine("成功 " + std::to_string(i), wug::colour::kPlaced)));
        view.ShowProgress(1);
    };
    for (int i = 1; i <= 20; ++i)
        addLine(i);
    // The first screen holds only 20 lines: the heading area above them pushes the first line down
    // to y = 65.
    QCOMPARE(view.LogPageCount(), 0);
    QCOMPARE(view.LiveLines().size(), std::size_t(20));
    QCOMPARE(view.LiveLines().front().y, 44 + 21);
    QCOMPARE(view.LiveLines().back().text, QStringLiteral("             20 · 成功 20"));
    QCOMPARE(view.LiveLines().back().colour, QColor(0, 0, 255));
    addLine(21);
    QCOMPARE(view.LogPageCount(), 1);
    QCOMPARE(view.LiveLines().size(), std::size_t(1));
    QCOMPARE(view.LiveLines().front().y, 0);
    for (int i = 22; i <= 42; ++i)
        addLine(i);
    QCOMPARE(view.LogPageCount(), 2);
    QCOMPARE(view.verticalScrollBar()->value(), 441);
    // A line without a colour is counted but not written.
    view.AddLogLine(QStringLiteral("plain\r\n"));
    view.ShowProgress(1);
    QCOMPARE(view.LogLineNumber(), 43);
    QCOMPARE(view.LiveLines().size(), std::size_t(1));
    view.ShowProgress(2);
    // The whole log turns every 20 lines: 43 lines make two screens.
    view.SetMode(1);
    QCOMPARE(view.LogLayout().Turns().size(), std::size_t(2));
}

void CViewRunTest::conflictingCommandsAreOffDuringRun()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 2));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    QSignalSpy running(&view.Runs(), &CRunController::runningChanged);
    const int conflicting[] = {wug::cmd::kGenerate,      wug::cmd::kOptimise,
                               wug::cmd::kAdjust,        wug::cmd::kQueryClass,
                               wug::cmd::kQueryTeacher,  wug::cmd::kClassCounts,
                               wug::cmd::kTeachers,      wug::cmd::kLessonCounts,
                               wug::cmd::kAssignments,   wug::cmd::kSelfStudy,
                               wug::cmd::kSubjectPeriods, wug::cmd::kGender,
                               wug::cmd::kOtherLimits,   wug::cmd::kUndoExchange,
                               wug::cmd::kViewBackups};
    frame.Action(wug::cmd::kGenerate)->trigger();
    QCOMPARE(running.count(), 1);
    QCOMPARE(running[0][0].toBool(), true);
    for (const int id : conflicting)
        QVERIFY2(!frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(frame.Action(wug::cmd::kTimeLimit)->isEnabled());
    QVERIFY(frame.Action(wug::cmd::kStepPause)->isEnabled());
    QVERIFY(WaitForLines(view, 5));
    // A query asked for all the same (a shortcut, a stale menu) leaves the
    // run in sight with its stop button.
    view.OnQueryClass();
    QCOMPARE(view.DisplayMode(), EViewMode::LiveLog);
    QVERIFY(frame.StopButton()->isVisible());
    frame.OnStop();
    QVERIFY(WaitForRunEnd(view));
    QCOMPARE(running.count(), 2);
    QCOMPARE(running[1][0].toBool(), false);
    for (const int id : conflicting)
        if (id != wug::cmd::kUndoExchange)
            QVERIFY(frame.Action(id)->isEnabled());
}

void CViewRunTest::unfinishedRunOffersNoFirst_data()
{
    QTest::addColumn<bool>("optimise");
    QTest::addColumn<bool>("stop");
    QTest::newRow("generation completed") << false << false;
    QTest::newRow("generation stopped") << false << true;
    QTest::newRow("optimisation completed") << true << false;
    QTest::newRow("optimisation stopped") << true << true;
}

void CViewRunTest::unfinishedRunOffersNoFirst()
{
    QFETCH(bool, optimise);
    QFETCH(bool, stop);
    CShellFolder folder;
    folder.Generate();
    COfferingDialog dialog;
    CMainFrame frame(Services(dialog, stop ? 2 : 0));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    frame.Action(optimise ? wug::cmd::kOptimise : wug::cmd::kGenerate)->trigger();
    // A generation stopped before its first lesson has nothing to offer.
    if (stop && !optimise)
        QVERIFY(WaitForLines(view, 3));
    if (stop)
        frame.OnStop();
    QVERIFY(WaitForRunEnd(view));
    QCOMPARE(view.LastRun().stopped, stop);
    QCOMPARE(dialog.yesFirst, std::vector<bool> {!stop});
}

void CViewRunTest::failedSaveOfRunIsSaidInLog()
{
    CShellFolder folder;
    folder.Generate();
    // Every numbered copy of the old timetable is taken.
    for (int n = 1; n <= CCourse::kBackupCount; ++n) {
        QFile copy(folder.PathOf(QStringLiteral("COURSE_%1.txt").arg(n)));
        QVERIFY(copy.open(QIODevice::WriteOnly));
    }
    const QByteArray old = folder.Read(QStringLiteral("COURSE.txt"));
    for (const bool optimise : {false, true}) {
        CScriptedDialog dialog;
        CMainFrame frame(Services(dialog, 0));
        ShowAndWait(frame);
        dialog.Clear();
        dialog.QueueYesNo(true);
        CWugView& view = *frame.View();
        frame.Action(optimise ? wug::cmd::kOptimise : wug::cmd::kGenerate)->trigger();
        QVERIFY(WaitForRunEnd(view));
        QVERIFY(!view.LastRun().saved);
        QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), old);
        const QString log = view.LogText();
        QVERIFY2(log.contains(QStringLiteral(">保存旧文件失败: 已有100个备份文件(COURSE_1.txt至COURSE_100.txt), "
                                             "请先移走一些</font>\r\n")),
                 qPrintable(log.right(200)));
        QCOMPARE(log.count(QStringLiteral(">存盘失败</font>")), 1);
        // And the whole log shows it.
        QVERIFY(view.LogLayout().Pieces().back().text.contains(QStringLiteral("失败")));
    }
}

// The desktop starts a run as wug-cli does: data that check calls a
// problem to fix (the first assignment gives 初一(1) no 政治 lessons) keeps
// both runs from starting, with check's words in the log, no question and
// the timetable as it was.
void CViewRunTest::runThatCheckRefusesDoesNotStart()
{
    CShellFolder folder;
    folder.Generate();
    const QByteArray old = folder.Read(QStringLiteral("COURSE.txt"));
    QByteArray assignments = folder.Read(QStringLiteral("JSRKWH.txt"));
    const qsizetype first = assignments.indexOf("\r\n") + 2;
    const qsizetype end = assignments.indexOf("\r\n", first);
    const qsizetype count = assignments.lastIndexOf('\t', end - 2) + 1;
    assignments.replace(count, end - 1 - count, "0");
    {
        QFile file(folder.PathOf(QStringLiteral("JSRKWH.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(assignments), assignments.size());
    }
    for (const bool optimise : {false, true}) {
        CScriptedDialog dialog;
        CMainFrame frame(Services(dialog, 0));
        ShowAndWait(frame);
        dialog.Clear();
        dialog.QueueYesNo(true);
        CWugView& view = *frame.View();
        frame.Action(optimise ? wug::cmd::kOptimise : wug::cmd::kGenerate)->trigger();
        QVERIFY(WaitForRunEnd(view));
        QVERIFY(view.LastRun().refused);
        QCOMPARE(view.LastRun().refusal, ERunRefusal::Blocking);
        const QString log = view.LogText();
        QVERIFY2(log.contains(QStringLiteral("任课只安排了0节")), qPrintable(log));
        QVERIFY2(log.contains(optimise ? QStringLiteral(">有1个问题必须改正后才能排课, 未优化, 课程表文件保持不变</font>")
                                       : QStringLiteral(">有1个问题必须改正后才能排课,系统终止</font>")),
                 qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("成功 —— ")));
        QVERIFY(dialog.YesNoQuestions().empty());
        QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), old);
        QVERIFY(!folder.Exists(QStringLiteral("COURSE_1.txt")));
    }
}

// The item starts checked because the window was given a pause of 10 ms. Unchecking it gives 0,
// and checking it again must bring back the given 10.
void CViewRunTest::pauseIsAMenuSetting()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 10));
    QAction* pause = frame.Action(wug::cmd::kStepPause);
    QVERIFY(pause->isCheckable());
    QVERIFY(pause->isChecked());
    pause->trigger();
    QCOMPARE(frame.View()->PauseMs(), 0);
    pause->trigger();
    QCOMPARE(frame.View()->PauseMs(), 10);
}

void CViewRunTest::timeLimitIsAMenuSettingOfTheNextRun()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    SShellServices services = Services(dialog, 2);
    services.timeLimitSeconds = 75;
    CMainFrame frame(services);
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    QAction* limit = frame.Action(wug::cmd::kTimeLimit);

    // The dialog offers the value the window was given.
    SLimitDialog seen;
    AnswerLimitDialog(QStringLiteral("300"), true, seen);
    limit->trigger();
    QCOMPARE(seen.title, QStringLiteral("排课时限"));
    QCOMPARE(seen.label, QStringLiteral("补排阶段最多用时(秒, 0 表示不限):"));
    QCOMPARE(seen.value, 75);
    QCOMPARE(seen.minimum, 0);
    QCOMPARE(seen.maximum, 3600);
    QCOMPARE(view.TimeLimitSeconds(), 300);
    // Escape keeps it.
    AnswerLimitDialog(QStringLiteral("9"), false, seen);
    limit->trigger();
    QCOMPARE(seen.value, 300);
    QCOMPARE(view.TimeLimitSeconds(), 300);

    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(view.IsRunning());
    QCOMPARE(view.LastRunOptions().timeLimitSeconds, 300);
    // Set during the run, the limit is for the next one.
    AnswerLimitDialog(QStringLiteral("0"), true, seen);
    limit->trigger();
    QCOMPARE(seen.value, 300);
    QCOMPARE(view.LastRunOptions().timeLimitSeconds, 300);
    frame.OnStop();
    QVERIFY(WaitForRunEnd(view));

    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(view.IsRunning());
    QCOMPARE(view.LastRunOptions().timeLimitSeconds, 0);
    frame.OnStop();
    QVERIFY(WaitForRunEnd(view));
}

// The .moc file below is included because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same file.
QTEST_MAIN(CViewRunTest)
#include "ViewRunTest.moc"
