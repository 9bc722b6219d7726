#include "wugView.h"

#include "BandSurface.h"
#include "timetable/NullSurface.h"
#include "PainterSurface.h"
#include "PdfExport.h"
#include "RunBridge.h"
#include "RunDialog.h"
#include "SheetPainter.h"

#include "engine/GenerateRun.h"
#include "engine/OptimiseRun.h"
#include "foundation/RunFlag.h"
#include "foundation/SystemClock.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int W = CCourse::kPageWidth;
constexpr int H = CCourse::kPageHeight;

// The highlights of the adjustment page.
constexpr int kHighlightPen = 10;
constexpr int kCellInset = 10;
constexpr SRgb kHoverPen {255, 128, 64};
constexpr SRgb kHoverBrush {128, 255, 255};
// The drag image: the cell's pixels combined by OR into this colour; the
// image's transparent colour.
const QRgb kDragFill = qRgb(200, 128, 80);
const QRgb kDragTransparent = qRgb(128, 255, 128);

const SFont kHeadingFont {"楷体_GB2312", 26, 800, false};
const SFont kLineFont {"楷体_GB2312", 18, 400, false};

const char* const kNothingToPrint = "没有信息可以打印";
const char* const kIdle = "待机";
const char* const kCannotExchange = "不能与指定节次交换";

QString Printable(const QString& text)
{
    QString shown = text;
    shown.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return shown;
}

// Writes a text with the top-left of its first character cell at (x, y).
void TextAt(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(x, y + painter.fontMetrics().ascent(), Printable(text));
}

} // namespace

CWugView::CWugView(const SShellServices& services, IUserDialog& dialog, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_Services(services)
    , m_dialog(dialog)
    , m_pClock(std::make_unique<CSystemClock>())
    , m_pCourse(std::make_unique<CCourse>(dialog, *m_pClock))
    , m_nPauseMs(services.pauseMs)
    , m_nTimeLimitSeconds(services.timeLimitSeconds)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(CLogLayout::kLineHeight);
    OnInitialUpdate();
}

CWugView::~CWugView()
{
    FinishRun();
}

void CWugView::OnInitialUpdate()
{
    m_Hover = SRect::Empty();
    m_Selection = SRect::NoSelection();
    m_nSelectedDay = 0;
    m_nSelectedPeriod = 0;
    SetScrollPixels(10000);
}

// --- commands ---

bool CWugView::RefuseWhileRunning()
{
    if (!IsRunning())
        return false;
    emit StatusText(QStringLiteral("正在排课，请等它结束或按停止按钮后再开始"));
    return true;
}

void CWugView::OnGenerate()
{
    if (RefuseWhileRunning())
        return;
    m_LogText.clear();
    g_bRunning = 1;
    m_nDisplayMode = kLog;
    m_nLogPageCount = 0;
    StartRun(false);
    emit FrameMode(1, 1);
}

void CWugView::OnOptimise()
{
    if (RefuseWhileRunning())
        return;
    m_LogText = QStringLiteral("优化情况如下:\n");
    g_bRunning = 1;
    m_nDisplayMode = kLog;
    m_nLogPageCount = 0;
    StartRun(true);
    emit FrameMode(1, 33);
}

void CWugView::ReloadTimetable()
{
    m_pCourse->DeleteAll();
    m_pCourse->Load();
    // What was exchanged before belongs to the timetable just replaced.
    m_Exchanges.clear();
}

void CWugView::OnQueryClass()
{
    m_nDisplayMode = kClassQuery;
    ReloadTimetable();
    m_Selection = SRect::NoSelection();
    Invalidate();
    ShowFromTop();
    emit FrameMode(2, 2);
}

void CWugView::OnQueryTeacher()
{
    m_nDisplayMode = kTeacherQuery;
    ReloadTimetable();
    m_Selection = SRect::NoSelection();
    Invalidate();
    ShowFromTop();
    emit FrameMode(3, 3);
}

void CWugView::OnAdjust()
{
    m_nDisplayMode = kAdjustPage;
    ReloadTimetable();
    emit FrameMode(4, 4);
}

void CWugView::OnViewMode(int mode, const QVariant& argument)
{
    switch (mode) {
    case kLog:
        m_nDisplayMode = kLog;
        break;
    case CPageDrawing::kAllClasses:
    case CPageDrawing::kGradeClasses:
    case CPageDrawing::kAllTeachers:
    case CPageDrawing::kGradeTeachers:
        m_nDisplayMode = mode;
        m_nGrade = argument.toInt();
        m_Selection = SRect::NoSelection();
        Invalidate();
        ShowFromTop();
        break;
    case CPageDrawing::kClass:
    case CPageDrawing::kAdjust: {
        m_nDisplayMode = mode;
        const QString text = argument.toString();
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 1) {
            m_nGrade = std::atoi(text.left(comma).toUtf8().constData());
            m_nClass = std::atoi(text.mid(comma + 1).toUtf8().constData());
            m_Selection = SRect::NoSelection();
            Invalidate();
            ShowFromTop();
        }
        break;
    }
    case CPageDrawing::kTeacher:
        m_nDisplayMode = mode;
        m_TeacherId = argument.toString();
        m_Selection = SRect::NoSelection();
        Invalidate();
        ShowFromTop();
        break;
    case kRunEnded:
        emit FrameMode(91, 0);
        break;
    default:
        break;
    }
}

// --- runs ---

bool CWugView::StartRun(bool optimise)
{
    m_pRunClock = m_Services.runClock ? m_Services.runClock() : nullptr;
    if (!m_pRunClock)
        m_pRunClock = std::make_unique<CSystemClock>();
    m_pRunDialog = std::make_unique<CRunDialog>(m_dialog, *this);
    m_pBridge = new CRunBridge([this] { OnViewMode(kRunEnded, {}); }, this);
    connect(m_pBridge, &CRunBridge::ModeSet, this, &CWugView::SetMode, Qt::QueuedConnection);
    connect(m_pBridge, &CRunBridge::ProgressShown, this, &CWugView::ShowProgress,
            Qt::QueuedConnection);
    connect(m_pBridge, &CRunBridge::LineAdded, this, &CWugView::AddLogLine,
            Qt::QueuedConnection);

    SRunSettings settings;
    settings.viewer = m_pBridge;
    settings.dialog = m_pRunDialog.get();
    settings.clock = m_pRunClock.get();
    settings.pauseMs = m_nPauseMs;
    settings.timeLimitSeconds = m_nTimeLimitSeconds;
    m_LastRunSettings = settings;
    m_pWorker = QThread::create([this, settings, optimise] {
        m_LastRun = optimise ? OptimiseRun(settings) : GenerateRun(settings);
    });
    connect(m_pWorker, &QThread::finished, this, &CWugView::OnRunFinished);
    m_pWorker->start(QThread::NormalPriority);
    return true;
}

void CWugView::OnRunFinished()
{
    if (!m_pWorker)
        return;
    m_pWorker->wait();
    delete m_pWorker;
    m_pWorker = nullptr;
    delete m_pBridge;
    m_pBridge = nullptr;
    m_pRunDialog.reset();
    m_pRunClock.reset();
    m_LastRunSettings.viewer = nullptr;
    m_LastRunSettings.dialog = nullptr;
    m_LastRunSettings.clock = nullptr;
    // The whole log is drawn now that the run is over.
    Invalidate();
    emit RunFinished();
}

void CWugView::FinishRun()
{
    if (!m_pWorker)
        return;
    m_pRunDialog->SetQuiet();
    g_bRunning = 0;
    // The run may be waiting for this thread (its end, a question): keep
    // serving it until it is over.
    while (m_pWorker && !m_pWorker->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    OnRunFinished();
}

void CWugView::SetMode(int mode)
{
    m_nDisplayMode = mode;
    if (mode == kLog)
        LayoutLog();
}

void CWugView::AddLogLine(const QString& line)
{
    m_LogText += line;
    m_CurrentLine = line;
}

void CWugView::ShowProgress(int stage)
{
    const int clientHeight = viewport()->height();
    switch (stage) {
    case 0:
        m_nLinesOnScreen = 0;
        m_nLogX = 0;
        m_nLogY = CLogLayout::kHeadingY;
        m_nLogLineNumber = 0;
        m_nLogPageCount = 0;
        m_Selection = SRect::NoSelection();
        m_LiveLines.clear();
        m_bLiveHeading = true;
        // The live log starts on a fresh screen at the top.
        SetScrollPixels(clientHeight);
        ScrollToPixel(0);
        Invalidate();
        m_nLogY = CLogLayout::kFirstLineY;
        m_nLineHeight = CLogLayout::kLineHeight;
        m_nLinesPerScreen = clientHeight / m_nLineHeight;
        break;
    case 1: {
        ++m_nLogLineNumber;
        m_nLogY += m_nLineHeight;
        ++m_nLinesOnScreen;
        if (m_nLinesOnScreen == m_nLinesPerScreen) {
            m_nLinesOnScreen = 0;
            ++m_nLogPageCount;
            SetScrollPixels(m_nLogPageCount * clientHeight);
            ScrollToPixel((m_nLogPageCount - 1) * clientHeight);
            m_nLogY = 0;
            // A turned screen starts empty.
            m_LiveLines.clear();
            m_bLiveHeading = false;
        }
        QColor colour;
        QString text;
        QString rest;
        if (CLogLayout::SplitColoured(m_CurrentLine, colour, text, rest))
            m_LiveLines.push_back({m_nLogX, m_nLogY, true, colour,
                                   CLogLayout::NumberedLine(m_nLogLineNumber, text)});
        viewport()->update();
        break;
    }
    default:
        break;
    }
}

// --- drawing ---

CPageDrawing CWugView::CurrentDrawing() const
{
    return CPageDrawing(m_nDisplayMode, m_nGrade, m_nClass, m_TeacherId.toStdString(),
                        m_Selection);
}

double CWugView::Scale() const
{
    return std::max(1, viewport()->width()) / double(W);
}

QPoint CWugView::ViewportPoint(int x, int y) const
{
    const double s = Scale();
    return {int(std::lround(x * s)), int(std::lround(y * s)) - verticalScrollBar()->value()};
}

SPoint CWugView::PagePoint(const QPoint& viewportPoint) const
{
    const double s = Scale();
    return {int(std::floor(viewportPoint.x() / s)),
            int(std::floor((viewportPoint.y() + verticalScrollBar()->value()) / s))};
}

void CWugView::ShowFromTop()
{
    verticalScrollBar()->setValue(0);
}

void CWugView::Invalidate()
{
    m_bResetOnPaint = true;
    const CPageDrawing drawing = CurrentDrawing();
    if (drawing.DrawsPages()) {
        CNullSurface nothing;
        drawing.Draw(*m_pCourse, nothing, m_nPageCount);
        SetScrollUnits(m_nPageCount * H);
    } else if (m_nDisplayMode == kLog) {
        LayoutLog();
    }
    viewport()->update();
}

void CWugView::LayoutLog()
{
    const int clientHeight = viewport()->height();
    m_LogLayout.Lay(m_LogText, clientHeight);
    const auto& turns = m_LogLayout.Turns();
    const int screens = static_cast<int>(turns.size());
    if (screens > m_nLogPageCount) {
        m_nLogPageCount = screens;
        SetScrollPixels((screens + 1) * clientHeight);
        ScrollToPixel(turns.back());
    }
}

void CWugView::SetScrollPixels(int height)
{
    m_bScrollInPixels = true;
    m_nScrollHeight = height;
    UpdateScrollRange();
}

void CWugView::SetScrollUnits(int height)
{
    m_bScrollInPixels = false;
    m_nScrollHeight = height;
    UpdateScrollRange();
}

void CWugView::UpdateScrollRange()
{
    const int client = viewport()->height();
    const int document = m_bScrollInPixels ? m_nScrollHeight
                                           : int(std::ceil(m_nScrollHeight * Scale()));
    verticalScrollBar()->setPageStep(std::max(1, client));
    verticalScrollBar()->setRange(0, std::max(0, document - client));
}

void CWugView::ScrollToPixel(int y)
{
    verticalScrollBar()->setValue(y);
}

void CWugView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_bResetOnPaint = true;
    UpdateScrollRange();
    if (m_nDisplayMode == kLog)
        LayoutLog();
}

void CWugView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    if (m_bResetOnPaint) {
        m_bResetOnPaint = false;
        m_Hover = SRect::Empty();
        m_nSelectedDay = 0;
        m_nSelectedPeriod = 0;
    }
    m_bDragReady = false;
    if (m_nDisplayMode == kLog)
        PaintLog(painter);
    else if (m_nDisplayMode == kLiveLog)
        PaintLiveLog(painter);
    else if (CurrentDrawing().DrawsPages())
        PaintPages(painter, event->rect());
    if (m_bDragging && !m_DragImage.isNull())
        painter.drawImage(m_DragAt - m_DragHotSpot, m_DragImage);
}

void CWugView::PaintLog(QPainter& painter)
{
    const int scroll = verticalScrollBar()->value();
    painter.save();
    painter.translate(0, -scroll);
    painter.setFont(CPainterSurface::FontFor(kHeadingFont));
    painter.setPen(Qt::black);
    TextAt(painter, CLogLayout::kHeadingX, CLogLayout::kHeadingY,
           QStringLiteral("排课祥情如下:"));
    painter.setFont(CPainterSurface::FontFor(kLineFont));
    const auto& pieces = m_LogLayout.Pieces();
    const int top = scroll - m_nLineHeight;
    auto first = std::lower_bound(pieces.begin(), pieces.end(), top,
                                  [](const CLogLayout::SPiece& p, int y) { return p.y < y; });
    const int bottom = scroll + viewport()->height();
    for (auto it = first; it != pieces.end() && it->y <= bottom; ++it) {
        painter.setPen(it->coloured ? it->colour : QColor(Qt::black));
        TextAt(painter, it->x, it->y, it->text);
    }
    painter.restore();
}

void CWugView::PaintLiveLog(QPainter& painter)
{
    painter.save();
    if (m_bLiveHeading) {
        painter.setFont(CPainterSurface::FontFor(kHeadingFont));
        painter.setPen(Qt::black);
        TextAt(painter, CLogLayout::kHeadingX, CLogLayout::kHeadingY,
               QStringLiteral("祥情如下:"));
    }
    painter.setFont(CPainterSurface::FontFor(kLineFont));
    for (const auto& line : m_LiveLines) {
        painter.setPen(line.colour);
        TextAt(painter, line.x, line.y, line.text);
    }
    painter.restore();
}

void CWugView::PaintPages(QPainter& painter, const QRect& area)
{
    const double s = Scale();
    const int scroll = verticalScrollBar()->value();
    painter.save();
    painter.translate(0, -scroll);
    painter.scale(s, s);
    const int top = int(std::floor((area.top() + scroll) / s));
    const int bottom = int(std::ceil((area.bottom() + 1 + scroll) / s));
    CPainterSurface surface(painter);
    CBandSurface band(surface, top, bottom);
    const int before = m_nPageCount;
    CurrentDrawing().Draw(*m_pCourse, band, m_nPageCount);
    if (m_nDisplayMode == kAdjustPage) {
        m_bDragReady = true;
        if (!m_Hover.IsEmpty() && !(m_Hover == m_Selection))
            band.XorRectangle(m_Hover, kHighlightPen, kHoverPen, kHoverBrush);
    }
    painter.restore();
    if (m_nPageCount != before || m_bScrollInPixels || m_nScrollHeight != m_nPageCount * H)
        QTimer::singleShot(0, this, [this] { SetScrollUnits(m_nPageCount * H); });
}

// --- the adjustment ---

void CWugView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_nDisplayMode != kAdjustPage || !m_bDragReady) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const SPoint point = PagePoint(at);
    int day = 0;
    int period = 0;
    SRect cell;
    if (!CCourse::HitTestCell(point.x, point.y, day, period, cell))
        return;
    m_nSourceDay = day;
    m_nSourcePeriod = period;
    const SRect inner = cell.Shrunk(kCellInset);
    if (!(inner == m_Selection)) {
        // A new cell: its partners are marked and shown in blue italics; the
        // hover highlight on it gives way to the selection.
        if (m_pCourse->MarkSwapTargets(m_nGrade, m_nClass, day, period))
            SetScrollUnits(m_nPageCount * H);
        m_Selection = inner;
        m_nSelectedDay = day;
        m_nSelectedPeriod = period;
        viewport()->update();
    }
    viewport()->setCursor(Qt::PointingHandCursor);
    BeginDrag(at);
}

void CWugView::BeginDrag(const QPoint& at)
{
    const QPoint topLeft = ViewportPoint(m_Selection.left, m_Selection.top);
    const QPoint bottomRight = ViewportPoint(m_Selection.right, m_Selection.bottom);
    const QRect cell = QRect(topLeft, bottomRight - QPoint(1, 1)).intersected(viewport()->rect());
    m_DragImage = QImage();
    if (!cell.isEmpty()) {
        const QImage shot = viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
        QImage image(shot.size(), QImage::Format_ARGB32);
        for (int y = 0; y < shot.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb combined = (kDragFill | in[x]) | 0xFF000000u;
                out[x] = combined == kDragTransparent ? qRgba(0, 0, 0, 0) : combined;
            }
        }
        m_DragImage = image;
    }
    m_DragHotSpot = at - cell.topLeft();
    m_DragAt = at;
    m_bDragging = true;
    viewport()->update();
}

void CWugView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nDisplayMode != kAdjustPage || !m_bDragReady) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (m_bDragging) {
        const QRect before(m_DragAt - m_DragHotSpot, m_DragImage.size());
        m_DragAt = at;
        viewport()->update(before.united(QRect(m_DragAt - m_DragHotSpot, m_DragImage.size())));
        viewport()->setCursor(Qt::PointingHandCursor);
        return;
    }
    const SPoint point = PagePoint(at);
    int day = 0;
    int period = 0;
    SRect cell;
    if (CCourse::HitTestCell(point.x, point.y, day, period, cell)) {
        viewport()->setCursor(Qt::PointingHandCursor);
        const SRect inner = cell.Shrunk(kCellInset);
        if (!(inner == m_Hover)) {
            m_Hover = inner;
            viewport()->update();
        }
    } else {
        viewport()->unsetCursor();
        if (!m_Hover.IsEmpty()) {
            m_Hover = SRect::Empty();
            viewport()->update();
        }
    }
}

void CWugView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bDragging) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_bDragging = false;
    m_DragImage = QImage();
    viewport()->update();

    const SPoint point = PagePoint(event->position().toPoint());
    int day = 0;
    int period = 0;
    SRect cell;
    const bool hit = CCourse::HitTestCell(point.x, point.y, day, period, cell);
    CCourse_Element* element = nullptr;
    const bool found = m_pCourse->FindTimetable(m_nGrade, m_nClass, element);
    if (hit && found && m_nSourceDay != 0 && m_nSourcePeriod != 0
        && element->Cell(day, period).Mark != 0) {
        Exchange(m_nGrade, m_nClass, m_nSourceDay, m_nSourcePeriod, day, period);
        m_Exchanges.push_back({m_nGrade, m_nClass, m_nSourceDay, m_nSourcePeriod, day, period});
        m_pCourse->ClearMarks(m_nGrade, m_nClass);
        emit StatusText(QString::fromUtf8(kIdle));
        m_Selection = SRect::NoSelection();
        Invalidate();
    } else {
        emit StatusText(QString::fromUtf8(kCannotExchange));
    }
    m_nSourceDay = 0;
    m_nSourcePeriod = 0;
}

bool CWugView::Exchange(int grade, int classNo, int d1, int p1, int d2, int p2)
{
    CCourse_Element* element = nullptr;
    if (!m_pCourse->FindTimetable(grade, classNo, element))
        return false;
    SCourseCell& first = element->Cell(d1, p1);
    SCourseCell& second = element->Cell(d2, p2);
    std::swap(first.TeacherId, second.TeacherId);
    std::swap(first.Subject, second.Subject);
    // Saved at once, without a numbered copy of the old file.
    m_pCourse->Save(false);
    return true;
}

void CWugView::OnUndoExchange()
{
    if (m_nDisplayMode != kAdjustPage || m_bDragging || m_Exchanges.empty()) {
        emit StatusText(QStringLiteral("没有可以撤销的交换"));
        return;
    }
    const SExchange last = m_Exchanges.back();
    m_Exchanges.pop_back();
    Exchange(last.grade, last.classNo, last.day1, last.period1, last.day2, last.period2);
    m_pCourse->ClearMarks(last.grade, last.classNo);
    m_Selection = SRect::NoSelection();
    emit StatusText(QStringLiteral("已撤销交换"));
    Invalidate();
}

// --- printing ---

QPrinter& CWugView::Printer()
{
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pPrinter->setPageSize(QPageSize(QPageSize::A4));
        m_pPrinter->setPageOrientation(QPageLayout::Landscape);
        m_pPrinter->setDocName(QStringLiteral("课程表"));
    }
    return *m_pPrinter;
}

bool CWugView::CheckPrintable()
{
    if (m_nPageCount > 0)
        return true;
    m_dialog.Report(kNothingToPrint);
    return false;
}

bool CWugView::PrintPages(QPrinter& printer)
{
    if (m_nPageCount < 1)
        return false;
    int first = 1;
    int last = m_nPageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(m_nPageCount, std::max(first, printer.toPage()));
    }
    const CPageDrawing drawing = CurrentDrawing();
    int pageCount = m_nPageCount;
    return CSheetPainter::PaintPages(printer, first, last, [&](IDrawSurface& surface) {
        drawing.Draw(*m_pCourse, surface, pageCount);
    });
}

void CWugView::OnFilePrint()
{
    if (!CheckPrintable())
        return;
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_nPageCount);
    if (dialog.exec() == QDialog::Accepted)
        PrintPages(printer);
}

QPrintPreviewDialog* CWugView::MakePrintPreview()
{
    if (!CheckPrintable())
        return nullptr;
    auto* preview = new QPrintPreviewDialog(&Printer(), this);
    preview->setWindowTitle(QStringLiteral("打印预览"));
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintPages(*printer); });
    return preview;
}

void CWugView::OnFilePrintPreview()
{
    std::unique_ptr<QPrintPreviewDialog> preview(MakePrintPreview());
    if (preview)
        preview->exec();
}

void CWugView::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

bool CWugView::ExportPdf(const QString& path)
{
    if (m_nPageCount < 1)
        return false;
    const CPageDrawing drawing = CurrentDrawing();
    int pageCount = m_nPageCount;
    return CPdfExport::Write(path, m_nPageCount,
                             [&](IDrawSurface& surface) {
                                 drawing.Draw(*m_pCourse, surface, pageCount);
                             },
                             QStringLiteral("课程表"));
}

void CWugView::OnExportPdf()
{
    if (!CheckPrintable())
        return;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("导出PDF"), QDir::current().filePath(QStringLiteral("课程表.pdf")),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (ExportPdf(path))
        emit StatusText(QStringLiteral("已导出 %1").arg(QDir::toNativeSeparators(path)));
    else
        m_dialog.Report(("文件(" + QDir::toNativeSeparators(path) + ")不能写入").toStdString());
}
