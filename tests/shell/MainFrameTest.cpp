// The main window: menu, toolbar, status bar, the selectors with the modes
// and arguments they send, the stop button and the layout rule.
#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "Emblem.h"
#include "MainFrm.h"
#include "TransParentButton.h"
#include "wugView.h"

#include "RunFlag.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Techer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace shell_test;

namespace {

// Stands for a separator in both the expected menu and the expected toolbar, so no command in
// those tables may have the id 0.
constexpr int kSeparator = 0;

// One menu of the bar with its entries from top to bottom. The id decides how an entry is
// compared: with kSeparator the text is left empty and is not looked at.
struct SMenu {
    QString title;
    std::vector<std::pair<int, QString>> entries; // id 0: separator
};

// The texts are compared exactly, with the mnemonic's & and the shortcut after the tab. A renamed,
// moved or added visible entry therefore needs the same change here.
std::vector<SMenu> ExpectedMenu()
{
    return {
        {QStringLiteral("生成课程表(&G)"),
         {{wug::cmd::kOpenSchool, QStringLiteral("打开学校(&O)…")},
          {wug::cmd::kNewSchool, QStringLiteral("新建学校(&N)…")},
          {wug::cmd::kOpenExample, QStringLiteral("打开示例学校(&E)…")},
          {kSeparator, {}},
          {wug::cmd::kCheckData, QStringLiteral("检查数据(&C)")},
          {32780, QStringLiteral("生成课程表(&G)")},
          {32815, QStringLiteral("优化课程表(&Y)")},
          {wug::cmd::kViewBackups, QStringLiteral("查看备份(&B)…")},
          {kSeparator, {}},
          {wug::cmd::kStepPause, QStringLiteral("每步暂停10毫秒(&W)")},
          {wug::cmd::kTimeLimit, QStringLiteral("排课时限(&T)…")}}},
        {QStringLiteral("调整课程表(&A)"),
         {{32782, QStringLiteral("调整课程表(&A)")},
          {kSeparator, {}},
          {wug::cmd::kUndoExchange, QStringLiteral("撤销交换(&U)\tCtrl+Z")},
          {wug::cmd::kRedoExchange, QStringLiteral("重做交换(&R)\tCtrl+Y")},
          {kSeparator, {}},
          {wug::cmd::kCoverDesk, QStringLiteral("调代课(&D)…")}}},
        {QStringLiteral("数据维护(&D)"),
         {{32771, QStringLiteral("班数维护(&B)")},
          {32772, QStringLiteral("教师档案(&J)")},
          {32773, QStringLiteral("课时数维护(&K)")},
          {32774, QStringLiteral("教师任课情况维护(&R)")},
          {kSeparator, {}},
          {32775, QStringLiteral("自习课约束(&Z)")},
          {32777, QStringLiteral("科目课次约束(&M)")},
          {32778, QStringLiteral("性别约束(&X)")},
          {32779, QStringLiteral("其他约束(&Q)")},
          {33007, QStringLiteral("教师时间约束(&T)")},
          {33009, QStringLiteral("连堂约束(&L)")},
          {33012, QStringLiteral("教师日课量(&Y)")},
          {33013, QStringLiteral("教师互斥(&H)")},
          {kSeparator, {}},
          {wug::cmd::kImportWorkbook, QStringLiteral("从Excel导入(&I)…")},
          {wug::cmd::kExportSchoolData, QStringLiteral("导出学校数据(&E)…")}}},
        {QStringLiteral("查询打印(&Q)"),
         {{32783, QStringLiteral("查询班级课程表(&C)")},
          {32784, QStringLiteral("查询个人课程表(&T)")},
          {kSeparator, {}},
          {57607, QStringLiteral("打印(&P)...\tCtrl+P")},
          {57609, QStringLiteral("打印预览(&V)")},
          {57606, QStringLiteral("打印设置(&R)...")},
          {wug::cmd::kExportPdf, QStringLiteral("导出PDF(&D)…")},
          {wug::cmd::kExportExcel, QStringLiteral("导出Excel(&E)…")},
          {kSeparator, {}},
          {57665, QStringLiteral("退出(&X)")}}},
        {QStringLiteral("查看(&V)"),
         {{59392, QStringLiteral("工具栏(&T)")},
          {59393, QStringLiteral("状态栏(&S)")},
          {kSeparator, {}},
          {wug::cmd::kFitPage, QStringLiteral("适合窗口(&F)")}}},
        {QStringLiteral("帮助(&H)"),
         {{wug::cmd::kManual, QStringLiteral("使用说明(&M)\tF1")},
          {kSeparator, {}},
          {32817, QStringLiteral("关于 课程表(&A)...")}}},
    };
}

// Noon of the given local day as a time_t. 2026, 3, 5 becomes tm_year 126 and tm_mon 2, because
// std::tm counts years from 1900 and months from 0.
std::time_t LocalTime(int year, int month, int day)
{
    // The braces zero the fields not set below, such as minutes and seconds; mktime would
    // otherwise read indeterminate values.
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // At noon, a clock change of an hour cannot carry the time into a neighbouring day.
    local.tm_hour = 12;
    // A negative value leaves it to mktime to find out whether summer time applies on that day.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so modes, selections and reports from one row do not reach the next. A slot
// ending in _data supplies the rows for the slot of the same name.
class CMainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuHasEveryEntryInOrder();
    void everyMenuAndEntryHasItsOwnLetter();
    void f10OpensTheFirstMenu();
    void promptsAndTooltips_data();
    void promptsAndTooltips();
    void printHasCtrlP();
    void toolbarButtonsInOrder();
    void statusBarShowsReadyDateAndWeekday();
    void dateAndWeekdayFormats_data();
    void dateAndWeekdayFormats();
    void selectorsAreFilledFromTheTables();
    void frameModeShowsSelectors_data();
    void frameModeShowsSelectors();
    void gradeChoiceSendsViewMode_data();
    void gradeChoiceSendsViewMode();
    void gradeChosenWithKeyboardReachesView();
    void classChoiceSendsViewMode_data();
    void classChoiceSendsViewMode();
    void classWithoutBanIsReported();
    void teacherChoiceSendsNumberOfSamePosition_data();
    void teacherChoiceSendsNumberOfSamePosition();
    void stopButtonClearsRunFlagAndHides();
    void layoutFollowsRightEdge_data();
    void layoutFollowsRightEdge();
    void viewMessagesGoToStatusBar();
    void fitPageShowsWholePages_data();
    void fitPageShowsWholePages();

private:
    // The frame is built on services that refer to the dialog, so the dialog has to outlive it.
    // Declared in this order, the members are also destroyed frame first, should cleanup() not
    // have run.
    std::unique_ptr<CShellFolder> m_pFolder;
    std::unique_ptr<CScriptedDialog> m_pDialog;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// The folder is filled before the frame is built, since tests read the frame's lists straight
// away. The window is not shown here: tests that check isVisible() or send keys call ShowAndWait
// first, because a child of a hidden window does not count as visible.
void CMainFrameTest::init()
{
    m_pFolder = std::make_unique<CShellFolder>();
    m_pFolder->Generate();
    m_pDialog = std::make_unique<CScriptedDialog>();
    m_pFrame = std::make_unique<CMainFrame>(Services(*m_pDialog));
}

// Takes down in the reverse order of init(): the frame goes while the dialog and the folder it
// works with still exist.
void CMainFrameTest::cleanup()
{
    m_pFrame.reset();
    m_pDialog.reset();
    m_pFolder.reset();
}

// Walks the menu bar and the expected table side by side. The sizes are compared before any
// indexing, and a failed QCOMPARE leaves the function, so neither list is read past its end.
void CMainFrameTest::menuHasEveryEntryInOrder()
{
    const auto expected = ExpectedMenu();
    const QList<QAction*> menus = m_pFrame->menuBar()->actions();
    QCOMPARE(menus.size(), qsizetype(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        QCOMPARE(menus[m]->text(), expected[m].title);
        // The entries shown: the recent schools are hidden until there are any.
        QList<QAction*> entries = menus[m]->menu()->actions();
        // The list is a copy, so removing hidden actions from it leaves the menu itself untouched.
        entries.removeIf([](const QAction* entry) { return !entry->isVisible(); });
        QCOMPARE(entries.size(), qsizetype(expected[m].entries.size()));
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const auto& [id, text] = expected[m].entries[std::size_t(e)];
            // A separator carries no command, so only its kind is checked and the text and id
            // comparisons are skipped.
            if (id == kSeparator) {
                QVERIFY2(entries[e]->isSeparator(), qPrintable(expected[m].title));
                continue;
            }
            QCOMPARE(entries[e]->text(), text);
            QCOMPARE(entries[e]->data().toInt(), id);
            // The lookup by id has to give the very object in the menu, not an equal one. Other
            // tests rely on this when they trigger Action(id) in place of a menu click.
            QCOMPARE(m_pFrame->Action(id), entries[e]);
        }
    }
}

// Every menu and every entry can be reached by a letter (Alt and the
// menu's letter, then the entry's), no two alike within one menu.
void CMainFrameTest::everyMenuAndEntryHasItsOwnLetter()
{
    // Gives the mnemonic as text, "班数维护(&B)" becoming "Alt+B", or an empty string when the text
    // has no & letter.
    const auto letterOf = [](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        return key.isEmpty() ? QString() : key.toString();
    };
    QStringList titles;
    for (QAction* menu : m_pFrame->menuBar()->actions()) {
        const QString title = letterOf(menu->text());
        QVERIFY2(!title.isEmpty(), qPrintable(menu->text()));
        QVERIFY2(!titles.contains(title), qPrintable(menu->text()));
        titles.push_back(title);
        // Starts empty for each menu, while titles runs across the whole bar. So &E may serve both
        // 打开示例学校 in the first menu and 导出学校数据 in the third, but not two entries of one menu.
        QStringList letters;
        for (QAction* entry : menu->menu()->actions()) {
            // A hidden entry cannot be reached by a letter, so it neither needs one nor takes one
            // from the others.
            if (entry->isSeparator() || !entry->isVisible())
                continue;
            const QString letter = letterOf(entry->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(entry->text()));
            QVERIFY2(!letters.contains(letter), qPrintable(menu->text() + u' ' + entry->text()));
            letters.push_back(letter);
        }
    }
}

// Needs a shown and active window, since the key is meant for the window that has the focus.
void CMainFrameTest::f10OpensTheFirstMenu()
{
    ShowAndWait(*m_pFrame);
    m_pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pFrame.get()));
    // With no menu active beforehand, the active one found after the key press can only come from
    // F10.
    QCOMPARE(m_pFrame->menuBar()->activeAction(), nullptr);
    QTest::keyClick(m_pFrame.get(), Qt::Key_F10);
    // Retried while events are processed, so the menu may become active a little after the key
    // press.
    QTRY_COMPARE(m_pFrame->menuBar()->activeAction(), m_pFrame->menuBar()->actions().front());
    // An open popup holds the keyboard and mouse, so it is closed before the frame is destroyed.
    // The pointer is null when F10 only highlighted the title.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// One row per command: the prompt is the action's status tip, the tooltip its tool tip. Plain
// literals streamed into a row are stored as QString, which is the type the columns and QFETCH
// have to agree on.
void CMainFrameTest::promptsAndTooltips_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("32771") << 32771 << "维护每个班级的数目" << "班数维护";
    QTest::newRow("32772") << 32772 << "维护教师档案" << "教师档案";
    QTest::newRow("32773") << 32773 << "维护每个年级每门课的课时数" << "课时数维护";
    QTest::newRow("32774") << 32774 << "维护教师教课的班级、科目以及课数" << "教师任课情况维护";
    QTest::newRow("32775") << 32775 << "设置可以为自习课的节数" << "自习课约束";
    QTest::newRow("32777") << 32777 << "设置各科目允许排课的范围" << "科目课次约束";
    QTest::newRow("32778") << 32778 << "设置不同的性别允许排课的范围" << "性别约束";
    QTest::newRow("32779") << 32779 << "对资源冲突和年龄进行约束" << "其他约束";
    QTest::newRow("33007") << 33007 << "设置各位教师和各教研组不能排课的节次" << "教师时间约束";
    QTest::newRow("33009") << 33009 << "设置各科目每周的连堂次数和连堂不能跨过的课间" << "连堂约束";
    QTest::newRow("33012") << 33012 << "设置教师每天最多和连续最多上几节课" << "教师日课量";
    QTest::newRow("33013") << 33013 << "设置任何一节都不同时上课的两位教师" << "教师互斥";
    QTest::newRow("32780") << 32780 << "生成课程表" << "生成课程表";
    QTest::newRow("32782") << 32782 << "调整课程表" << "调整课程表";
    QTest::newRow("33070") << 33070 << "登记请假, 为请假教师的课安排代课、调课或自习, 打印通知单和当日一览" << "调代课";
    QTest::newRow("32783") << 32783 << "查询班级课程表" << "查询班级课程表";
    QTest::newRow("32784") << 32784 << "查询个人课程表" << "查询个人课程表";
    QTest::newRow("32815") << 32815 << "优化课程表" << "对课程表进行优化，以适应用户要求";
    QTest::newRow("32817") << 32817 << "显示程序信息，版本号和版权" << "关于";
    QTest::newRow("33060") << 33060 << "在浏览器中打开本程序的使用说明" << "使用说明";
    QTest::newRow("57606") << 57606 << "改变打印机及打印选项" << "打印设置";
    QTest::newRow("57607") << 57607 << "打印活动文档" << "打印";
    QTest::newRow("57609") << 57609 << "显示整页" << "打印预览";
    QTest::newRow("57665") << 57665 << "退出应用程序；提示保存文档" << "退出";
    QTest::newRow("59392") << 59392 << "显示或隐藏工具栏" << "显隐工具栏";
    QTest::newRow("59393") << 59393 << "显示或隐藏状态栏" << "显隐状态栏";
}

void CMainFrameTest::promptsAndTooltips()
{
    QFETCH(int, id);
    QFETCH(QString, prompt);
    QFETCH(QString, tooltip);
    QAction* action = m_pFrame->Action(id);
    // Ends the row here when the id has no action, before the pointer is used.
    QVERIFY(action);
    QCOMPARE(action->statusTip(), prompt);
    QCOMPARE(action->toolTip(), tooltip);
}

// The "\tCtrl+P" in the menu text is only shown to the user; the key works through the action's
// shortcut property, which is what is compared here.
void CMainFrameTest::printHasCtrlP()
{
    QCOMPARE(m_pFrame->Action(57607)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

// Checks the first fifteen actions by position. The toolbar may hold further actions after them,
// hence the >= on the size.
void CMainFrameTest::toolbarButtonsInOrder()
{
    const int expected[] = {wug::cmd::kCheckData, 32780, 32815, kSeparator, 32782, wug::cmd::kCoverDesk,
                            kSeparator, 32783, 32784,
                            kSeparator, 57607, kSeparator, 32817, kSeparator, 57665};
    const QList<QAction*> actions = m_pFrame->ToolBar()->actions();
    QVERIFY(actions.size() >= qsizetype(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (expected[i] == kSeparator)
            QVERIFY(actions[i]->isSeparator());
        else
            QCOMPARE(actions[i]->data().toInt(), expected[i]);
        // Asks for the picture at the size the toolbar draws it. An icon that was not set or did
        // not load gives a null pixmap.
        if (expected[i] != kSeparator)
            QVERIFY(!actions[i]->icon().pixmap(m_pFrame->ToolBar()->iconSize()).isNull());
    }
    QCOMPARE(m_pFrame->ToolBar()->iconSize(), QSize(42, 41));
}

void CMainFrameTest::statusBarShowsReadyDateAndWeekday()
{
    ShowAndWait(*m_pFrame);
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("就绪"));
    // A prompt comes and goes; "就绪" comes back.
    m_pFrame->statusBar()->showMessage(QStringLiteral("生成课程表"));
    // Clearing the message leaves the bar empty for a moment; the frame has to put "就绪" back at
    // once, as no events are processed before the next comparison.
    m_pFrame->statusBar()->clearMessage();
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("就绪"));
    const std::time_t now = std::time(nullptr);
    QCOMPARE(m_pFrame->DatePane()->text(), CMainFrame::DateText(now));
    // Checks the shape apart from DateText, which also supplied the expected text above: month and
    // day need two digits, so "2026年3月5日" would fail.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}年\\d{2}月\\d{2}日$"))
                .match(m_pFrame->DatePane()->text())
                .hasMatch());
    QCOMPARE(m_pFrame->WeekdayPane()->text(), CMainFrame::WeekdayText(now));
    QVERIFY(m_pFrame->Emblem()->IsRunning());
}

// The dates cover zero padding (month 3 gives "03") and both ends of the week: Sunday is 0 in
// std::tm and Saturday 6, with Thursday between them.
void CMainFrameTest::dateAndWeekdayFormats_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("weekday");
    QTest::newRow("Thursday") << 2026 << 3 << 5 << "2026年03月05日" << "星期四";
    QTest::newRow("Sunday") << 2026 << 3 << 8 << "2026年03月08日" << "星期日";
    QTest::newRow("Saturday") << 2025 << 12 << 27 << "2025年12月27日" << "星期六";
}

void CMainFrameTest::dateAndWeekdayFormats()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, date);
    QFETCH(QString, weekday);
    const std::time_t time = LocalTime(year, month, day);
    QCOMPARE(CMainFrame::DateText(time), date);
    QCOMPARE(CMainFrame::WeekdayText(time), weekday);
}

// Position 0 is the whole school and positions 1 to 6 are the grades, so a position in this list
// doubles as the grade number in the tests below. The teachers have to stand in the order of the
// table, because a choice is turned into a teacher by its position.
void CMainFrameTest::selectorsAreFilledFromTheTables()
{
    QComboBox* grades = m_pFrame->GradeList();
    const QStringList expectedGrades {QStringLiteral("全校"), QStringLiteral("初一"),
                                      QStringLiteral("初二"), QStringLiteral("初三"),
                                      QStringLiteral("高一"), QStringLiteral("高二"),
                                      QStringLiteral("高三")};
    QCOMPARE(grades->count(), qsizetype(expectedGrades.size()));
    for (int i = 0; i < grades->count(); ++i)
        QCOMPARE(grades->itemText(i), expectedGrades[i]);
    // Reads the teachers a second time, apart from the frame, to compare names row by row.
    CTecher teachers(*m_pDialog);
    QCOMPARE(m_pFrame->TeacherList()->count(), teachers.GetCount());
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int year = 0;
        QVERIFY(teachers.GetTeacherAt(i, id, name, year, sex));
        QCOMPARE(m_pFrame->TeacherList()->itemText(i), QString::fromStdString(name));
    }
    QCOMPARE(m_pFrame->GradeCaption()->text(), QStringLiteral("年级"));
    QCOMPARE(m_pFrame->ClassCaption()->text(), QStringLiteral("班级"));
    QCOMPARE(m_pFrame->TeacherCaption()->text(), QStringLiteral("教师姓名"));
}

// The columns set and value are the two arguments of OnFrameMode, and frameMode is the mode
// expected afterwards. "end of run" (91, 0) hides everything yet expects mode 3, the mode the test
// was in just before: that message leaves the mode alone, while "stop" (1, 0) resets it to 0.
void CMainFrameTest::frameModeShowsSelectors_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown"); // s stop, g grade, c class, t teacher
    QTest::addColumn<int>("frameMode");
    QTest::addColumn<QString>("stopCaption");
    QTest::newRow("generation") << 1 << 1 << "s" << 1 << "停止排课";
    QTest::newRow("optimisation") << 1 << 33 << "s" << 33 << "停止优化";
    QTest::newRow("stop") << 1 << 0 << "" << 0 << "";
    QTest::newRow("class query") << 2 << 2 << "gc" << 2 << "";
    QTest::newRow("teacher query") << 3 << 3 << "gt" << 3 << "";
    QTest::newRow("adjustment") << 4 << 4 << "gc" << 4 << "";
    QTest::newRow("end of run") << 91 << 0 << "" << 3 << "";
}

void CMainFrameTest::frameModeShowsSelectors()
{
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(int, frameMode);
    QFETCH(QString, stopCaption);
    // Without a shown window every isVisible() below would be false, and the rows that expect
    // nothing shown would pass for the wrong reason.
    ShowAndWait(*m_pFrame);
    // Everything shown before, from another mode, goes first.
    m_pFrame->OnFrameMode(3, 3);
    m_pFrame->OnFrameMode(1, 1);
    // Mode 3 has to be the last one entered before the row's own call, because the "end of run"
    // row expects to find it kept.
    m_pFrame->OnFrameMode(3, 3);
    m_pFrame->OnFrameMode(set, value);
    QCOMPARE(m_pFrame->StopButton()->isVisible(), shown.contains('s'));
    QCOMPARE(m_pFrame->GradeList()->isVisible(), shown.contains('g'));
    QCOMPARE(m_pFrame->GradeCaption()->isVisible(), shown.contains('g'));
    QCOMPARE(m_pFrame->ClassList()->isVisible(), shown.contains('c'));
    QCOMPARE(m_pFrame->ClassCaption()->isVisible(), shown.contains('c'));
    QCOMPARE(m_pFrame->TeacherList()->isVisible(), shown.contains('t'));
    QCOMPARE(m_pFrame->TeacherCaption()->isVisible(), shown.contains('t'));
    QCOMPARE(static_cast<int>(m_pFrame->FrameMode()), frameMode);
    // An empty caption in a row means that the button is hidden, so its text is not compared.
    if (!stopCaption.isEmpty())
        QCOMPARE(m_pFrame->StopButton()->text(), stopCaption);
}

// The mode sent depends on both the frame mode and the position. In a class query the whole school
// gives 21 and a grade 22, in a teacher query 31 and 32, while adjustment sends 40 for either.
void CMainFrameTest::gradeChoiceSendsViewMode_data()
{
    QTest::addColumn<int>("frameMode");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode"); // 0: nothing sent
    QTest::newRow("class query, whole school") << 2 << 0 << 21;
    QTest::newRow("class query, 初一") << 2 << 1 << 22;
    QTest::newRow("class query, 高三") << 2 << 6 << 22;
    QTest::newRow("teacher query, whole school") << 3 << 0 << 31;
    QTest::newRow("teacher query, 高二") << 3 << 5 << 32;
    // In adjustment the page goes until a class is chosen.
    QTest::newRow("adjustment, 高二") << 4 << 5 << 40;
    QTest::newRow("adjustment, whole school") << 4 << 0 << 40;
}

// Follows one choice of a grade all the way: the signal with its argument, the state of the view,
// and the class list refilled for the grade.
void CMainFrameTest::gradeChoiceSendsViewMode()
{
    QFETCH(int, frameMode);
    QFETCH(int, position);
    QFETCH(int, mode);
    int classes = 0;
    const CClass_Num counts(*m_pDialog);
    // Position 0 is the whole school, not a grade in the table. It is not looked up, classes stays
    // 0, and the class list is expected to be empty and disabled.
    if (position > 0)
        QVERIFY(counts.GetClassCount(position, classes));
    m_pFrame->OnFrameMode(frameMode, frameMode);
    // The spy starts after OnFrameMode, so signals sent by the change of mode are not counted.
    QSignalSpy sent(m_pFrame.get(), &CMainFrame::ViewMode);
    m_pFrame->GradeList()->setCurrentIndex(position);
    // The choice is delivered by this call. As exactly one signal is expected, setting the index
    // from code above must not send one as well.
    m_pFrame->OnGradeChosen(position);
    if (mode == 0) {
        QCOMPARE(sent.count(), 0);
    } else {
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent[0][0].toInt(), mode);
        QCOMPARE(static_cast<int>(m_pFrame->View()->DisplayMode()), mode);
        QCOMPARE(m_pFrame->View()->Grade(), position);
        // Adjustment sends grade and class as text, "5,0" for 高二 with no class chosen yet, whereas
        // the query modes send the grade alone as a number.
        if (mode == 40) {
            QCOMPARE(sent[0][1].toString(), QStringLiteral("%1,0").arg(position));
            QCOMPARE(m_pFrame->View()->ClassNo(), 0);
        } else {
            QCOMPARE(sent[0][1].toInt(), position);
        }
    }
    // The class list offers the grade's classes with none chosen.
    QCOMPARE(m_pFrame->ClassList()->currentIndex(), -1);
    QCOMPARE(m_pFrame->SelectedGrade(), position);
    QCOMPARE(m_pFrame->ClassList()->isEnabled(), position != 0);
    QCOMPARE(m_pFrame->ClassList()->count(), classes);
    // Classes count from 1 and list items from 0, so "1班" stands at index 0.
    for (int c = 1; c <= classes; ++c)
        QCOMPARE(m_pFrame->ClassList()->itemText(c - 1), QStringLiteral("%1班").arg(c));
}

// Goes through the combo box's own key handling, where the other grade tests call OnGradeChosen
// directly. It thereby checks that the list is connected to the frame.
void CMainFrameTest::gradeChosenWithKeyboardReachesView()
{
    ShowAndWait(*m_pFrame);
    m_pFrame->Action(32783)->trigger();
    QVERIFY(m_pFrame->GradeList()->isVisible());
    QSignalSpy sent(m_pFrame.get(), &CMainFrame::ViewMode);
    m_pFrame->GradeList()->setFocus();
    // Nothing is chosen yet: the first step down is "全校", the next 初一.
    QCOMPARE(m_pFrame->GradeList()->currentIndex(), -1);
    QTest::keyClick(m_pFrame->GradeList(), Qt::Key_Down);
    QTest::keyClick(m_pFrame->GradeList(), Qt::Key_Down);
    // Each step down counts as a choice of its own: "全校" sends 21, then 初一 sends 22.
    QCOMPARE(sent.count(), 2);
    QCOMPARE(sent[0][0].toInt(), 21);
    QCOMPARE(sent[1][0].toInt(), 22);
    QCOMPARE(m_pFrame->View()->DisplayMode(), EViewMode::GradeClasses);
    int classes = 0;
    QVERIFY(CClass_Num(*m_pDialog).GetClassCount(1, classes));
    // The view has one page for each class of grade 1.
    QCOMPARE(m_pFrame->View()->PageCount(), classes);
}

// Mode 0 marks the row where nothing may be sent: a teacher query has no use for a class.
void CMainFrameTest::classChoiceSendsViewMode_data()
{
    QTest::addColumn<int>("frameMode");
    QTest::addColumn<int>("mode");
    QTest::newRow("class query") << 2 << 23;
    QTest::newRow("adjustment") << 4 << 40;
    QTest::newRow("teacher query") << 3 << 0;
}

void CMainFrameTest::classChoiceSendsViewMode()
{
    QFETCH(int, frameMode);
    QFETCH(int, mode);
    m_pFrame->OnFrameMode(frameMode, frameMode);
    m_pFrame->OnGradeChosen(6);
    QSignalSpy sent(m_pFrame.get(), &CMainFrame::ViewMode);
    // The argument is a position in the list. Position 1 is the item "2班", hence class 2 and the
    // argument "6,2"; grade 6 needs at least two classes for this.
    m_pFrame->OnClassChosen(1);
    // The class is remembered even in a mode that sends nothing, so this is checked before the
    // early return.
    QCOMPARE(m_pFrame->SelectedClass(), 2);
    if (mode == 0) {
        QCOMPARE(sent.count(), 0);
        return;
    }
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent[0][0].toInt(), mode);
    QCOMPARE(sent[0][1].toString(), QStringLiteral("6,2"));
    QCOMPARE(m_pFrame->View()->Grade(), 6);
    QCOMPARE(m_pFrame->View()->ClassNo(), 2);
}

// The class number comes from the item's text, not from its position. "班" has no number before it
// and "甲" has no 班 at all, so both are reported through the dialog and no view mode is sent.
void CMainFrameTest::classWithoutBanIsReported()
{
    m_pFrame->OnFrameMode(2, 2);
    m_pFrame->OnGradeChosen(1);
    // The added items follow the classes of grade 1. Positions 1 and 2 below hit them only while
    // that grade has exactly one class in the generated folder.
    m_pFrame->ClassList()->addItem(QStringLiteral("班"));
    m_pFrame->ClassList()->addItem(QStringLiteral("甲"));
    QSignalSpy sent(m_pFrame.get(), &CMainFrame::ViewMode);
    m_pFrame->OnClassChosen(1);
    m_pFrame->OnClassChosen(2);
    QCOMPARE(sent.count(), 0);
    const std::vector<std::string> expected {"找不到班(班)的编号", "找不到班(甲)的编号"};
    QCOMPARE(m_pDialog->Reports(), expected);
}

// Only a teacher query reacts to a teacher. Position 999 lies past the end of the list and has to
// be ignored without a signal.
void CMainFrameTest::teacherChoiceSendsNumberOfSamePosition_data()
{
    QTest::addColumn<int>("frameMode");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("sends");
    QTest::newRow("teacher query, first") << 3 << 0 << true;
    QTest::newRow("teacher query, fourth") << 3 << 3 << true;
    QTest::newRow("class query") << 2 << 3 << false;
    QTest::newRow("adjustment") << 4 << 3 << false;
    QTest::newRow("no such position") << 3 << 999 << false;
}

void CMainFrameTest::teacherChoiceSendsNumberOfSamePosition()
{
    QFETCH(int, frameMode);
    QFETCH(int, position);
    QFETCH(bool, sends);
    m_pFrame->OnFrameMode(frameMode, frameMode);
    QSignalSpy sent(m_pFrame.get(), &CMainFrame::ViewMode);
    m_pFrame->OnTeacherChosen(position);
    QCOMPARE(sent.count(), sends ? 1 : 0);
    if (!sends)
        return;
    // The expected id is read from the table at the chosen position. A frame whose list and table
    // differed in order would send another teacher's id.
    CTecher teachers(*m_pDialog);
    std::string id, name, sex;
    int year = 0;
    QVERIFY(teachers.GetTeacherAt(position, id, name, year, sex));
    QCOMPARE(sent[0][0].toInt(), 33);
    // The teacher's id is sent as text, not the position in the list.
    QCOMPARE(sent[0][1].toString(), QString::fromStdString(id));
    QCOMPARE(m_pFrame->View()->TeacherId(), QString::fromStdString(id));
    QCOMPARE(m_pFrame->View()->PageCount(), 1);
}

// No run is started: the flag is set by hand, and the click has to clear it, hide the button and
// reset the frame mode, all before mouseClick returns.
void CMainFrameTest::stopButtonClearsRunFlagAndHides()
{
    ShowAndWait(*m_pFrame);
    g_bRunning = 1;
    m_pFrame->OnFrameMode(1, 1);
    QVERIFY(m_pFrame->StopButton()->isVisible());
    QTest::mouseClick(m_pFrame->StopButton(), Qt::LeftButton);
    QCOMPARE(g_bRunning.load(), 0);
    QVERIFY(!m_pFrame->StopButton()->isVisible());
    QCOMPARE(m_pFrame->FrameMode(), CMainFrame::EFrameMode::None);
}

// Two thresholds apply. Above 530 the stop button keeps 110 from the right edge (531 - 110 = 421).
// Above 620 the selectors follow too: the grade list at 200 from the edge (621 - 200 = 421), the
// class list and the teacher caption at 140 (621 - 140 = 481). At or below its threshold a control
// stays at its starting place.
void CMainFrameTest::layoutFollowsRightEdge_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("stop");
    QTest::addColumn<QPoint>("gradeList");
    QTest::addColumn<QPoint>("classList");
    QTest::addColumn<QPoint>("teacherCaption");
    QTest::newRow("530: nothing moves") << 530 << QPoint(650, 3) << QPoint(581, 25)
                                        << QPoint(641, 25) << QPoint(656, 7);
    QTest::newRow("531: the stop button only") << 531 << QPoint(421, 3) << QPoint(581, 25)
                                               << QPoint(641, 25) << QPoint(656, 7);
    QTest::newRow("620: the stop button only") << 620 << QPoint(510, 3) << QPoint(581, 25)
                                               << QPoint(641, 25) << QPoint(656, 7);
    QTest::newRow("621: everything") << 621 << QPoint(511, 3) << QPoint(421, 25)
                                     << QPoint(481, 25) << QPoint(481, 7);
    QTest::newRow("1280") << 1280 << QPoint(1170, 3) << QPoint(1080, 25) << QPoint(1140, 25)
                          << QPoint(1140, 7);
}

void CMainFrameTest::layoutFollowsRightEdge()
{
    QFETCH(int, width);
    QFETCH(QPoint, stop);
    QFETCH(QPoint, gradeList);
    QFETCH(QPoint, classList);
    QFETCH(QPoint, teacherCaption);
    // The width is passed in directly, so the rule is tested without resizing the window or
    // depending on its frame.
    m_pFrame->LayoutControls(width);
    QCOMPARE(m_pFrame->ControlPosition(m_pFrame->StopButton()), stop);
    QCOMPARE(m_pFrame->ControlPosition(m_pFrame->GradeList()), gradeList);
    QCOMPARE(m_pFrame->ControlPosition(m_pFrame->ClassList()), classList);
    // The teacher list shares the class list's place. The two can overlap because no frame mode
    // shows both.
    QCOMPARE(m_pFrame->ControlPosition(m_pFrame->TeacherList()), classList);
    QCOMPARE(m_pFrame->ControlPosition(m_pFrame->TeacherCaption()), teacherCaption);
    // ControlPosition counts from the top of the client area, pos() from the top of the window, so
    // the two differ by ClientTop in height and by nothing in width.
    QCOMPARE(m_pFrame->StopButton()->pos(), stop + QPoint(0, m_pFrame->ClientTop()));
}

void CMainFrameTest::viewMessagesGoToStatusBar()
{
    ShowAndWait(*m_pFrame);
    m_pFrame->Action(32782)->trigger();
    // Emits the view's signal from outside, as if the view had sent it; the text has to reach the
    // status bar before the next line runs.
    emit m_pFrame->View()->StatusText(QStringLiteral("待机"));
    QCOMPARE(m_pFrame->statusBar()->currentMessage(), QStringLiteral("待机"));
}

// The window shapes make different sides limit the page, which is 2970 by 2100 units. In 1280 by
// 600 the height decides and margins remain at the sides; in 640 by 1000 the width decides.
void CMainFrameTest::fitPageShowsWholePages_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("query");
    QTest::newRow("wide and low, every class") << QSize(1280, 600) << 32783;
    QTest::newRow("wide and low, every teacher") << QSize(1280, 600) << 32784;
    QTest::newRow("narrow and high, every class") << QSize(640, 1000) << 32783;
}

// Works in page units, with the pages stacked downwards: page 1 covers y from 0 to 2100 and page 2
// from 2100 to 4200. ViewportPoint turns these into pixels at the current scale and scroll
// position.
void CMainFrameTest::fitPageShowsWholePages()
{
    QFETCH(QSize, window);
    QFETCH(int, query);
    m_pFrame->resize(window);
    ShowAndWait(*m_pFrame);
    CWugView& view = *m_pFrame->View();
    QWidget* viewport = view.viewport();
    m_pFrame->Action(query)->trigger();
    m_pFrame->GradeList()->setCurrentIndex(0);
    m_pFrame->OnGradeChosen(0);
    // Page 2 is scrolled to the top further down, which the scroll bar allows only while enough
    // pages lie below it.
    QVERIFY(view.PageCount() >= 3);
    QScrollBar* bar = view.verticalScrollBar();
    // Page units are rounded to whole pixels, so edges may be one pixel off.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };

    // By default every page is whole in the view; unticked, the pages are
    // as wide as the view.
    QVERIFY(view.FitsPage());
    QVERIFY(m_pFrame->Action(wug::cmd::kFitPage)->isChecked());
    m_pFrame->Action(wug::cmd::kFitPage)->setChecked(false);
    QVERIFY(!view.FitsPage());
    QVERIFY(near(view.ViewportPoint(0, 0).x(), 0));
    QVERIFY(near(view.ViewportPoint(2970, 0).x(), viewport->width()));

    // Ctrl+0: page 1 whole in the view, in its middle.
    m_pFrame->activateWindow();
    // Ctrl+0 is a shortcut of the window and works only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_pFrame.get()));
    QTest::keyClick(m_pFrame.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(view.FitsPage());
    QVERIFY(m_pFrame->Action(wug::cmd::kFitPage)->isChecked());
    const QPoint topLeft = view.ViewportPoint(0, 0);
    const QPoint bottomRight = view.ViewportPoint(2970, 2100);
    // QRect leaves out the coordinate one past its last pixel: a view 640 wide contains x from 0
    // to 639, while a page filling it ends at 640. The rectangle is widened by one to admit that
    // edge.
    QVERIFY(viewport->rect().adjusted(0, 0, 1, 1).contains(topLeft));
    QVERIFY(viewport->rect().adjusted(0, 0, 1, 1).contains(bottomRight));
    QVERIFY(near(topLeft.x(), viewport->width() - bottomRight.x()));
    QVERIFY(near(topLeft.y(), 0));
    // A side of the page touches the view's edges.
    QVERIFY(near(bottomRight.y(), viewport->height()) || near(topLeft.x(), 0));
    // Points on the page go to the view and back.
    const SPoint back = view.PagePoint(view.ViewportPoint(1485, 1800));
    // A pixel covers several page units, about 4.6 when 2970 units fit into 640 pixels. Rounding
    // to the nearest pixel loses up to half of that, so 3 units are allowed.
    QVERIFY(std::abs(back.x - 1485) <= 3 && std::abs(back.y - 1800) <= 3);
    // The page is drawn where it is mapped: ink on the thick bottom line of
    // the grid, none in the margin beside the page.
    viewport->repaint();
    const QImage shown = viewport->grab().toImage();
    // This is the point (1485, 1800) again, halfway across the page. The patch of 7 by 7 pixels
    // around it allows the line to be drawn up to 3 pixels away.
    const QPoint line = view.ViewportPoint(594 + 891, 450 + 1350);
    QVERIFY(InkIn(shown.copy(QRect(line - QPoint(3, 3), QSize(7, 7)))) > 0);
    // With a margin of 4 pixels or less there is no useful strip to look at, as when the width
    // limits the page. The 2 pixels left out keep a rounded page edge from counting as ink.
    if (topLeft.x() > 4)
        QCOMPARE(InkIn(shown.copy(QRect(0, 0, topLeft.x() - 2, viewport->height()))), 0);

    // A page down shows the next page whole.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // In this mode a page step moves by exactly one page, so the top of page 2 comes to the top of
    // the view.
    QVERIFY(near(view.ViewportPoint(0, 2100).y(), 0));
    QVERIFY(viewport->rect().adjusted(0, 0, 1, 1).contains(view.ViewportPoint(2970, 4200)));

    // Off again: as wide as the view, still at the top of page 2.
    m_pFrame->Action(wug::cmd::kFitPage)->trigger();
    QVERIFY(!view.FitsPage());
    QVERIFY(near(view.ViewportPoint(2970, 0).x(), viewport->width()));
    QVERIFY(near(view.ViewportPoint(0, 2100).y(), 0));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below it
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(CMainFrameTest)
#include "MainFrameTest.moc"
