#pragma once

#include "LogLayout.h"
#include "PageDrawing.h"
#include "ShellServices.h"

#include "engine/RunSettings.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageRect.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class CCourse;
class CRunBridge;
class CRunDialog;
class IClock;
class IDrawSurface;
class IUserDialog;
class QPrintPreviewDialog;
class QPrinter;
class QThread;

// The one view of the window. It shows the progress log of the current or
// last run, or timetable pages (a class, a grade, the school, a teacher, the
// adjustment page), prints them, and carries the commands that start runs,
// queries and the manual adjustment. It owns the timetable model used for
// showing and adjusting; each run builds its own on its worker thread.
class CWugView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // What the view draws (the argument of SetMode and of WM_VIEW_MODE).
    enum EDisplayMode {
        kNothing = 0,
        kLog = 1,
        kClassQuery = 20,
        kTeacherQuery = 30,
        kAdjustPage = 40,
        kLiveLog = 100,
    };
    static constexpr int kRunEnded = 91;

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
    void OnUndoExchange();
    // WM_VIEW_MODE: what to draw for the user's choice; 91 at the end of a run.
    void OnViewMode(int mode, const QVariant& argument);

    // --- the run's side (through the run bridge) ---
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
    bool IsRunning() const { return m_pWorker != nullptr; }
    // Stops the run, if any, and waits for its thread; its questions are
    // answered without being shown. For closing the window.
    void FinishRun();
    const SRunResult& LastRun() const { return m_LastRun; }
    // The settings the current or last run was started with; its viewer,
    // dialog and clock are cleared once it is over.
    const SRunSettings& LastRunSettings() const { return m_LastRunSettings; }

    // --- printing ---
    // Pages of the current drawing on the printer, one per sheet, within the
    // printer's page range. False when nothing can be printed.
    bool PrintPages(QPrinter& printer);
    // The pages of the current drawing as a PDF file.
    bool ExportPdf(const QString& path);
    // The print preview of the current pages, or none (reported) when there
    // is nothing to print. The caller shows and deletes it.
    QPrintPreviewDialog* MakePrintPreview();
    QPrinter& Printer();

    // --- state ---
    int DisplayMode() const { return m_nDisplayMode; }
    int PageCount() const { return m_nPageCount; }
    const QString& LogText() const { return m_LogText; }
    const QString& CurrentLine() const { return m_CurrentLine; }
    int LogLineNumber() const { return m_nLogLineNumber; }
    int LogPageCount() const { return m_nLogPageCount; }
    int LinesPerScreen() const { return m_nLinesPerScreen; }
    // The live lines on the screen now (each "             %d · %s").
    const std::vector<CLogLayout::SPiece>& LiveLines() const { return m_LiveLines; }
    const CLogLayout& LogLayout() const { return m_LogLayout; }
    int Grade() const { return m_nGrade; }
    int ClassNo() const { return m_nClass; }
    const QString& TeacherId() const { return m_TeacherId; }
    SRect Selection() const { return m_Selection; }
    SRect Hover() const { return m_Hover; }
    bool IsDragging() const { return m_bDragging; }
    bool IsDragReady() const { return m_bDragReady; }
    int UndoDepth() const { return static_cast<int>(m_Exchanges.size()); }
    CCourse& Course() { return *m_pCourse; }
    CPageDrawing CurrentDrawing() const;

    // Page units (0.1 mm, y downward from the top of page 1) and viewport
    // pixels; pages are fitted to the width of the view.
    double Scale() const;
    QPoint ViewportPoint(int x, int y) const;
    SPoint PagePoint(const QPoint& viewportPoint) const;

signals:
    // WM_FRAME_MODE to the main window.
    void FrameMode(int set, int value);
    // A text for the message pane of the status bar.
    void StatusText(const QString& text);
    // The thread of a run has ended.
    void RunFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SExchange {
        int grade;
        int classNo;
        int day1, period1, day2, period2;
    };

    void OnInitialUpdate();
    // Asks for the view to be drawn again, as the platform's repaint: the
    // hover highlight and the selected cell are forgotten.
    void Invalidate();
    // A new choice is shown from its first page.
    void ShowFromTop();
    void ReloadTimetable();
    bool StartRun(bool optimise);
    void OnRunFinished();
    void UpdateScrollRange();
    void SetScrollPixels(int height);
    void SetScrollUnits(int height);
    void ScrollToPixel(int y);
    // Refuses (status bar) when a run is going on.
    bool RefuseWhileRunning();
    bool CheckPrintable();
    void PaintLog(QPainter& painter);
    void PaintLiveLog(QPainter& painter);
    void PaintPages(QPainter& painter, const QRect& area);
    void LayoutLog();
    void BeginDrag(const QPoint& at);
    bool Exchange(int grade, int classNo, int d1, int p1, int d2, int p2);

    const SShellServices m_Services;
    IUserDialog& m_dialog;
    std::unique_ptr<IClock> m_pClock;
    std::unique_ptr<CCourse> m_pCourse;
    int m_nPauseMs;
    int m_nTimeLimitSeconds;

    // what is shown
    int m_nDisplayMode = kNothing;
    int m_nGrade = 0;
    int m_nClass = 0;
    QString m_TeacherId;
    int m_nPageCount = 0;
    bool m_bResetOnPaint = false;
    // the scroll size, in pixels or in page units
    int m_nScrollHeight = 0;
    bool m_bScrollInPixels = true;

    // the progress log
    QString m_LogText;
    QString m_CurrentLine;
    int m_nLogX = 0;
    int m_nLogY = 0;
    int m_nLogLineNumber = 0;
    int m_nLinesPerScreen = 0;
    int m_nLinesOnScreen = 0;
    int m_nLineHeight = CLogLayout::kLineHeight;
    int m_nLogPageCount = 0;
    bool m_bLiveHeading = false;
    std::vector<CLogLayout::SPiece> m_LiveLines;
    CLogLayout m_LogLayout;

    // the adjustment
    bool m_bDragReady = false;
    bool m_bDragging = false;
    QImage m_DragImage;
    QPoint m_DragHotSpot;
    QPoint m_DragAt;
    SRect m_Hover = SRect::Empty();
    SRect m_Selection = SRect::NoSelection();
    int m_nSelectedDay = 0;
    int m_nSelectedPeriod = 0;
    int m_nSourceDay = 0;
    int m_nSourcePeriod = 0;
    std::vector<SExchange> m_Exchanges;

    // the run
    QThread* m_pWorker = nullptr;
    CRunBridge* m_pBridge = nullptr;
    std::unique_ptr<CRunDialog> m_pRunDialog;
    std::unique_ptr<IClock> m_pRunClock;
    SRunResult m_LastRun;
    SRunSettings m_LastRunSettings;

    std::unique_ptr<QPrinter> m_pPrinter;
};
