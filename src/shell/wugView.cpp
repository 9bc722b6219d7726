/*
 * Shows the log of a run, the timetable pages or the adjustment of a class in one scrolling area,
 * and hands input, printing and runs to helper objects. m_pPages holds the mode and what was
 * chosen, m_pCourse the timetable that the pages, the note and the printing read. A command
 * typically sets the mode, reloads the timetable and calls Invalidate, which measures the content
 * again and asks for a paint. A run reports through signals that fill m_Log and switch the mode,
 * and a saved result is loaded back at its end. The scroll height is kept in pixels for logs and
 * in page units for pages.
 */
#include "wugView.h"

#include "QuietDialog.h"
#include "schooldata/Techer_Course.h"
#include "timetable/LessonTally.h"

#include "AdjustController.h"
#include "PagesView.h"
#include "PrintHelper.h"
#include "RunController.h"

#include "foundation/LogLine.h"
#include "RunFlag.h"
#include "foundation/SystemClock.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The height of one page in page units. Multiplied by Scale() it gives the pixels a page takes on
// the screen.
constexpr int H = CCourse::kPageHeight;

} // namespace

CWugView::CWugView(const SShellServices& services, IUserDialog& dialog, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_Services(services)
    , m_dialog(dialog)
    , m_pClock(std::make_unique<CSystemClock>())
    , m_pCourse(std::make_unique<CCourse>(dialog, *m_pClock))
    , m_nPauseMs(services.pauseMs)
    , m_nTimeLimitSeconds(services.timeLimitSeconds)
    , m_pPages(std::make_unique<CPagesView>(*this, *m_pCourse))
    , m_pAdjust(std::make_unique<CAdjustController>(*this, *m_pPages, dialog))
    , m_pPrint(std::make_unique<CPrintHelper>(*this, dialog,
                                              [this] {
                                                  // Built anew at each call, so count, title and note
                                                  // describe what the view shows at that moment. The
                                                  // log and the timetable pages need different drawing
                                                  // functions, hence the two branches.
                                                  CPrintHelper::SPages pages;
                                                  pages.count = PrintablePageCount();
                                                  if (DisplayMode() == EViewMode::Log) {
                                                      pages.title = QStringLiteral("排课记录");
                                                      pages.draw = [this](IDrawSurface& surface) {
                                                          m_Log.DrawPrinted(surface);
                                                      };
                                                  } else {
                                                      pages.title = QString::fromStdString(
                                                          CurrentDrawing().Title(*m_pCourse));
                                                      pages.note = m_Note.toStdString();
                                                      // The drawing and the count are captured by value,
                                                      // so these pages stay the same if the view changes
                                                      // before they are drawn. The lambda is mutable
                                                      // because Draw is called on its own copy.
                                                      pages.draw = [this, drawing = CurrentDrawing(),
                                                                    count = pages.count](
                                                                       IDrawSurface& surface) mutable {
                                                          drawing.Draw(*m_pCourse, surface, count);
                                                      };
                                                      // Only a drawing with the teacher list gets a second
                                                      // version ordered by number. It is drawn from a
                                                      // fresh copy, so the order on the screen is
                                                      // untouched.
                                                      if (CurrentDrawing().ShowsTeacherList())
                                                          pages.drawByNumber = [this, count = pages.count] {
                                                              CPageDrawing drawing = CurrentDrawing();
                                                              drawing.SetTeacherOrder(
                                                                  CCourse::ETeacherOrder::ByNumber);
                                                              return CSheetPainter::Draw(
                                                                  [this, drawing, count](
                                                                      IDrawSurface& surface) mutable {
                                                                      drawing.Draw(*m_pCourse, surface,
                                                                                   count);
                                                                  });
                                                          };
                                                  }
                                                  return pages;
                                              }))
    , m_pRuns(std::make_unique<CRunController>(dialog, services.runClock, g_bRunning))
{
    // A bar that is always there keeps the width of the viewport the same whether or not the
    // content needs scrolling. The log is laid out to that width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Without tracking, moves would arrive only while a button is held, and neither the hover nor
    // the cursor over the log could follow the pointer.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(CLogLayout::kLineHeight);

    connect(m_pRuns.get(), &CRunController::modeSet, this, &CWugView::SetMode);
    connect(m_pRuns.get(), &CRunController::progressShown, this, &CWugView::ShowProgress);
    connect(m_pRuns.get(), &CRunController::lineAdded, this, &CWugView::AddLogLine);
    connect(m_pRuns.get(), &CRunController::runEnded, this, &CWugView::OnRunEnded);
    connect(m_pRuns.get(), &CRunController::finished, this, &CWugView::OnRunFinished);
    connect(m_pAdjust.get(), &CAdjustController::StatusText, this, &CWugView::StatusText);
    connect(m_pAdjust.get(), &CAdjustController::Changed, this, &CWugView::Invalidate);
    // A lesson taken out or put back changes what the timetable lacks.
    connect(m_pAdjust.get(), &CAdjustController::Changed, this, &CWugView::UpdateNote);
    connect(m_pAdjust.get(), &CAdjustController::ShowClass, this, &CWugView::ShowClassOf);
    connect(m_pPrint.get(), &CPrintHelper::StatusText, this, &CWugView::StatusText);

    // The first update: nothing hovered or selected, a scroll size of
    // 10000 pixels.
    SetScrollPixels(10000);
    UpdateNote();
}

CWugView::~CWugView()
{
    // The run is finished while the view is still whole, because its signals lead to slots that
    // use the log, the pages and the scroll bar.
    FinishRun();
}

// --- commands ---

bool CWugView::RefuseWhileRunning()
{
    // Callers ask this before they touch anything: on true the mode, the log and the timetable
    // must stay as the run left them.
    if (!IsRunning())
        return false;
    emit StatusText(QStringLiteral("正在排课，请等它结束或按停止按钮后再开始"));
    return true;
}

void CWugView::OnGenerate()
{
    if (RefuseWhileRunning())
        return;
    m_Log.Begin({});
    m_pPages->SetMode(EViewMode::Log);
    // The frame is told only when the run really started. If it did not, the view still stays in
    // the log mode set above.
    if (StartRun(false))
        emit FrameMode(ESelectors::Run, EFrameMode::Generating);
}

void CWugView::OnOptimise()
{
    if (RefuseWhileRunning())
        return;
    m_Log.Begin(QStringLiteral("优化情况如下:\n"));
    m_pPages->SetMode(EViewMode::Log);
    if (StartRun(true))
        emit FrameMode(ESelectors::Run, EFrameMode::Optimising);
}

void CWugView::ReloadTimetable()
{
    // The timetable is emptied and read again. Nothing is repainted or deselected here; the
    // callers do that according to their mode.
    m_pCourse->DeleteAll();
    m_pCourse->Load();
    // What was exchanged before belongs to the timetable just replaced,
    // and so do the lessons waiting in the holding area.
    m_pAdjust->Exchanges().clear();
    m_pAdjust->ForgetHeld();
    // Comes last because the note is counted from the lessons just loaded.
    UpdateNote();
}

void CWugView::UpdateNote()
{
    // Counted against the assignments as they are now, without a word of
    // their file: the forms and the runs speak of it.
    CQuietDialog quiet;
    // The assignments are read anew at every call and dropped at the end. If they are not valid
    // the note is left empty, which also takes away an earlier one.
    const CTecher_Course assignments(quiet, *m_pClock);
    QString note;
    if (assignments.IsValid()) {
        const SLessonTally tally = SLessonTally::Of(*m_pCourse, assignments);
        // A school not timetabled yet is told how to start.
        note = tally.placed == 0 && tally.assigned > 0
            ? QStringLiteral("还没有课程表: 请选\"生成课程表\"排课")
            : QString::fromStdString(tally.IncompleteNote());
    }
    // This runs after every change of the adjustment, so listeners hear of it only when the text
    // really differs.
    if (note == m_Note)
        return;
    m_Note = note;
    emit NoteChanged(m_Note);
}

void CWugView::OnQueryClass()
{
    if (RefuseWhileRunning())
        return;
    // The mode is set before Invalidate, which measures the pages of the current mode; ShowFromTop
    // then starts the new range at its beginning.
    m_pPages->SetMode(EViewMode::ClassQuery);
    ReloadTimetable();
    m_pPages->SetSelection(SRect::NoSelection());
    Invalidate();
    ShowFromTop();
    emit FrameMode(ESelectors::ClassQuery, EFrameMode::ClassQuery);
}

void CWugView::OnQueryTeacher()
{
    if (RefuseWhileRunning())
        return;
    m_pPages->SetMode(EViewMode::TeacherQuery);
    ReloadTimetable();
    m_pPages->SetSelection(SRect::NoSelection());
    Invalidate();
    ShowFromTop();
    emit FrameMode(ESelectors::TeacherQuery, EFrameMode::TeacherQuery);
}

void CWugView::OnAdjust()
{
    if (RefuseWhileRunning())
        return;
    m_pPages->SetMode(EViewMode::Adjust);
    ReloadTimetable();
    // Nothing is shown until a class is chosen.
    m_pPages->ChooseClass(0, 0);
    Invalidate();
    emit FrameMode(ESelectors::Adjust, EFrameMode::Adjusting);
    emit StatusText(CAdjustController::Hint());
}

// What the argument holds depends on the mode: a grade number, the text "grade,class" or a
// teacher's id. Unlike the query commands, this does not reload the timetable, so the exchanges
// made so far can still be undone.
void CWugView::OnViewMode(EViewMode mode, const QVariant& argument)
{
    switch (mode) {
    case EViewMode::Log:
        m_pPages->SetMode(mode);
        break;
    case EViewMode::AllClasses:
    case EViewMode::GradeClasses:
    case EViewMode::AllTeachers:
    case EViewMode::GradeTeachers:
        m_pPages->SetMode(mode);
        m_pPages->ChooseGrade(argument.toInt());
        m_pPages->SetSelection(SRect::NoSelection());
        Invalidate();
        ShowFromTop();
        break;
    case EViewMode::Class:
    case EViewMode::Adjust: {
        m_pPages->SetMode(mode);
        const QString text = argument.toString();
        // For "3,12" the comma is at 1, which gives grade 3 and class 12. With no comma, or one at
        // the very start, the mode changes but the class chosen before is kept.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 1) {
            m_pPages->ChooseClass(std::atoi(text.left(comma).toUtf8().constData()),
                                  std::atoi(text.mid(comma + 1).toUtf8().constData()));
            m_pPages->SetSelection(SRect::NoSelection());
            Invalidate();
            ShowFromTop();
        }
        break;
    }
    case EViewMode::Teacher:
        m_pPages->SetMode(mode);
        m_pPages->ChooseTeacher(argument.toString());
        m_pPages->SetSelection(SRect::NoSelection());
        Invalidate();
        ShowFromTop();
        break;
    default:
        break;
    }
}

void CWugView::OnTimetableReplaced()
{
    // The mode and the class or teacher chosen are kept, so the same view shows the new timetable.
    ReloadTimetable();
    m_pPages->SetSelection(SRect::NoSelection());
    Invalidate();
}

void CWugView::OnRunEnded()
{
    emit FrameMode(ESelectors::RunEnded, EFrameMode::None);
}

void CWugView::ShowClassOf(int grade, int classNo)
{
    // The class goes through the same text form as a choice from outside, so both take one path.
    // ClassShown then tells listeners of a choice that began inside the view.
    OnViewMode(EViewMode::Adjust, QStringLiteral("%1,%2").arg(grade).arg(classNo));
    emit ClassShown(grade, classNo);
}

// --- runs ---

bool CWugView::IsRunning() const
{
    return m_pRuns->IsRunning();
}

const SRunResult& CWugView::LastRun() const
{
    return m_pRuns->LastResult();
}

const SRunOptions& CWugView::LastRunOptions() const
{
    return m_pRuns->LastOptions();
}

bool CWugView::StartRun(bool optimise)
{
    return m_pRuns->Start(optimise ? CRunController::EKind::Optimise
                                   : CRunController::EKind::Generate,
                          m_nPauseMs, m_nTimeLimitSeconds);
}

void CWugView::OnRunFinished(const SRunResult& result)
{
    // A save that was asked for and failed is said in the log too.
    if (m_pRuns->SaveAsked() && !result.saved) {
        for (const std::string& report : m_pRuns->ReportsAfterQuestion())
            m_Log.AddLine(QString::fromStdString(wug::FormatLogLine(report, wug::colour::kError)));
        // The failure may already stand in the log. The angle brackets limit the search to the
        // phrase standing directly between two tags, so a longer report containing it does not
        // count.
        if (!m_Log.Text().contains(QStringLiteral(">存盘失败<")))
            m_Log.AddLine(
                QString::fromStdString(wug::FormatLogLine("存盘失败", wug::colour::kError)));
    }
    // What the run saved is the timetable shown from now on.
    if (result.saved)
        ReloadTimetable();
    // The whole log is drawn now that the run is over.
    Invalidate();
    // Emitted last, so that a listener finds the timetable reloaded and the log laid out.
    emit RunFinished();
}

void CWugView::FinishRun()
{
    m_pRuns->Finish();
}

void CWugView::SetMode(int mode)
{
    m_pPages->SetMode(ViewModeOf(mode));
    // Only the finished log is laid out here; the live one gets its scroll values from
    // ShowProgress.
    if (DisplayMode() == EViewMode::Log)
        LayoutLog();
}

void CWugView::AddLogLine(const QString& line)
{
    m_Log.AddLine(line);
}

void CWugView::ShowProgress(int stage)
{
    const int clientHeight = viewport()->height();
    // Stage 0 opens the live screen and clears the selection, stage 1 moves it on by one step.
    // Other stages change nothing.
    switch (stage) {
    case 0:
        m_pPages->SetSelection(SRect::NoSelection());
        Apply(m_Log.StartLive(clientHeight, viewport()->width()));
        Invalidate();
        break;
    case 1:
        Apply(m_Log.AdvanceLive(clientHeight, viewport()->width()));
        viewport()->update();
        break;
    default:
        break;
    }
}

// --- drawing ---

EViewMode CWugView::DisplayMode() const
{
    // The view keeps no copy of the mode, grade, class, teacher or selection. These getters read
    // them from m_pPages, so the two cannot disagree.
    return m_pPages->Mode();
}

int CWugView::PageCount() const
{
    return m_pPages->PageCount();
}

int CWugView::Grade() const
{
    return m_pPages->Grade();
}

int CWugView::ClassNo() const
{
    return m_pPages->ClassNo();
}

const QString& CWugView::TeacherId() const
{
    return m_pPages->TeacherId();
}

SRect CWugView::Selection() const
{
    return m_pPages->Selection();
}

SRect CWugView::Hover() const
{
    return m_pAdjust->Hover();
}

bool CWugView::IsDragging() const
{
    return m_pAdjust->IsDragging();
}

bool CWugView::IsDragReady() const
{
    return m_pAdjust->IsDragReady();
}

int CWugView::UndoDepth() const
{
    // index() counts the exchanges now in force, not those on the stack: after three exchanges and
    // one undo it is 2.
    return m_pAdjust->Exchanges().index();
}

QUndoStack& CWugView::Exchanges()
{
    return m_pAdjust->Exchanges();
}

CPageDrawing CWugView::CurrentDrawing() const
{
    return m_pPages->Drawing();
}

void CWugView::SetFitPage(bool fit)
{
    if (fit == m_pPages->FitsPage())
        return;
    // The page whose top is nearest the top of the view is shown from its
    // top at the new size.
    const double pagePixels = H * Scale();
    // Taken before the scale changes. At 1000 pixels a page a scroll value of 2600 gives page 3;
    // if a page then takes 500 pixels, the view moves to 1500.
    const int page = static_cast<int>(std::lround(verticalScrollBar()->value() / pagePixels));
    m_pPages->SetFitPage(fit);
    // The range has to fit the new size first, because the scroll bar cuts any value set outside
    // its range.
    UpdateScrollRange();
    if (CurrentDrawing().DrawsPages())
        verticalScrollBar()->setValue(static_cast<int>(std::lround(page * H * Scale())));
    viewport()->update();
}

bool CWugView::FitsPage() const
{
    return m_pPages->FitsPage();
}

double CWugView::Scale() const
{
    return m_pPages->Scale();
}

QPoint CWugView::ViewportPoint(int x, int y) const
{
    return m_pPages->ViewportPoint(x, y);
}

SPoint CWugView::PagePoint(const QPoint& viewportPoint) const
{
    return m_pPages->PagePoint(viewportPoint);
}

void CWugView::ShowFromTop()
{
    verticalScrollBar()->setValue(0);
}

void CWugView::Invalidate()
{
    // The next paint calls ForgetOnRepaint once and clears this flag. A plain viewport()->update()
    // repaints without it, which is why mouse moves over the log and steps of the live screen use
    // that instead.
    m_bResetOnPaint = true;
    if (CurrentDrawing().DrawsPages()) {
        // The pages are counted first, as SetScrollUnits takes its height from PageCount().
        m_pPages->Count();
        SetScrollUnits();
    } else if (DisplayMode() == EViewMode::Log) {
        LayoutLog();
    }
    viewport()->update();
}

void CWugView::LayoutLog()
{
    Apply(m_Log.Lay(viewport()->height(), viewport()->width()));
}

void CWugView::Apply(const CLogPane::SScroll& scroll)
{
    // A negative height or position means "leave it as it is". The height is applied first, so
    // that the position is not cut off by the old range.
    if (scroll.height >= 0)
        SetScrollPixels(scroll.height);
    if (scroll.to >= 0)
        verticalScrollBar()->setValue(scroll.to);
}

void CWugView::SetScrollPixels(int height)
{
    m_bScrollInPixels = true;
    m_nScrollHeight = height;
    UpdateScrollRange();
}

void CWugView::SetScrollUnits()
{
    m_bScrollInPixels = false;
    // This height is in page units and is what paintEvent compares with the current page count.
    // The range in pixels comes from PixelHeight() and follows the scale.
    m_nScrollHeight = m_pPages->PageCount() * H;
    UpdateScrollRange();
}

void CWugView::UpdateScrollRange()
{
    const int client = viewport()->height();
    const int document = m_bScrollInPixels ? m_nScrollHeight : m_pPages->PixelHeight();
    // Fitted pages turn one page at a time: a page down shows the next
    // page whole.
    const bool wholePages = m_pPages->FitsPage() && !m_bScrollInPixels;
    const int step = wholePages ? static_cast<int>(std::lround(H * Scale())) : client;
    // At least 1, so that a viewport without height still gives a usable step.
    verticalScrollBar()->setPageStep(std::max(1, step));
    // The last value puts the end of the content at the lower edge: 10000 pixels in a view of 600
    // scroll from 0 to 9400. Shorter content gives the range 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, document - client));
}

void CWugView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_bResetOnPaint = true;
    UpdateScrollRange();
    // The log is laid out to the viewport's width, so a new width can change its height and with
    // it the range.
    if (DisplayMode() == EViewMode::Log)
        LayoutLog();
}

void CWugView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    if (m_bResetOnPaint) {
        m_bResetOnPaint = false;
        m_pAdjust->ForgetOnRepaint();
    }
    // Withdrawn at every paint and given back only after the pages of the adjustment have been
    // drawn, so it is never left over from another mode.
    m_pAdjust->SetDragReady(false);
    const EViewMode mode = DisplayMode();
    if (mode == EViewMode::Log) {
        m_Log.Paint(painter, verticalScrollBar()->value(), viewport()->height());
    } else if (mode == EViewMode::LiveLog) {
        m_Log.PaintLive(painter, viewport()->height());
    } else if (CurrentDrawing().DrawsPages()) {
        const bool changed = m_pPages->Paint(painter, event->rect(), m_pAdjust->Hover());
        if (mode == EViewMode::Adjust)
            m_pAdjust->SetDragReady(true);
        // The range is corrected after the paint, as changing it here could scroll the view while
        // it is being drawn. Once SetScrollUnits has run, the pixel flag and the height agree with
        // the pages, so an unchanged page count does not start another round. With the view as
        // context, the call is dropped if the view is destroyed first.
        if (changed || m_bScrollInPixels || m_nScrollHeight != m_pPages->PageCount() * H)
            QTimer::singleShot(0, this, [this] { SetScrollUnits(); });
    }
    if (mode == EViewMode::Adjust)
        m_pAdjust->PaintHolding(painter);
    // Drawn last, so the dragged picture lies over the pages and the holding area.
    if (m_pAdjust->IsDragging() && !m_pAdjust->DragImage().isNull())
        painter.drawImage(m_pAdjust->DragImageAt(), m_pAdjust->DragImage());
}

// --- the adjustment ---

void CWugView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && ShowsLog()) {
        // The log's text is selected as in a text field.
        m_Log.PressAt(at.x(), LogY(at));
        viewport()->update();
        return;
    }
    // Press returns false for a point it has no use for, and the event then goes on to the base
    // class, as with the other buttons.
    if (event->button() != Qt::LeftButton || !m_pAdjust->Press(at))
        QAbstractScrollArea::mousePressEvent(event);
}

void CWugView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && ShowsLog()) {
        const QPoint at = event->position().toPoint();
        m_Log.SelectPieceAt(at.x(), LogY(at));
        viewport()->update();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CWugView::mouseMoveEvent(QMouseEvent* event)
{
    if (ShowsLog()) {
        viewport()->setCursor(Qt::IBeamCursor);
        if (event->buttons() & Qt::LeftButton) {
            const QPoint at = event->position().toPoint();
            m_Log.DragTo(at.x(), LogY(at));
            viewport()->update();
        }
        return;
    }
    // Takes back the text cursor that the log set on the same viewport; otherwise it would remain
    // over the timetable.
    viewport()->unsetCursor();
    if (!m_pAdjust->Move(event->position().toPoint()))
        QAbstractScrollArea::mouseMoveEvent(event);
}

void CWugView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pAdjust->Release(event->position().toPoint()))
        QAbstractScrollArea::mouseReleaseEvent(event);
}

bool CWugView::ShowsLog() const
{
    return DisplayMode() == EViewMode::Log || DisplayMode() == EViewMode::LiveLog;
}

int CWugView::LogY(const QPoint& at) const
{
    // The live screen is drawn from the top of the view, the whole log as
    // scrolled.
    return DisplayMode() == EViewMode::LiveLog ? at.y() : at.y() + verticalScrollBar()->value();
}

void CWugView::CopyLogSelection()
{
    // Without a selection the clipboard keeps what it held.
    if (m_Log.HasSelection())
        QGuiApplication::clipboard()->setText(m_Log.SelectedText());
}

void CWugView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    if (ShowsLog()) {
        QAction* copy = menu.addAction(QStringLiteral("复制(&C)"), this, &CWugView::CopyLogSelection);
        // The shortcut is set so that the menu shows it. The menu exists only until exec returns,
        // so keyPressEvent handles the key at other times.
        copy->setShortcut(QKeySequence::Copy);
        copy->setEnabled(m_Log.HasSelection());
        menu.addAction(QStringLiteral("全选(&A)"), this, [this] {
            m_Log.SelectAll();
            viewport()->update();
        })->setShortcut(QKeySequence::SelectAll);
        menu.exec(event->globalPos());
        return;
    }
    // When the controller has nothing to offer at this place, no empty menu is opened and the base
    // class gets the event.
    if (!m_pAdjust->FillMenu(menu, event->pos())) {
        QAbstractScrollArea::contextMenuEvent(event);
        return;
    }
    menu.exec(event->globalPos());
}

void CWugView::keyPressEvent(QKeyEvent* event)
{
    if (ShowsLog()) {
        if (event->matches(QKeySequence::Copy)) {
            CopyLogSelection();
            return;
        }
        if (event->matches(QKeySequence::SelectAll)) {
            m_Log.SelectAll();
            viewport()->update();
            return;
        }
    }
    // Only the bare key counts, so combinations such as Ctrl+L go on to the base class. The same
    // holds for Delete below.
    if (event->key() == Qt::Key_L && event->modifiers() == Qt::NoModifier
        && DisplayMode() == EViewMode::Adjust) {
        m_pAdjust->ToggleSelectedLock();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier
        && DisplayMode() == EViewMode::Adjust) {
        m_pAdjust->ParkSelected();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// --- printing ---

int CWugView::PrintablePageCount() const
{
    // The log has its own page count for paper, apart from its height on the screen. Apart from
    // it, a mode that draws no pages has nothing to print and gives 0.
    if (DisplayMode() == EViewMode::Log)
        return m_Log.PrintedPageCount();
    return CurrentDrawing().DrawsPages() ? m_pPages->PageCount() : 0;
}

QPrinter& CWugView::Printer()
{
    return m_pPrint->Printer();
}

bool CWugView::PrintPages(QPrinter& printer)
{
    // What is printed comes from the function handed to m_pPrint in the constructor; a change to
    // the printed content belongs there, not in these forwarding methods.
    return m_pPrint->PrintPages(printer);
}

bool CWugView::ExportPdf(const QString& path)
{
    return m_pPrint->ExportPdf(path);
}

QPrintPreviewDialog* CWugView::MakePrintPreview()
{
    return m_pPrint->MakePrintPreview();
}

void CWugView::OnFilePrint()
{
    m_pPrint->OnFilePrint();
}

void CWugView::OnFilePrintPreview()
{
    m_pPrint->OnFilePrintPreview();
}

void CWugView::OnFilePrintSetup()
{
    m_pPrint->OnFilePrintSetup();
}

void CWugView::OnExportPdf()
{
    m_pPrint->OnExportPdf();
}

QString CWugView::SuggestedPdfPath() const
{
    return m_pPrint->SuggestedPdfPath();
}
