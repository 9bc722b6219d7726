#pragma once

#include "FrameMode.h"
#include "LogPane.h"
#include "PageDrawing.h"
#include "ShellServices.h"
#include "ViewMode.h"

#include "engine/RunSettings.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageRect.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QVariant>

#include <memory>

class CAdjustController;
class CCourse;
class CPagesView;
class CPrintHelper;
class CRunController;
class IClock;
class IUserDialog;
class QPrintPreviewDialog;
class QPrinter;
class QUndoStack;

// The one view of the window. It shows the progress log of the current or
// last run (its log pane), or timetable pages (its pages view: a class, a
// grade, the school, a teacher, the adjustment page), and carries the
// commands that start runs (through its run controller), queries and the
// manual adjustment (its adjustment controller); its print helper prints
// and exports what it shows. It owns the timetable model used for showing
// and adjusting; each run builds its own on its worker thread.
class CWugView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CWugView(const SShellServices& services, IUserDialog& dialog, QWidget* parent = nullptr);
    ~CWugView() override;

    // --- commands ---
    void OnGenerate();
    void OnOptimise();
    void OnQueryClass();
    void OnQueryTeacher();
    void OnAdjust();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void OnExportPdf();
    // The file "导出PDF…" offers for what is shown.
    QString SuggestedPdfPath() const;
    // WM_VIEW_MODE: what to draw for the user's choice.
    void OnViewMode(EViewMode mode, const QVariant& argument);
    // WM_VIEW_MODE 91: a run has ended.
    void OnRunEnded();
    // COURSE.txt was replaced from outside the view (a backup brought
    // back): read again and shown.
    void OnTimetableReplaced();

    // --- the run's side (through the run controller) ---
    void SetMode(int mode);
    void ShowProgress(int stage);
    void AddLogLine(const QString& line);

    // The pause between the steps of the next run.
    void SetPauseMs(int ms) { m_nPauseMs = ms; }
    int PauseMs() const { return m_nPauseMs; }
    // The time the completion stage of the next generation run may take,
    // in seconds (0: no limit).
    void SetTimeLimitSeconds(int seconds) { m_nTimeLimitSeconds = seconds; }
    int TimeLimitSeconds() const { return m_nTimeLimitSeconds; }
    CRunController& Runs() const { return *m_pRuns; }
    bool IsRunning() const;
    // Stops the run, if any, and waits for its thread; its questions are
    // answered without being shown. For closing the window.
    void FinishRun();
    const SRunResult& LastRun() const;
    // The options the current or last run was started with.
    const SRunOptions& LastRunOptions() const;

    // --- printing ---
    bool PrintPages(QPrinter& printer);
    bool ExportPdf(const QString& path);
    QPrintPreviewDialog* MakePrintPreview();
    QPrinter& Printer();
    // The pages printing takes now: the log's when the log is shown, the
    // timetable pages when they are; none otherwise.
    int PrintablePageCount() const;

    // --- state ---
    EViewMode DisplayMode() const;
    int PageCount() const;
    const CLogPane& Log() const { return m_Log; }
    const QString& LogText() const { return m_Log.Text(); }
    const QString& CurrentLine() const { return m_Log.CurrentLine(); }
    int LogLineNumber() const { return m_Log.LineNumber(); }
    int LogPageCount() const { return m_Log.PageCount(); }
    int LinesPerScreen() const { return m_Log.LinesPerScreen(); }
    // The live lines on the screen now (each "             %d · %s").
    const std::vector<CLogLayout::SPiece>& LiveLines() const { return m_Log.LiveLines(); }
    const CLogLayout& LogLayout() const { return m_Log.Layout(); }
    int Grade() const;
    int ClassNo() const;
    const QString& TeacherId() const;
    SRect Selection() const;
    SRect Hover() const;
    bool IsDragging() const;
    bool IsDragReady() const;
    int UndoDepth() const;
    QUndoStack& Exchanges();
    CCourse& Course() { return *m_pCourse; }
    CPageDrawing CurrentDrawing() const;
    CPagesView& Pages() { return *m_pPages; }
    // "课程表不完整: 还有N节课未排" while the timetable shown lacks lessons;
    // how to start while it holds none.
    const QString& IncompleteNote() const { return m_Note; }
    // Counts the timetable's lessons against the assignments again.
    void UpdateNote();
    CAdjustController& Adjustment() { return *m_pAdjust; }
    // The selected text of the log to the clipboard (Ctrl+C).
    void CopyLogSelection();

    // "适合窗口": every page whole in the view (on), or the pages as wide as
    // the view (off, the default); the page at the top stays in view.
    void SetFitPage(bool fit);
    bool FitsPage() const;

    // Page units (0.1 mm, y downward from the top of page 1) and viewport
    // pixels; pages are fitted to the width of the view, and the adjustment
    // page, and every page under "适合窗口", to its height too.
    double Scale() const;
    QPoint ViewportPoint(int x, int y) const;
    SPoint PagePoint(const QPoint& viewportPoint) const;

signals:
    // WM_FRAME_MODE to the main window.
    void FrameMode(ESelectors set, EFrameMode value);
    // A text for the message pane of the status bar.
    void StatusText(const QString& text);
    // The thread of a run has ended.
    void RunFinished();
    // The view went by itself to the adjustment page of this class.
    void ClassShown(int grade, int classNo);
    // The timetable shown holds every lesson (an empty note) or not.
    void NoteChanged(const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Asks for the view to be drawn again, as the platform's repaint: the
    // hover highlight and the selected cell are forgotten.
    void Invalidate();
    // A new choice is shown from its first page.
    void ShowFromTop();
    void ReloadTimetable();
    // False when the run did not start (the school's lock was refused).
    bool StartRun(bool optimise);
    void OnRunFinished(const SRunResult& result);
    void UpdateScrollRange();
    void SetScrollPixels(int height);
    void SetScrollUnits();
    void Apply(const CLogPane::SScroll& scroll);
    // Refuses (status bar) when a run is going on.
    bool RefuseWhileRunning();
    void LayoutLog();
    // The log is shown, live or whole: its text may be selected.
    bool ShowsLog() const;
    // The y of a point of the view in the log's layout shown.
    int LogY(const QPoint& at) const;
    void ShowClassOf(int grade, int classNo);

    const SShellServices m_Services;
    IUserDialog& m_dialog;
    std::unique_ptr<IClock> m_pClock;
    std::unique_ptr<CCourse> m_pCourse;
    int m_nPauseMs;
    int m_nTimeLimitSeconds;

    bool m_bResetOnPaint = false;
    // the scroll size in pixels, or the pages' height
    int m_nScrollHeight = 0;
    bool m_bScrollInPixels = true;

    CLogPane m_Log;
    QString m_Note;
    std::unique_ptr<CPagesView> m_pPages;
    std::unique_ptr<CAdjustController> m_pAdjust;
    std::unique_ptr<CPrintHelper> m_pPrint;
    std::unique_ptr<CRunController> m_pRuns;
};
