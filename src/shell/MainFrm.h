#pragma once

#include "FrameMode.h"
#include "SchoolRequest.h"
#include "ShellServices.h"
#include "ViewMode.h"
#include "wugDoc.h"

#include "foundation/DamageAnswers.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Techer.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QVariant>

#include <ctime>
#include <functional>
#include <memory>

class CCheckReport;
class CCheckReportDialog;
class CEmblem;
class CMessageDialog;
class CTransParentButton;
class CWugView;
class IUserDialog;
class QAction;
class QComboBox;
class QSettings;
class QLabel;
class QToolBar;
class QUrl;

// The main window: menu, toolbar with the grade, class and teacher
// selectors and the stop button, status bar with the date and the weekday,
// and the view. It passes the user's choices to the view (WM_VIEW_MODE) and
// shows the selectors the view asks for (WM_FRAME_MODE).
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    using EFrameMode = ::EFrameMode;
    using ESelectors = ::ESelectors;

    // Asked when the window is closed while a run goes on; Yes stops the
    // run, waits for it and closes.
    static const char* const kCloseDuringRunQuestion;

    // The longest completion stage "排课时限…" offers, in seconds.
    static constexpr int kMaxTimeLimitSeconds = 3600;

    explicit CMainFrame(const SShellServices& services = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // WM_FRAME_MODE: which selectors or which stop button to show.
    void OnFrameMode(ESelectors set, EFrameMode value);
    // The same by the numbers of the notification (WM_FRAME_MODE).
    void OnFrameMode(int set, int value);
    // While a run goes, what would conflict with it is disabled.
    void OnRunningChanged(bool running);
    // The selections (by position in their lists).
    void OnGradeChosen(int position);
    void OnClassChosen(int position);
    void OnTeacherChosen(int position);
    void OnStop();
    void OnAppAbout();
    // "使用说明" (F1): the manual's first page in the system's browser.
    void OnManual();
    // "排课时限…": asks for the time limit of the next generation runs.
    void OnTimeLimit();
    // Starts the emblem once the window is first shown.
    void OnStartup();
    // The recent schools of the first menu, newest first.
    void SetRecentSchools(const QStringList& folders);
    // "从Excel导入…" and "导出学校数据…".
    void OnImportWorkbook();
    void OnExportSchoolData();
    // "查看备份…": the timetable's numbered backups, and one brought back.
    void OnViewBackups();
    // "检查数据": the report of the school's check (window-modal; a form
    // that stored from it has the school read afresh once it is closed).
    void OnCheckData();
    // "调代课…": the day's covers of absent teachers, from today (modal;
    // it writes only QJDJ.txt and DKJL.txt, which nothing else of the
    // window reads).
    void OnCoverDesk();
    // Import of a given workbook, as "从Excel导入…" after its file dialog:
    // when files were written and the check then finds problems, the
    // report says so before the school is read afresh.
    bool ImportFrom(const QString& path);
    // The report shown, if any.
    CCheckReportDialog* ReportDialog() const;
    // The title of the window of the school in `folder`: its name, then
    // the whole folder.
    static QString SchoolTitle(const QString& folder);

    CWugView* View() const { return m_pView; }
    QAction* Action(int commandId) const { return m_Actions.value(commandId); }
    QComboBox* GradeList() const { return m_pGradeList; }
    QComboBox* ClassList() const { return m_pClassList; }
    QComboBox* TeacherList() const { return m_pTeacherList; }
    QLabel* GradeCaption() const { return m_pGradeCaption; }
    QLabel* ClassCaption() const { return m_pClassCaption; }
    QLabel* TeacherCaption() const { return m_pTeacherCaption; }
    CTransParentButton* StopButton() const { return m_pStopButton; }
    QLabel* DatePane() const { return m_pDatePane; }
    QLabel* WeekdayPane() const { return m_pWeekdayPane; }
    QLabel* NotePane() const { return m_pNotePane; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    CEmblem* Emblem() const { return m_pEmblem; }
    EFrameMode FrameMode() const { return m_eFrameMode; }
    int SelectedGrade() const { return m_nSelectedGrade; }
    int SelectedClass() const { return m_nSelectedClass; }
    // Where the selectors are laid out from: the top of the area below the menu.
    int ClientTop() const;
    // Where a selector or the stop button stands, measured from ClientTop().
    QPoint ControlPosition(QWidget* control) const { return m_Positions.value(control); }
    // The layout rule for a client area `width` pixels wide.
    void LayoutControls(int width);

    // The date "%Y年%m月%d日" and the weekday "星期日" … "星期六" of a time.
    static QString DateText(std::time_t time);
    static QString WeekdayText(std::time_t time);

signals:
    // WM_VIEW_MODE to the view.
    void ViewMode(EViewMode mode, const QVariant& argument);
    // Another school, or this one afresh (`folder` only for Recent).
    void schoolRequested(ESchoolRequest request, const QString& folder);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* AddCommand(QMenu* menu, int commandId, const QString& text);
    void CreateMenu();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateSelectors();
    void HideSelectors();
    void Place(QWidget* widget, int left, int top);
    void OpenForm(int commandId);
    // The bytes of the school's data files, to tell whether a form stored.
    static QByteArray DataFilesSnapshot();
    void UpdateUndoActions();
    void FillClassList(int grade);
    void OnClassShown(int grade, int classNo);
    // No entry of the selectors is chosen until the user picks one.
    void ClearChoices();
    // Shows `report` window-modally; `reopen`: the school is read afresh
    // when it closes, whatever it did.
    void ShowReport(CCheckReportDialog* report, bool reopen);
    // What follows an import that wrote the school's files.
    void AfterImport();

    std::unique_ptr<CMessageDialog> m_pOwnDialog;
    // The selectors' tables and the view's model read some files alike:
    // a damaged one is asked about once as the window is built.
    CDamageAnswers m_OpeningAnswers;
    IUserDialog& m_dialog;
    QSettings* m_pSettings; // none: choices not remembered
    CClass_Num m_ClassNum;
    CTecher m_Techer;
    std::function<bool(const QUrl&)> m_openUrl;
    CWugDoc m_Doc;
    CWugView* m_pView = nullptr;
    QMap<int, QAction*> m_Actions;
    QMap<QWidget*, QPoint> m_Positions;
    QToolBar* m_pToolBar = nullptr;
    CEmblem* m_pEmblem = nullptr;
    QLabel* m_pDatePane = nullptr;
    QLabel* m_pWeekdayPane = nullptr;
    QLabel* m_pNotePane = nullptr;
    QLabel* m_pGradeCaption = nullptr;
    QLabel* m_pClassCaption = nullptr;
    QLabel* m_pTeacherCaption = nullptr;
    QComboBox* m_pGradeList = nullptr;
    QComboBox* m_pClassList = nullptr;
    QComboBox* m_pTeacherList = nullptr;
    CTransParentButton* m_pStopButton = nullptr;
    QPointer<CCheckReportDialog> m_pReport;
    QAction* m_pRecentSeparator = nullptr;
    QList<QAction*> m_RecentActions;
    int m_nSelectedGrade = 0;
    int m_nSelectedClass = 0;
    EFrameMode m_eFrameMode = EFrameMode::None;
    bool m_bStarted = false;
    bool m_bClosing = false;
};
