#include "AdjustController.h"

#include "PagesView.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/UserDialog.h"
#include "rules/DoubleRule.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QScrollBar>

namespace {

constexpr int kCellInset = 10;
// The drag image: the cell's pixels combined by OR into this colour; the
// image's transparent colour.
const QRgb kDragFill = qRgb(200, 128, 80);
const QRgb kDragTransparent = qRgb(128, 255, 128);
// Dragging this close to the top or bottom of the view scrolls it.
constexpr int kScrollMargin = 24;

const char* const kIdle = "待机";
const char* const kCannotExchange = "不能与指定节次交换";
const char* const kTargetLocked = "不能与指定节次交换: 那节课已锁定";
const char* const kSourceLocked = "这节课已锁定, 不能交换 (右键或按 L 取消锁定)";
const char* const kLock = "锁定这节课";
const char* const kUnlock = "取消锁定";
const char* const kLocked = "已锁定这节课: 交换和重新排课都不动它";
const char* const kUnlocked = "已取消锁定";
const char* const kLockFailed = "锁定失败: GDKC.txt 未能存盘";
const char* const kUnlockFailed = "取消锁定失败: GDKC.txt 未能存盘";
const char* const kNothingToLock = "请先点选一节课再按 L 锁定";
const char* const kSelfStudyNotLocked = "自习不能锁定";

} // namespace

CAdjustController::CAdjustController(QAbstractScrollArea& area, CPagesView& pages,
                                     IUserDialog& dialog, QObject* parent)
    : QObject(parent)
    , m_area(area)
    , m_pages(pages)
    , m_dialog(dialog)
{
}

QString CAdjustController::Hint()
{
    return QStringLiteral("调整课程表: 把一节课拖到蓝色斜体的节次即交换; 右键或按 L 锁定/取消锁定");
}

void CAdjustController::ForgetOnRepaint()
{
    m_Hover = SRect::Empty();
    m_nSelectedDay = 0;
    m_nSelectedPeriod = 0;
}

bool CAdjustController::CellAt(const QPoint& at, int& day, int& period, SRect& cell) const
{
    const SPoint point = m_pages.PagePoint(at);
    return CCourse::HitTestCell(point.x, point.y, day, period, cell);
}

bool CAdjustController::Press(const QPoint& at)
{
    if (m_pages.Mode() != EViewMode::Adjust || !m_bDragReady)
        return false;
    int day = 0;
    int period = 0;
    SRect cell;
    if (!CellAt(at, day, period, cell))
        return true;
    m_nSourceDay = day;
    m_nSourcePeriod = period;
    const SRect inner = cell.Shrunk(kCellInset);
    if (!(inner == m_pages.Selection())) {
        // A new cell: its partners are marked and shown in blue italics; the
        // hover highlight on it gives way to the selection.
        m_pages.Course().MarkSwapTargets(m_pages.Grade(), m_pages.ClassNo(), day, period);
        m_pages.SetSelection(inner);
        m_nSelectedDay = day;
        m_nSelectedPeriod = period;
        m_area.viewport()->update();
    }
    m_area.viewport()->setCursor(Qt::PointingHandCursor);
    if (m_pages.Course().IsLessonFixed(m_pages.Grade(), m_pages.ClassNo(), day, period)) {
        // Selected, so that the key can unlock it, but never dragged.
        m_nSourceDay = 0;
        m_nSourcePeriod = 0;
        emit StatusText(QString::fromUtf8(kSourceLocked));
        return true;
    }
    BeginDrag(at);
    return true;
}

void CAdjustController::BeginDrag(const QPoint& at)
{
    const SRect selection = m_pages.Selection();
    const QPoint topLeft = m_pages.ViewportPoint(selection.left, selection.top);
    const QPoint bottomRight = m_pages.ViewportPoint(selection.right, selection.bottom);
    QWidget* viewport = m_area.viewport();
    const QRect cell = QRect(topLeft, bottomRight - QPoint(1, 1)).intersected(viewport->rect());
    m_DragImage = QImage();
    if (!cell.isEmpty()) {
        const QImage shot = viewport->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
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
    viewport->update();
}

bool CAdjustController::Move(const QPoint& at)
{
    if (m_pages.Mode() != EViewMode::Adjust || !m_bDragReady)
        return false;
    QWidget* viewport = m_area.viewport();
    if (m_bDragging) {
        const QRect before(DragImageAt(), m_DragImage.size());
        m_DragAt = at;
        viewport->update(before.united(QRect(DragImageAt(), m_DragImage.size())));
        viewport->setCursor(Qt::PointingHandCursor);
        ScrollNearEdge(at);
        return true;
    }
    int day = 0;
    int period = 0;
    SRect cell;
    if (CellAt(at, day, period, cell)) {
        viewport->setCursor(Qt::PointingHandCursor);
        const SRect inner = cell.Shrunk(kCellInset);
        if (!(inner == m_Hover)) {
            m_Hover = inner;
            viewport->update();
        }
    } else {
        viewport->unsetCursor();
        if (!m_Hover.IsEmpty()) {
            m_Hover = SRect::Empty();
            viewport->update();
        }
    }
    return true;
}

void CAdjustController::ScrollNearEdge(const QPoint& at)
{
    QScrollBar* bar = m_area.verticalScrollBar();
    const int height = m_area.viewport()->height();
    int step = 0;
    if (at.y() < kScrollMargin)
        step = at.y() - kScrollMargin;
    else if (at.y() > height - kScrollMargin)
        step = at.y() - (height - kScrollMargin);
    if (step != 0) {
        bar->setValue(bar->value() + step);
        m_area.viewport()->update();
    }
}

bool CAdjustController::Release(const QPoint& at)
{
    if (!m_bDragging)
        return false;
    m_bDragging = false;
    m_DragImage = QImage();
    m_area.viewport()->update();

    int day = 0;
    int period = 0;
    SRect cell;
    const bool hit = CellAt(at, day, period, cell);
    CCourse& course = m_pages.Course();
    CCourse_Element* element = nullptr;
    const bool found = course.FindTimetable(m_pages.Grade(), m_pages.ClassNo(), element);
    if (hit && found && m_nSourceDay != 0 && m_nSourcePeriod != 0
        && element->Cell(day, period).Mark != 0) {
        const CExchangeCommand::SCells cells {m_pages.Grade(), m_pages.ClassNo(), m_nSourceDay,
                                              m_nSourcePeriod, day, period};
        m_Exchanges.push(new CExchangeCommand(
            course, cells,
            [this](const CExchangeCommand::SCells& c, bool) {
                if (c.grade != m_pages.Grade() || c.classNo != m_pages.ClassNo())
                    emit ShowClass(c.grade, c.classNo);
            },
            [this](const CExchangeCommand::SCells& c, bool undo, bool saved) {
                OnExchanged(c, undo, saved);
            },
            [this](const std::function<bool()>& save) { return WriteLocked(save); }));
    } else if (hit && course.IsLessonFixed(m_pages.Grade(), m_pages.ClassNo(), day, period)) {
        emit StatusText(QString::fromUtf8(kTargetLocked));
    } else {
        emit StatusText(QString::fromUtf8(kCannotExchange));
    }
    m_nSourceDay = 0;
    m_nSourcePeriod = 0;
    return true;
}

void CAdjustController::OnExchanged(const CExchangeCommand::SCells& cells, bool undo,
                                    bool saved)
{
    m_pages.Course().ClearMarks(cells.grade, cells.classNo);
    m_pages.SetSelection(SRect::NoSelection());
    if (saved) {
        // A double lesson split by hand stands, but the clerk is told.
        const std::string split = CDoubleRule::SplitWords(m_pages.Course(), cells.grade, cells.classNo);
        const QString done = undo ? QStringLiteral("已撤销交换") : QString::fromUtf8(kIdle);
        emit StatusText(split.empty() ? done : done + QStringLiteral(": ") + QString::fromStdString(split));
    } else {
        const QString text = undo ? QStringLiteral("撤销交换时存盘失败, 课程表保持交换后的样子")
                                  : QStringLiteral("交换后存盘失败, 已恢复交换前的课程表");
        m_dialog.Report(text.toStdString());
        emit StatusText(text);
    }
    emit Changed();
}

bool CAdjustController::WriteLocked(const std::function<bool()>& write)
{
    return CSchoolLock::WithLock(m_dialog, CDataFolder::Get(), CSchoolLock::kAdjust, write);
}

bool CAdjustController::SelectedCell(int& day, int& period) const
{
    const SRect selection = m_pages.Selection();
    if (selection.IsEmpty())
        return false;
    SRect cell;
    return CCourse::HitTestCell((selection.left + selection.right) / 2,
                                (selection.top + selection.bottom) / 2, day, period, cell);
}

bool CAdjustController::ToggleLock(int day, int period)
{
    CCourse& course = m_pages.Course();
    const int grade = m_pages.Grade();
    const int classNo = m_pages.ClassNo();
    const bool locked = course.IsLessonFixed(grade, classNo, day, period);
    std::string teacher, subject;
    if (!locked && (!course.GetLesson(grade, classNo, day, period, teacher, subject)
                    || subject.empty() || teacher.empty())) {
        emit StatusText(QString::fromUtf8(kSelfStudyNotLocked));
        return false;
    }
    const bool done = WriteLocked([&] {
        return locked ? course.FreeLesson(grade, classNo, day, period)
                      : course.FixLesson(grade, classNo, day, period);
    });
    if (!done) {
        emit StatusText(QString::fromUtf8(locked ? kUnlockFailed : kLockFailed));
        emit Changed();
        return false;
    }
    if (!locked) {
        // An exchange undone or made again would move the lesson just locked.
        m_Exchanges.clear();
    }
    // The partners of the selected cell follow the lock.
    course.ClearMarks(grade, classNo);
    int selectedDay = 0;
    int selectedPeriod = 0;
    if (SelectedCell(selectedDay, selectedPeriod))
        course.MarkSwapTargets(grade, classNo, selectedDay, selectedPeriod);
    emit StatusText(QString::fromUtf8(locked ? kUnlocked : kLocked));
    emit Changed();
    return true;
}

bool CAdjustController::ToggleSelectedLock()
{
    if (m_pages.Mode() != EViewMode::Adjust || m_bDragging)
        return false;
    int day = 0;
    int period = 0;
    if (!SelectedCell(day, period)) {
        emit StatusText(QString::fromUtf8(kNothingToLock));
        return false;
    }
    return ToggleLock(day, period);
}

bool CAdjustController::FillMenu(QMenu& menu, const QPoint& at)
{
    if (m_pages.Mode() != EViewMode::Adjust || !m_bDragReady || m_bDragging)
        return false;
    int day = 0;
    int period = 0;
    SRect cell;
    if (!CellAt(at, day, period, cell))
        return false;
    CCourse& course = m_pages.Course();
    const bool locked = course.IsLessonFixed(m_pages.Grade(), m_pages.ClassNo(), day, period);
    std::string teacher, subject;
    if (!locked
        && (!course.GetLesson(m_pages.Grade(), m_pages.ClassNo(), day, period, teacher, subject)
            || subject.empty() || teacher.empty()))
        return false;
    QAction* action = menu.addAction(QString::fromUtf8(locked ? kUnlock : kLock));
    action->setShortcut(QKeySequence(Qt::Key_L));
    connect(action, &QAction::triggered, this, [this, day, period] { ToggleLock(day, period); });
    return true;
}
