/*
 * Builds the main window around a central CWugView: menus, toolbar, status bar and a row of
 * floating selectors. The menu is made first and files its actions by command id in m_Actions,
 * where the toolbar, the undo texts and the run lock look them up later. The view says through
 * FrameMode which selectors it needs; the user's pick goes back to it through ViewMode, read
 * according to m_eFrameMode. Changes to the school's files through an import or a maintenance form
 * end in schoolRequested, so that the listener opens the school afresh. A run disables the
 * commands that would touch its data, and must be over before the view is destroyed.
 */
#include "MainFrm.h"

#include "SchoolDataTransfer.h"

#include "AboutDlg.h"
#include "CheckReportDialog.h"
#include "CoverDeskForm.h"
#include "AdjustController.h"
#include "BackupsDialog.h"
#include "CommandIds.h"
#include "Emblem.h"
#include "ExcelExport.h"
#include "HelpManual.h"
#include "ExportNames.h"
#include "ShellIcons.h"
#include "TransParentButton.h"
#include "wugView.h"

#include "FormLauncher.h"
#include "MessageDialog.h"
#include "RunController.h"
#include "foundation/DataFolder.h"
#include "foundation/SystemClock.h"
#include "timetable/SchoolFolder.h"


#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using namespace wug::cmd;

// The status-bar prompt and, after the line break, the tooltip of a command.
QString PromptOf(int id)
{
    // AddCommand splits these texts at the first line break, so a text must keep the order prompt,
    // break, tooltip. An id without a case, such as those of the recent schools, gives an empty
    // string.
    switch (id) {
    case kClassCounts: return QStringLiteral("维护每个班级的数目\n班数维护");
    case kTeachers: return QStringLiteral("维护教师档案\n教师档案");
    case kLessonCounts: return QStringLiteral("维护每个年级每门课的课时数\n课时数维护");
    case kAssignments: return QStringLiteral("维护教师教课的班级、科目以及课数\n教师任课情况维护");
    case kSelfStudy: return QStringLiteral("设置可以为自习课的节数\n自习课约束");
    case kSubjectPeriods: return QStringLiteral("设置各科目允许排课的范围\n科目课次约束");
    case kGender: return QStringLiteral("设置不同的性别允许排课的范围\n性别约束");
    case kOtherLimits: return QStringLiteral("对资源冲突和年龄进行约束\n其他约束");
    case kTeacherTimes: return QStringLiteral("设置各位教师和各教研组不能排课的节次\n教师时间约束");
    case kDoubleLessons: return QStringLiteral("设置各科目每周的连堂次数和连堂不能跨过的课间\n连堂约束");
    case kTeacherDayCaps: return QStringLiteral("设置教师每天最多和连续最多上几节课\n教师日课量");
    case kExclusiveTeachers: return QStringLiteral("设置任何一节都不同时上课的两位教师\n教师互斥");
    case kCheckData: return QStringLiteral("检查学校的数据, 列出排课前必须改正的问题和改法\n检查数据");
    case kCoverDesk: return QStringLiteral("登记请假, 为请假教师的课安排代课、调课或自习, 打印通知单和当日一览\n调代课");
    case kGenerate: return QStringLiteral("生成课程表\n生成课程表");
    case kAdjust: return QStringLiteral("调整课程表\n调整课程表");
    case kQueryClass: return QStringLiteral("查询班级课程表\n查询班级课程表");
    case kQueryTeacher: return QStringLiteral("查询个人课程表\n查询个人课程表");
    case kOptimise: return QStringLiteral("优化课程表\n对课程表进行优化，以适应用户要求");
    case kAbout: return QStringLiteral("显示程序信息，版本号和版权\n关于");
    case kManual: return QStringLiteral("在浏览器中打开本程序的使用说明\n使用说明");
    case kPrintSetup: return QStringLiteral("改变打印机及打印选项\n打印设置");
    case kPrint: return QStringLiteral("打印活动文档\n打印");
    case kPrintPreview: return QStringLiteral("显示整页\n打印预览");
    case kExit: return QStringLiteral("退出应用程序；提示保存文档\n退出");
    case kToolBar: return QStringLiteral("显示或隐藏工具栏\n显隐工具栏");
    case kStatusBar: return QStringLiteral("显示或隐藏状态栏\n显隐状态栏");
    case kStepPause: return QStringLiteral("排课和优化的每一步之间停顿10毫秒\n每步暂停");
    case kUndoExchange: return QStringLiteral("撤销本次调整中最后一次交换并存盘\n撤销交换");
    case kRedoExchange: return QStringLiteral("重做刚撤销的交换并存盘\n重做交换");
    case kExportPdf: return QStringLiteral("把当前显示的课程表写成PDF文件\n导出PDF");
    case kExportExcel: return QStringLiteral("把当前显示的课程表写成Excel工作簿, 每个班或教师一张工作表\n导出Excel");
    case kTimeLimit: return QStringLiteral("设置生成课程表时补排阶段最多用的时间\n排课时限");
    case kFitPage: return QStringLiteral("把整页课程表缩放到窗口之内; 再选一次恢复为与窗口同宽\n适合窗口");
    case kOpenSchool: return QStringLiteral("打开另一所学校: 选择存放它的数据文件的文件夹\n打开学校");
    case kNewSchool: return QStringLiteral("建立一所新学校的全部数据文件\n新建学校");
    case kOpenExample: return QStringLiteral("把随程序附带的示例学校复制到您的文件夹中再打开\n打开示例学校");
    case kImportWorkbook: return QStringLiteral("从Excel工作簿或CSV文件读入教师名单、任课表等学校数据\n从Excel导入");
    case kExportSchoolData: return QStringLiteral("把学校的全部数据写成Excel工作簿, 每个数据文件一张工作表\n导出学校数据");
    case kViewBackups: return QStringLiteral("查看课程表的备份, 把以前的课程表恢复回来\n查看备份");
    default: return {};
    }
}

// The commands whose menu entry carries an icon (the menu's icon strip).
constexpr std::array kMenuIcons {kAppAbout, kGenerate,    kAdjust,     kOptimise,      kPrint,
                                 kQueryTeacher, kQueryClass, kPrintPreview, kTeachers,
                                 kLessonCounts, kAssignments, kClassCounts, kExit,
                                 kSubjectPeriods, kSelfStudy, kOtherLimits, kGender,
                                 kPrintSetup,   kUndoExchange, kExportPdf, kViewBackups,
                                 kCheckData,    kCoverDesk};

// Positions of the selectors at creation (left, top), in the client area.
constexpr QPoint kGradeCaptionAt {599, 7};
// These offsets count from below the menu bar, because Place adds ClientTop to the vertical one.
// They hold until LayoutControls moves the controls to suit the window's width.
constexpr QPoint kGradeListAt {581, 25};
constexpr QPoint kClassCaptionAt {656, 7};
constexpr QPoint kClassListAt {641, 25};
// The teacher list shares the spot of the class list. OnFrameMode shows one or the other, after
// hiding both.
constexpr QPoint kTeacherCaptionAt {656, 7};
constexpr QPoint kTeacherListAt {641, 25};
constexpr QPoint kStopButtonAt {650, 3};

// The first entry of the grade list. OnGradeChosen and FillClassList recognise it by comparing the
// entry's text with this constant, so the list must be filled from the same constant.
const QString kWholeSchool = QStringLiteral("全校");
// The settings key of "适合窗口".
const QString kFitPageKey = QStringLiteral("view/fitPage");

} // namespace

// A dialog given in the services is used as it is; only without one does the window create and own
// a CMessageDialog. m_OpeningAnswers is set up over whichever was chosen, and the tables ask
// through m_dialog, which is built on it.
CMainFrame::CMainFrame(const SShellServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_pOwnDialog(services.dialog ? nullptr : std::make_unique<CMessageDialog>(this))
    , m_OpeningAnswers(services.dialog ? *services.dialog : *m_pOwnDialog)
    , m_dialog(m_OpeningAnswers)
    , m_pSettings(services.settings)
    , m_ClassNum(m_dialog)
    , m_Techer(m_dialog)
    , m_openUrl(services.openUrl)
{
    m_Doc.OnNewDocument();
    setWindowTitle(SchoolTitle(QString::fromStdString(CDataFolder::Get())));
    setWindowIcon(CShellIcons::AppIcon());
    // The view comes before the four Create calls, because they connect to its slots and read its
    // pause, its note and its undo stack. The menu in turn comes before the toolbar, which takes
    // its buttons from the actions the menu registered.
    m_pView = new CWugView(services, m_dialog, this);
    setCentralWidget(m_pView);
    CreateMenu();
    CreateToolBar();
    CreateStatusBar();
    CreateSelectors();
    // OnFrameMode has an overload with plain ints and one with the enumerations, so the connection
    // has to name the one it means.
    connect(m_pView, &CWugView::FrameMode, this,
            qOverload<ESelectors, EFrameMode>(&CMainFrame::OnFrameMode));
    connect(&m_pView->Runs(), &CRunController::runningChanged, this,
            &CMainFrame::OnRunningChanged);
    connect(m_pView, &CWugView::ClassShown, this, &CMainFrame::OnClassShown);
    // A run the check refused shows the report of the data it read.
    connect(m_pView, &CWugView::RunFinished, this, [this] {
        // A null report means the run was not refused, and nothing is shown. The false leaves the
        // school as it is unless the user changes data from within the report.
        if (const CCheckReport* refusal = m_pView->Runs().RefusalReport())
            ShowReport(new CCheckReportDialog(m_dialog, *refusal, this), false);
    });
    QUndoStack& exchanges = m_pView->Exchanges();
    connect(&exchanges, &QUndoStack::indexChanged, this, &CMainFrame::UpdateUndoActions);
    connect(&exchanges, &QUndoStack::cleanChanged, this, &CMainFrame::UpdateUndoActions);
    // The signals above come only with a change, so the first state of the two actions has to be
    // set by hand.
    UpdateUndoActions();
    connect(this, &CMainFrame::ViewMode, m_pView, &CWugView::OnViewMode);
    connect(m_pView, &CWugView::StatusText, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    resize(1024, 700);
    // The window is read: what reads a file from now on asks on its own.
    m_OpeningAnswers.Forget();
}

// closeEvent also finishes the run, but a window deleted without being closed does not pass
// through it, so the wait is repeated here.
CMainFrame::~CMainFrame()
{
    // The run must be over before the window's parts go.
    m_pView->FinishRun();
    // The view goes first, while the frame it works with is whole, and
    // without a word to it: its undo stack, as it is cleared on the way
    // out, would otherwise call the frame's undo actions, gone by the time
    // Qt deletes the children.
    disconnect(m_pView, nullptr, this, nullptr);
    disconnect(&m_pView->Exchanges(), nullptr, this, nullptr);
    // Deleting a child by hand takes it off its parent's list, so Qt does not delete the view a
    // second time with the other children.
    delete m_pView;
    m_pView = nullptr;
}

// Creates a menu entry and registers it under its id. Code that later calls m_Actions.value(id)
// gets a null pointer for an id that has not come through here.
QAction* CMainFrame::AddCommand(QMenu* menu, int commandId, const QString& text)
{
    QAction* action = menu->addAction(text);
    const QString prompt = PromptOf(commandId);
    // For kExportPdf the break stands at index 16: the 16 characters before it become the status
    // tip, and the text from index 17, "导出PDF", the tooltip. Without a break indexOf gives -1,
    // left(-1) returns the whole text and the tooltip is set empty.
    const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(newline));
    action->setToolTip(newline < 0 ? QString() : prompt.mid(newline + 1));
    // The icon is set for every command, but the menu shows it only for those in kMenuIcons. The
    // toolbar uses the same action and can therefore show an icon that the menu leaves out.
    action->setIcon(CShellIcons::CommandIcon(commandId));
    action->setIconVisibleInMenu(std::find(kMenuIcons.begin(), kMenuIcons.end(), commandId)
                                 != kMenuIcons.end());
    action->setData(commandId);
    m_Actions.insert(commandId, action);
    return action;
}

void CMainFrame::CreateMenu()
{
    QMenuBar* bar = menuBar();

    QMenu* generate = bar->addMenu(QStringLiteral("生成课程表(&G)"));
    // The frame does not open schools itself; it only emits the request. The folder stays empty
    // for these requests, and only a recent school sends one along.
    const auto request = [this](QAction* action, ESchoolRequest what) {
        connect(action, &QAction::triggered, this, [this, what] { emit schoolRequested(what, {}); });
    };
    QAction* open = AddCommand(generate, kOpenSchool, QStringLiteral("打开学校(&O)…"));
    open->setShortcut(QKeySequence::Open);
    request(open, ESchoolRequest::Open);
    request(AddCommand(generate, kNewSchool, QStringLiteral("新建学校(&N)…")), ESchoolRequest::New);
    request(AddCommand(generate, kOpenExample, QStringLiteral("打开示例学校(&E)…")),
            ESchoolRequest::Example);
    m_pRecentSeparator = generate->addSeparator();
    // The entries are created once, empty and hidden, under consecutive ids starting at
    // kRecentSchool1. SetRecentSchools later fills and shows as many as it needs.
    for (int i = 0; i < kRecentSchoolCount; ++i) {
        QAction* recent = AddCommand(generate, kRecentSchool1 + i, QString());
        recent->setVisible(false);
        // The folder is read from the action at the moment of the click, so SetRecentSchools can
        // change an entry without connecting it again.
        connect(recent, &QAction::triggered, this, [this, recent] {
            emit schoolRequested(ESchoolRequest::Recent, recent->data().toString());
        });
        m_RecentActions.append(recent);
    }
    m_pRecentSeparator->setVisible(false);
    generate->addSeparator();
    connect(AddCommand(generate, kCheckData, QStringLiteral("检查数据(&C)")), &QAction::triggered,
            this, &CMainFrame::OnCheckData);
    connect(AddCommand(generate, kGenerate, QStringLiteral("生成课程表(&G)")), &QAction::triggered,
            m_pView, &CWugView::OnGenerate);
    connect(AddCommand(generate, kOptimise, QStringLiteral("优化课程表(&Y)")), &QAction::triggered,
            m_pView, &CWugView::OnOptimise);
    connect(AddCommand(generate, kViewBackups, QStringLiteral("查看备份(&B)…")), &QAction::triggered,
            this, &CMainFrame::OnViewBackups);
    generate->addSeparator();
    QAction* pause = AddCommand(generate, kStepPause, QStringLiteral("每步暂停10毫秒(&W)"));
    pause->setCheckable(true);
    // The check mark is set before the connection is made. Otherwise a pause of some other length
    // already set in the view would be overwritten with 10 while the menu is built.
    pause->setChecked(m_pView->PauseMs() > 0);
    connect(pause, &QAction::toggled, this,
            [this](bool on) { m_pView->SetPauseMs(on ? 10 : 0); });
    connect(AddCommand(generate, kTimeLimit, QStringLiteral("排课时限(&T)…")), &QAction::triggered,
            this, &CMainFrame::OnTimeLimit);

    QMenu* adjust = bar->addMenu(QStringLiteral("调整课程表(&A)"));
    connect(AddCommand(adjust, kAdjust, QStringLiteral("调整课程表(&A)")), &QAction::triggered,
            m_pView, &CWugView::OnAdjust);
    adjust->addSeparator();
    QAction* undo = AddCommand(adjust, kUndoExchange, QStringLiteral("撤销交换(&U)\tCtrl+Z"));
    undo->setShortcut(QKeySequence::Undo);
    // Undo and redo act on the view's stack directly. UpdateUndoActions follows the stack's
    // signals and keeps both entries in step with it.
    connect(undo, &QAction::triggered, this, [this] { m_pView->Exchanges().undo(); });
    QAction* redo = AddCommand(adjust, kRedoExchange, QStringLiteral("重做交换(&R)\tCtrl+Y"));
    // Ctrl+Y, as the menu says, and the platform's own redo key where that
    // is another (Ctrl+Shift+Z on X11).
    QList<QKeySequence> redoKeys {QKeySequence(Qt::CTRL | Qt::Key_Y)};
    // Ctrl+Y stays first in the list, which makes it the primary shortcut. The contains test keeps
    // it from being entered twice where the platform's own redo keys include it.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    redo->setShortcuts(redoKeys);
    connect(redo, &QAction::triggered, this, [this] { m_pView->Exchanges().redo(); });
    adjust->addSeparator();
    connect(AddCommand(adjust, kCoverDesk, QStringLiteral("调代课(&D)…")), &QAction::triggered,
            this, &CMainFrame::OnCoverDesk);

    QMenu* data = bar->addMenu(QStringLiteral("数据维护(&D)"));
    // Every entry made with this helper goes through OpenForm, which compares the data files
    // before and after. A form connected in another way would miss the reopening after a change.
    const auto form = [this, data](int id, const QString& text) {
        connect(AddCommand(data, id, text), &QAction::triggered, this,
                [this, id] { OpenForm(id); });
    };
    form(kClassCounts, QStringLiteral("班数维护(&B)"));
    form(kTeachers, QStringLiteral("教师档案(&J)"));
    form(kLessonCounts, QStringLiteral("课时数维护(&K)"));
    form(kAssignments, QStringLiteral("教师任课情况维护(&R)"));
    data->addSeparator();
    form(kSelfStudy, QStringLiteral("自习课约束(&Z)"));
    form(kSubjectPeriods, QStringLiteral("科目课次约束(&M)"));
    form(kGender, QStringLiteral("性别约束(&X)"));
    form(kOtherLimits, QStringLiteral("其他约束(&Q)"));
    form(kTeacherTimes, QStringLiteral("教师时间约束(&T)"));
    form(kDoubleLessons, QStringLiteral("连堂约束(&L)"));
    form(kTeacherDayCaps, QStringLiteral("教师日课量(&Y)"));
    form(kExclusiveTeachers, QStringLiteral("教师互斥(&H)"));
    data->addSeparator();
    connect(AddCommand(data, kImportWorkbook, QStringLiteral("从Excel导入(&I)…")), &QAction::triggered,
            this, &CMainFrame::OnImportWorkbook);
    connect(AddCommand(data, kExportSchoolData, QStringLiteral("导出学校数据(&E)…")),
            &QAction::triggered, this, &CMainFrame::OnExportSchoolData);

    QMenu* query = bar->addMenu(QStringLiteral("查询打印(&Q)"));
    connect(AddCommand(query, kQueryClass, QStringLiteral("查询班级课程表(&C)")),
            &QAction::triggered, m_pView, &CWugView::OnQueryClass);
    connect(AddCommand(query, kQueryTeacher, QStringLiteral("查询个人课程表(&T)")),
            &QAction::triggered, m_pView, &CWugView::OnQueryTeacher);
    query->addSeparator();
    QAction* print = AddCommand(query, kPrint, QStringLiteral("打印(&P)...\tCtrl+P"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, m_pView, &CWugView::OnFilePrint);
    connect(AddCommand(query, kPrintPreview, QStringLiteral("打印预览(&V)")),
            &QAction::triggered, m_pView, &CWugView::OnFilePrintPreview);
    connect(AddCommand(query, kPrintSetup, QStringLiteral("打印设置(&R)...")),
            &QAction::triggered, m_pView, &CWugView::OnFilePrintSetup);
    connect(AddCommand(query, kExportPdf, QStringLiteral("导出PDF(&D)…")), &QAction::triggered,
            m_pView, &CWugView::OnExportPdf);
    connect(AddCommand(query, kExportExcel, QStringLiteral("导出Excel(&E)…")), &QAction::triggered,
            this, [this] { CExcelExport::Run(*m_pView, m_dialog, this); });
    query->addSeparator();
    connect(AddCommand(query, kExit, QStringLiteral("退出(&X)")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* view = bar->addMenu(QStringLiteral("查看(&V)"));
    // The toolbar does not exist yet, so this action is connected to it in CreateToolBar. The
    // status bar entry can be connected at once, because statusBar() creates the bar when it is
    // first asked for.
    QAction* toolBar = AddCommand(view, kToolBar, QStringLiteral("工具栏(&T)"));
    toolBar->setCheckable(true);
    toolBar->setChecked(true);
    QAction* statusBarAction = AddCommand(view, kStatusBar, QStringLiteral("状态栏(&S)"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    view->addSeparator();
    QAction* fitPage = AddCommand(view, kFitPage, QStringLiteral("适合窗口(&F)"));
    fitPage->setCheckable(true);
    // Whole pages by default (a class's seven periods in view); the
    // clerk's choice is remembered.
    const bool fit = !m_pSettings || m_pSettings->value(kFitPageKey, true).toBool();
    // The choice is applied to the view and the check mark before toggled is connected, so
    // starting up does not write the setting back. Without a settings object whole pages are the
    // starting state and a change is not stored.
    m_pView->SetFitPage(fit);
    fitPage->setChecked(fit);
    fitPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(fitPage, &QAction::toggled, this, [this](bool on) {
        m_pView->SetFitPage(on);
        if (m_pSettings)
            m_pSettings->setValue(kFitPageKey, on);
    });

    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    QAction* manual = AddCommand(help, kManual, QStringLiteral("使用说明(&M)\tF1"));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(manual, &QAction::triggered, this, &CMainFrame::OnManual);
    help->addSeparator();
    connect(AddCommand(help, kAbout, QStringLiteral("关于 课程表(&A)...")), &QAction::triggered,
            this, &CMainFrame::OnAppAbout);

    // F10 opens the first menu, as Alt and the menus' letters do theirs.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [bar] {
        // An empty menu bar has no first action, and front() may not be called on an empty list.
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().front());
    });
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("工具栏"), this);
    m_pToolBar->setObjectName(QStringLiteral("toolbar"));
    m_pToolBar->setIconSize(CShellIcons::ToolbarSize());
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pToolBar->setMovable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // A 0 stands for a separator. The other ids must have been registered by CreateMenu; the
    // button and the menu entry are then the same QAction, so disabling the command greys both.
    const int buttons[] = {kCheckData, kGenerate, kOptimise, 0, kAdjust, kCoverDesk, 0, kQueryClass, kQueryTeacher, 0,
                           kPrint,    0,         kAbout, 0, kExit};
    for (const int id : buttons) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(m_Actions.value(id));
    }
    m_pToolBar->addSeparator();
    // The emblem stands still until the window is first shown: OnStartup starts it, and closeEvent
    // stops it.
    m_pEmblem = new CEmblem(m_pToolBar);
    m_pToolBar->addWidget(m_pEmblem);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);

    QAction* toggle = m_Actions.value(kToolBar);
    // The link runs both ways, so the check mark also follows when the bar is hidden by other
    // means, such as the main window's context menu. It does not go round in circles, because
    // setChecked emits toggled only when the state changes.
    connect(toggle, &QAction::toggled, m_pToolBar, &QWidget::setVisible);
    connect(m_pToolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    m_pDatePane = new QLabel(bar);
    m_pDatePane->setMinimumWidth(82);
    m_pWeekdayPane = new QLabel(bar);
    m_pWeekdayPane->setMinimumWidth(35);
    // Said as long as the timetable lacks lessons.
    m_pNotePane = new QLabel(m_pView->IncompleteNote(), bar);
    m_pNotePane->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    // The view already exists, so its present note is read once here; the NoteChanged connection
    // below takes care of later ones. An empty note hides the pane altogether.
    m_pNotePane->setVisible(!m_pView->IncompleteNote().isEmpty());
    connect(m_pView, &CWugView::NoteChanged, m_pNotePane, [this](const QString& note) {
        m_pNotePane->setText(note);
        m_pNotePane->setVisible(!note.isEmpty());
    });
    // Permanent widgets stand at the right of the bar and are not covered by passing messages, so
    // the note and the date stay readable while a command's prompt is shown.
    bar->addPermanentWidget(m_pNotePane);
    bar->addPermanentWidget(m_pDatePane);
    bar->addPermanentWidget(m_pWeekdayPane);
    const std::time_t now = std::time(nullptr);
    m_pDatePane->setText(DateText(now));
    m_pWeekdayPane->setText(WeekdayText(now));
    // The message pane says "就绪" whenever nothing else is to be said.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        // An empty text means the last message was cleared, for instance when the mouse leaves a
        // menu entry. Showing the new message raises this signal again, but with a text that is
        // not empty, so the test ends the repetition.
        if (text.isEmpty())
            bar->showMessage(QStringLiteral("就绪"));
    });
    bar->showMessage(QStringLiteral("就绪"));
}

QString CMainFrame::DateText(std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    // The result takes 17 bytes in UTF-8 for a four-digit year: eight digits and three characters
    // of three bytes each. 1 March 2024 gives "2024年03月01日", with month and day padded to two
    // digits.
    char text[64] = {};
    std::strftime(text, sizeof text, "%Y年%m月%d日", &local);
    return QString::fromUtf8(text);
}

QString CMainFrame::WeekdayText(std::time_t time)
{
    static const char* const kDays[] = {"星期日", "星期一", "星期二", "星期三",
                                        "星期四", "星期五", "星期六"};
    std::tm local {};
    localtime_r(&time, &local);
    // tm_wday counts from 0 for Sunday, so the table has to start with 星期日; Wednesday is 3 and
    // gives 星期三.
    return QString::fromUtf8(kDays[local.tm_wday]);
}

// Creates the selectors as direct children of the frame, outside any layout, so that they float
// over the view. Their positions are therefore kept by Place, LayoutControls and showEvent.
void CMainFrame::CreateSelectors()
{
    auto caption = [this](const QString& text, int width) {
        auto* label = new QLabel(text, this);
        label->resize(width, 17);
        return label;
    };
    auto list = [this](int width) {
        auto* combo = new QComboBox(this);
        combo->setEditable(false);
        combo->resize(width, combo->sizeHint().height());
        combo->setMaxVisibleItems(10);
        return combo;
    };
    m_pGradeCaption = caption(QStringLiteral("年级"), 56);
    m_pGradeList = list(59);
    m_pClassCaption = caption(QStringLiteral("班级"), 56);
    m_pClassList = list(59);
    m_pTeacherCaption = caption(QStringLiteral("教师姓名"), 80);
    m_pTeacherList = list(80);
    m_pGradeList->setObjectName(QStringLiteral("grade%1").arg(kGradeList));
    m_pClassList->setObjectName(QStringLiteral("class%1").arg(kClassList));
    m_pTeacherList->setObjectName(QStringLiteral("teacher%1").arg(kTeacherList));

    // This entry takes index 0, so the first grade read, i = 0, lands at index 1. OnGradeChosen
    // passes the index on as the grade's number, so the order of the entries matters.
    m_pGradeList->addItem(kWholeSchool);
    for (int i = 0; i < m_ClassNum.GetCount(); ++i) {
        int grade = 0;
        int count = 0;
        std::string name;
        std::string liberal;
        if (m_ClassNum.GetGradeAt(i, grade, name, count, liberal))
            m_pGradeList->addItem(QString::fromStdString(name));
    }
    // The teachers are entered in the order of the table, because OnTeacherChosen hands the list
    // position straight back to GetTeacherAt. Sorting the list would make a pick bring up another
    // teacher.
    if (m_Techer.IsValid())
        for (int i = 0; i < m_Techer.GetCount(); ++i) {
            std::string id;
            std::string name;
            std::string sex;
            int year = 0;
            if (m_Techer.GetTeacherAt(i, id, name, year, sex))
                m_pTeacherList->addItem(QString::fromStdString(name));
        }

    m_pStopButton = new CTransParentButton(this);
    m_pStopButton->setObjectName(QStringLiteral("stop%1").arg(kStopButton));
    m_pStopButton->SetIcons(CShellIcons::StopIcon(false), CShellIcons::StopIcon(true));
    m_pStopButton->SetCaptionOverIcon(true);
    m_pStopButton->setText(QStringLiteral("停止排课"));
    m_pStopButton->resize(100, 46);

    Place(m_pGradeCaption, kGradeCaptionAt.x(), kGradeCaptionAt.y());
    Place(m_pGradeList, kGradeListAt.x(), kGradeListAt.y());
    Place(m_pClassCaption, kClassCaptionAt.x(), kClassCaptionAt.y());
    Place(m_pClassList, kClassListAt.x(), kClassListAt.y());
    Place(m_pTeacherCaption, kTeacherCaptionAt.x(), kTeacherCaptionAt.y());
    Place(m_pTeacherList, kTeacherListAt.x(), kTeacherListAt.y());
    Place(m_pStopButton, kStopButtonAt.x(), kStopButtonAt.y());
    // Nothing shows until the view asks for a set of selectors through FrameMode.
    HideSelectors();
    ClearChoices();

    // activated comes only from the user's own pick, not from setCurrentIndex. ClearChoices and
    // OnClassShown can therefore change the lists without sending the view a ViewMode.
    connect(m_pGradeList, &QComboBox::activated, this, &CMainFrame::OnGradeChosen);
    connect(m_pClassList, &QComboBox::activated, this, &CMainFrame::OnClassChosen);
    connect(m_pTeacherList, &QComboBox::activated, this, &CMainFrame::OnTeacherChosen);
    connect(m_pStopButton, &QAbstractButton::clicked, this, &CMainFrame::OnStop);
}

// Gives the height the menu bar takes at the top, 0 when it is hidden. The size hint is used
// because it is available before the window has been laid out.
int CMainFrame::ClientTop() const
{
    const QMenuBar* bar = menuBar();
    return bar->isHidden() ? 0 : bar->sizeHint().height();
}

void CMainFrame::Place(QWidget* widget, int left, int top)
{
    // The position is stored without the menu bar's height, so showEvent can place the widget
    // again once that height is known. With a bar 22 high, the stop button at (650, 3) is stored
    // as such but moved to (650, 25).
    m_Positions.insert(widget, QPoint(left, top));
    widget->move(left, top + ClientTop());
    // The view fills the area the selectors lie on; raising them keeps them on top of it.
    widget->raise();
}

// Keeps the controls near the right edge. At width 1024 the stop button goes to 914, the grade
// list to 824 and the class or teacher list to 884, one pixel clear of the grade list's 59. At 600
// only the stop button moves, to 490, since 500 is not above 520. At 530 or less everything stays
// where it was.
void CMainFrame::LayoutControls(int width)
{
    if (width - 10 <= 520)
        return;
    Place(m_pStopButton, width - 110, 3);
    if (width - 100 > 520) {
        Place(m_pGradeList, width - 200, 25);
        Place(m_pGradeCaption, width - 200, 7);
        Place(m_pClassList, width - 140, 25);
        Place(m_pTeacherList, width - 140, 25);
        Place(m_pClassCaption, width - 140, 7);
        Place(m_pTeacherCaption, width - 140, 7);
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // LayoutControls uses the selectors without testing for null, so CreateSelectors must have run
    // before a resize event can arrive. The constructor calls resize after it for that reason.
    LayoutControls(width());
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The menu bar has its height now: put the controls in place again.
    for (auto it = m_Positions.cbegin(); it != m_Positions.cend(); ++it)
        Place(it.key(), it.value().x(), it.value().y());
    // A show event comes again whenever the window is hidden and shown, but the startup work is to
    // be done once.
    if (!m_bStarted) {
        m_bStarted = true;
        OnStartup();
    }
}

void CMainFrame::OnStartup()
{
    m_pEmblem->Start();
}

void CMainFrame::HideSelectors()
{
    for (QWidget* widget : {static_cast<QWidget*>(m_pStopButton),
                            static_cast<QWidget*>(m_pGradeList), static_cast<QWidget*>(m_pClassList),
                            static_cast<QWidget*>(m_pTeacherList),
                            static_cast<QWidget*>(m_pGradeCaption),
                            static_cast<QWidget*>(m_pClassCaption),
                            static_cast<QWidget*>(m_pTeacherCaption)})
        widget->hide();
}

// Takes the same request as plain numbers. A set that matches none of the enumeration's cases only
// hides the selectors.
void CMainFrame::OnFrameMode(int set, int value)
{
    OnFrameMode(static_cast<ESelectors>(set), static_cast<EFrameMode>(value));
}

// Each call starts from all selectors hidden and shows just the ones its set needs, so sets do not
// add up. The mode remembered here decides later what a pick in the lists means. An unknown set
// leaves the mode unchanged.
void CMainFrame::OnFrameMode(ESelectors set, EFrameMode value)
{
    HideSelectors();
    switch (set) {
    case ESelectors::Run:
        // Any other value, such as the None sent by OnStop, leaves the stop button hidden but is
        // still remembered as the mode.
        if (value == EFrameMode::Generating || value == EFrameMode::Optimising) {
            m_pStopButton->setText(value == EFrameMode::Generating ? QStringLiteral("停止排课")
                                                                   : QStringLiteral("停止优化"));
            m_pStopButton->show();
        }
        m_eFrameMode = value;
        break;
    case ESelectors::ClassQuery:
    case ESelectors::Adjust:
        // Choices left from an earlier query would name a class whose page is not the one asked
        // for. The query and the adjustment show the same lists and differ only in the mode.
        ClearChoices();
        m_pGradeList->show();
        m_pClassList->show();
        m_pGradeCaption->show();
        m_pClassCaption->show();
        m_eFrameMode = value;
        break;
    case ESelectors::TeacherQuery:
        ClearChoices();
        m_pGradeList->show();
        m_pTeacherList->show();
        m_pGradeCaption->show();
        m_pTeacherCaption->show();
        m_eFrameMode = value;
        break;
    default:
        break;
    }
}

void CMainFrame::OnGradeChosen(int position)
{
    const QString text = m_pGradeList->itemText(position);
    const bool wholeSchool = text == kWholeSchool;
    // The class list is refilled whatever the mode, but the view is told only in the three modes
    // below. For queries it gets the list position. While adjusting it gets a pair with class 0
    // for "none picked", so position 2 is sent as "2,0".
    FillClassList(position);
    m_nSelectedGrade = position;
    if (m_eFrameMode == EFrameMode::ClassQuery)
        emit ViewMode(wholeSchool ? EViewMode::AllClasses : EViewMode::GradeClasses, position);
    else if (m_eFrameMode == EFrameMode::TeacherQuery)
        emit ViewMode(wholeSchool ? EViewMode::AllTeachers : EViewMode::GradeTeachers, position);
    else if (m_eFrameMode == EFrameMode::Adjusting)
        // The page of a class of another grade goes until a class is picked.
        emit ViewMode(EViewMode::Adjust, QStringLiteral("%1,0").arg(position));
}

void CMainFrame::FillClassList(int grade)
{
    // The whole school has no single class to pick, so the list is disabled for it. For a grade
    // the entries run from 1班 upwards, which puts class n at index n - 1; if the class count
    // cannot be read, the list stays empty.
    m_pClassList->setEnabled(m_pGradeList->itemText(grade) != kWholeSchool);
    m_pClassList->clear();
    int count = 0;
    if (m_ClassNum.GetClassCount(grade, count))
        for (int c = 1; c <= count; ++c)
            m_pClassList->addItem(QStringLiteral("%1班").arg(c));
    // The class is the user's to pick.
    m_pClassList->setCurrentIndex(-1);
}

void CMainFrame::OnClassShown(int grade, int classNo)
{
    // The view went to another class by itself (to undo an exchange there):
    // the selectors say which.
    m_pGradeList->setCurrentIndex(grade);
    FillClassList(grade);
    // The list must be filled for the grade first, since filling it clears the selection. Class 3
    // stands at index 2.
    m_pClassList->setCurrentIndex(classNo - 1);
    // Both numbers are stored as if the user had picked them, so that a later pick in the class
    // list is joined with the grade now on show.
    m_nSelectedGrade = grade;
    m_nSelectedClass = classNo;
}

void CMainFrame::OnClassChosen(int position)
{
    const QString text = m_pClassList->itemText(position);
    const qsizetype at = text.indexOf(QStringLiteral("班"));
    // Catches an entry without 班 (-1) as well as one with no number in front of it (0).
    if (at < 1) {
        m_dialog.Report("找不到班(" + text.toStdString() + ")的编号");
        return;
    }
    // For "12班" the character is found at 2, and the two characters before it give 12. With grade
    // 2 selected, the choice sent is "2,12". The grade comes from the last pick or from
    // OnClassShown.
    m_nSelectedClass = std::atoi(text.left(at).toUtf8().constData());
    const QString choice = QStringLiteral("%1,%2").arg(m_nSelectedGrade).arg(m_nSelectedClass);
    if (m_eFrameMode == EFrameMode::ClassQuery)
        emit ViewMode(EViewMode::Class, choice);
    else if (m_eFrameMode == EFrameMode::Adjusting)
        emit ViewMode(EViewMode::Adjust, choice);
}

void CMainFrame::OnTeacherChosen(int position)
{
    std::string id;
    std::string name;
    std::string sex;
    int year = 0;
    // The list position serves as the index in the teacher table. The view is sent the id, not the
    // name, so two teachers of the same name remain distinct. In other modes, or if the read
    // fails, nothing is sent.
    if (m_Techer.GetTeacherAt(position, id, name, year, sex)
        && m_eFrameMode == EFrameMode::TeacherQuery)
        emit ViewMode(EViewMode::Teacher, QString::fromStdString(id));
}

void CMainFrame::OnStop()
{
    m_pView->Runs().Stop();
    // Resets the mode and hides the stop button at once, without waiting for the run to report its
    // end.
    OnFrameMode(ESelectors::Run, EFrameMode::None);
}

void CMainFrame::OnTimeLimit()
{
    // A run going on keeps the limit it was started with; the new one is
    // for the next run.
    QInputDialog input(this);
    input.setWindowTitle(QStringLiteral("排课时限"));
    input.setLabelText(QStringLiteral("补排阶段最多用时(秒, 0 表示不限):"));
    input.setInputMode(QInputDialog::IntInput);
    // The range keeps the entered number within 0 and the maximum, so the value needs no further
    // test. Cancelling leaves the view's limit untouched.
    input.setIntRange(0, kMaxTimeLimitSeconds);
    input.setIntValue(m_pView->TimeLimitSeconds());
    input.setOkButtonText(QStringLiteral("确定"));
    input.setCancelButtonText(QStringLiteral("取消"));
    if (input.exec() == QDialog::Accepted)
        m_pView->SetTimeLimitSeconds(input.intValue());
}

QString CMainFrame::SchoolTitle(const QString& folder)
{
    // Cleaning drops a trailing slash and redundant parts, so that the same folder written in two
    // ways gives the same title.
    const QString clean = QDir::cleanPath(folder);
    // Both values are put in by a single arg call. Two calls in a row would also replace a "%2"
    // that happened to stand in the school's name.
    return QStringLiteral("%1 (%2) - wug")
        .arg(wug::exportnames::SchoolName(clean), QDir::toNativeSeparators(clean));
}

void CMainFrame::SetRecentSchools(const QStringList& folders)
{
    // The number of entries is fixed: folders beyond it are left out, and entries without a folder
    // are hidden.
    for (int i = 0; i < m_RecentActions.size(); ++i) {
        QAction* action = m_RecentActions[i];
        const bool shown = i < folders.size();
        action->setVisible(shown);
        if (!shown)
            continue;
        // The ampersand makes the number the entry's key, so the first folder reads "1" followed
        // by its path and opens with 1 while the menu is down.
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(folders[i])));
        // This replaces the command id that AddCommand stored in the action. The click handler
        // expects a folder here.
        action->setData(folders[i]);
    }
    m_pRecentSeparator->setVisible(!folders.isEmpty());
}

void CMainFrame::OnImportWorkbook()
{
    if (CSchoolDataTransfer::Import(m_dialog, this))
        AfterImport();
}

// Imports a file whose path is already known, without asking for it. True means that the file was
// read in, not that the data passed the check that follows.
bool CMainFrame::ImportFrom(const QString& path)
{
    if (!CSchoolDataTransfer::ImportFile(m_dialog, path.toStdString(), this))
        return false;
    AfterImport();
    return true;
}

void CMainFrame::AfterImport()
{
    // The files imported are checked at once: what a run would refuse is
    // said now, with the forms to mend it, not at the end of a long run.
    auto* report = new CCheckReportDialog(m_dialog, this);
    // Both conditions are needed: no problems listed, and a status that says the check came out
    // sound. The dialog is then not shown, so it does not get the delete-on-close treatment of
    // ShowReport and is deleted by hand.
    if (report->Report().ProblemCount() == 0 && report->Report().Status() == CCheckReport::EStatus::Sound) {
        delete report;
        emit schoolRequested(ESchoolRequest::Reopen, {});
        return;
    }
    // The import has already changed the files, so the school is reopened when the report closes,
    // even if the user mends nothing in it.
    ShowReport(report, true);
}

CCheckReportDialog* CMainFrame::ReportDialog() const
{
    return m_pReport.data();
}

void CMainFrame::OnCheckData()
{
    // The menu entry is also disabled during a run; this test covers a call that does not come
    // through it.
    if (m_pView->IsRunning()) {
        statusBar()->showMessage(QStringLiteral("正在排课，请等它结束或按停止按钮后再检查数据"));
        return;
    }
    ShowReport(new CCheckReportDialog(m_dialog, this), false);
}

void CMainFrame::OnCoverDesk()
{
    const QDate today = QDate::currentDate();
    CCoverDeskForm form(m_dialog, SSchoolDate {today.year(), today.month(), today.day()}, this);
    form.exec();
}

// Takes over the dialog, which deletes itself when closed. open() returns at once, so whatever
// depends on the user's work in the report belongs in the finished handler, not after the call.
void CMainFrame::ShowReport(CCheckReportDialog* report, bool reopen)
{
    // Only one report is open at a time. Closing the earlier one also runs its own finished
    // handler, which may ask for the school to be reopened.
    if (m_pReport)
        m_pReport->close();
    m_pReport = report;
    report->setAttribute(Qt::WA_DeleteOnClose);
    // The report can still be asked here for its changes, because finished is emitted before the
    // dialog is deleted.
    connect(report, &QDialog::finished, this, [this, report, reopen] {
        // The window's tables are read afresh (the selectors, the rules
        // the pages show), as after a form.
        if (reopen || report->DataChanged())
            emit schoolRequested(ESchoolRequest::Reopen, {});
    });
    report->open();
}

void CMainFrame::OnExportSchoolData()
{
    CSchoolDataTransfer::Export(m_dialog, this);
}

void CMainFrame::OpenForm(int commandId)
{
    // What a form stored is read afresh by every table of the window, as
    // when the school is opened: the selectors, the rules the pages show.
    const QByteArray before = DataFilesSnapshot();
    // The comparison that follows relies on this call returning only after the form has been
    // closed. Cancelling, or storing the same contents again, leaves the snapshots equal and the
    // window as it is.
    OpenMaintenanceForm(commandId, this);
    if (DataFilesSnapshot() != before)
        emit schoolRequested(ESchoolRequest::Reopen, {});
}

// Joins the contents of all the data files into one array, so that comparing two snapshots shows
// whether any of them changed. The contents are compared, not the times, so a file rewritten
// unchanged does not count.
QByteArray CMainFrame::DataFilesSnapshot()
{
    QByteArray snapshot;
    // The optional files are added as well, so a form that writes the first data into one of them
    // is noticed. Taking begin and end from two calls requires DataFiles to return the same
    // container each time.
    std::vector<std::string> names(CSchoolFolder::DataFiles().begin(), CSchoolFolder::DataFiles().end());
    for (const char* optional : CSchoolFolder::OptionalFiles())
        names.emplace_back(optional);
    for (const std::string& name : names) {
        QFile file(QString::fromStdString(CDataFolder::PathOf(name)));
        // Name and contents are each closed with a zero byte, so contents that move from one file
        // to the next do not look the same. A file that cannot be opened counts like an empty one.
        snapshot += QByteArray::fromStdString(name) + '\0';
        if (file.open(QIODevice::ReadOnly))
            snapshot += file.readAll();
        snapshot += '\0';
    }
    return snapshot;
}

void CMainFrame::OnViewBackups()
{
    if (m_pView->IsRunning()) {
        statusBar()->showMessage(QStringLiteral("正在排课，请等它结束或按停止按钮后再查看备份"));
        return;
    }
    // The clock is declared before the dialog that is given it, and so is destroyed after it.
    CSystemClock clock;
    // The running state is passed as a function, so the dialog can ask for it at the moment it
    // matters and not just know the state at opening.
    CBackupsDialog backups(m_dialog, clock, [this] { return m_pView->IsRunning(); }, this);
    // The timetable brought back is the one shown from now on.
    connect(&backups, &CBackupsDialog::restored, m_pView, &CWugView::OnTimetableReplaced);
    backups.exec();
}

void CMainFrame::OnManual()
{
    CHelpManual().Open(m_dialog, m_openUrl);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

const char* const CMainFrame::kCloseDuringRunQuestion = "正在排课, 是否停止排课并退出?";

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Once closing has begun, a further close event is accepted without asking or stopping
    // anything again. Refusing the question leaves the flag unset, so the next attempt asks
    // afresh.
    if (!m_bClosing) {
        // A run going on is not thrown away without a word: No (offered
        // first) keeps it running and the window open.
        if (m_pView->IsRunning() && !m_dialog.AskYesNoDefaultNo(kCloseDuringRunQuestion)) {
            event->ignore();
            return;
        }
        m_bClosing = true;
        m_pEmblem->Stop();
        m_pView->Runs().Stop();
        QThread::msleep(10);
        // A run still going is stopped and waited for before the view goes.
        m_pView->FinishRun();
    }
    event->accept();
}

// Called when the stack moves or its clean state changes, and when a run starts or ends. Each call
// works out both entries from scratch, so the order of those events does not matter.
void CMainFrame::UpdateUndoActions()
{
    const QUndoStack& exchanges = m_pView->Exchanges();
    const bool running = m_pView->IsRunning();
    QAction* undo = m_Actions.value(kUndoExchange);
    QAction* redo = m_Actions.value(kRedoExchange);
    // "撤销交换 初一(1) 星期一第二节↔星期三第三节"
    undo->setEnabled(!running && exchanges.canUndo());
    // The text is set whole each time, with its menu key and shortcut, since setText replaces
    // everything. It names the next exchange even while a run keeps the entry disabled.
    undo->setText(exchanges.canUndo()
                      ? QStringLiteral("撤销") + exchanges.undoText() + QStringLiteral("(&U)\tCtrl+Z")
                      : QStringLiteral("撤销交换(&U)\tCtrl+Z"));
    redo->setEnabled(!running && exchanges.canRedo());
    redo->setText(exchanges.canRedo()
                      ? QStringLiteral("重做") + exchanges.redoText() + QStringLiteral("(&R)\tCtrl+Y")
                      : QStringLiteral("重做交换(&R)\tCtrl+Y"));
}

void CMainFrame::OnRunningChanged(bool running)
{
    // The run saves the timetable and the forms its data: nothing that
    // reads or writes them starts meanwhile. The stop button and the live
    // log stay.
    for (const int id : {kCheckData, kGenerate, kOptimise, kViewBackups, kAdjust, kQueryClass, kQueryTeacher,
                         kOpenSchool, kNewSchool, kOpenExample, kImportWorkbook})
        m_Actions.value(id)->setEnabled(!running);
    for (QAction* recent : m_RecentActions)
        recent->setEnabled(!running);
    // The forms are reached through kAllForms, so a new form added there is locked too, but only
    // if its command also has a menu entry.
    for (const EForm form : kAllForms)
        m_Actions.value(CommandOf(form))->setEnabled(!running);
    // Undo and redo are not simply switched back on after a run: they also depend on whether the
    // stack has anything to undo or redo.
    UpdateUndoActions();
}

// Index -1 leaves a list showing no choice. The class list is emptied as well, because its entries
// belong to a grade; no class can be picked until a grade fills it again.
void CMainFrame::ClearChoices()
{
    m_pGradeList->setCurrentIndex(-1);
    m_pClassList->clear();
    m_pTeacherList->setCurrentIndex(-1);
}
