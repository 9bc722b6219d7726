#include "AdjustController.h"

#include "PagesView.h"
#include "ParkCommand.h"
#include "PutBackCommand.h"
#include "ReplaceCommand.h"
#include "QuietDialog.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/UserDialog.h"
#include "rules/DoubleRule.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/LessonTally.h"
#include "timetable/MoveJudge.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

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
const char* const kSourceLocked = "这节课已锁定, 不能交换 (右键或按 L 取消锁定)";
const char* const kLock = "锁定这节课";
const char* const kUnlock = "取消锁定";
const char* const kLocked = "已锁定这节课: 交换和重新排课都不动它";
const char* const kUnlocked = "已取消锁定";
const char* const kLockFailed = "锁定失败: GDKC.txt 未能存盘";
const char* const kUnlockFailed = "取消锁定失败: GDKC.txt 未能存盘";
const char* const kNothingToLock = "请先点选一节课再按 L 锁定";
const char* const kSelfStudyNotLocked = "自习不能锁定";
const char* const kPark = "放到暂放区";
const char* const kSelfStudyNotParked = "自习不能暂放";
const char* const kLockedNotParked = "这节课已锁定, 不能暂放";
const char* const kNothingToPark = "请先点选一节课再按 Delete 暂放";
const char* const kParkHere = "放下即把这节课放到暂放区";
const char* const kMayExchange = "可以交换";
const char* const kMayGo = "可以放在这里";
const char* const kPickFreeCell = "把它拖到一个蓝色斜体的节次, 即放回课程表 (那里的课换到暂放区)";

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
    return QStringLiteral("调整课程表: 把一节课拖到蓝色斜体的节次即交换, 拖到右边的暂放区即暂放;"
                          " 别的节次说明为什么不行; 右键或按 L 锁定/取消锁定");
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

QSize CAdjustController::ViewSize() const
{
    return m_area.viewport()->size();
}

bool CAdjustController::Press(const QPoint& at)
{
    if (m_pages.Mode() != EViewMode::Adjust || !m_bDragReady)
        return false;
    const int row = m_Holding.HitTest(ViewSize(), at);
    if (row != CHoldingPane::kOutside)
        return PressHeld(at, row);
    int day = 0;
    int period = 0;
    SRect cell;
    if (!CellAt(at, day, period, cell))
        return true;
    m_nSourceDay = day;
    m_nSourcePeriod = period;
    m_nHeldSource = -1;
    const SRect inner = cell.Shrunk(kCellInset);
    if (!(inner == m_pages.Selection()) || m_Holding.Selected() >= 0) {
        // A new cell: its partners in the whole week are marked and shown
        // in blue italics; the hover highlight on it gives way to the
        // selection.
        m_Holding.SetSelected(-1);
        m_pages.Course().MarkSwapTargets(m_pages.Grade(), m_pages.ClassNo(), day, period);
        m_pages.SetSelection(inner);
        m_nSelectedDay = day;
        m_nSelectedPeriod = period;
        m_nReasonDay = 0;
        m_nReasonPeriod = 0;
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
    BeginDrag(at, SelectionPixels());
    return true;
}

bool CAdjustController::PressHeld(const QPoint& at, int row)
{
    if (row < 0 || row >= static_cast<int>(Held().size()))
        return true;
    const SHeldLesson lesson = m_Held[static_cast<std::size_t>(row)];
    // The free cells it may go into are marked; no cell of the page is
    // selected meanwhile.
    MarkHeldPlaces(lesson);
    m_pages.SetSelection(SRect::NoSelection());
    m_nSelectedDay = 0;
    m_nSelectedPeriod = 0;
    m_nSourceDay = 0;
    m_nSourcePeriod = 0;
    m_nReasonDay = 0;
    m_nReasonPeriod = 0;
    m_Holding.SetSelected(row);
    m_nHeldSource = row;
    m_area.viewport()->update();
    m_area.viewport()->setCursor(Qt::PointingHandCursor);
    emit StatusText(QString::fromUtf8(kPickFreeCell));
    BeginDrag(at, m_Holding.RowRect(ViewSize(), row));
    return true;
}

QRect CAdjustController::SelectionPixels() const
{
    const SRect selection = m_pages.Selection();
    const QPoint topLeft = m_pages.ViewportPoint(selection.left, selection.top);
    const QPoint bottomRight = m_pages.ViewportPoint(selection.right, selection.bottom);
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

void CAdjustController::BeginDrag(const QPoint& at, const QRect& pixels)
{
    QWidget* viewport = m_area.viewport();
    const QRect cell = pixels.intersected(viewport->rect());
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
    int day = 0;
    int period = 0;
    SRect cell;
    const bool onCell = CellAt(at, day, period, cell);
    if (m_bDragging) {
        const QRect before(DragImageAt(), m_DragImage.size());
        m_DragAt = at;
        viewport->update(before.united(QRect(DragImageAt(), m_DragImage.size())));
        viewport->setCursor(Qt::PointingHandCursor);
        // A lesson of the page over the holding area is parked on release.
        const bool overHolding =
            m_nHeldSource < 0 && m_Holding.HitTest(ViewSize(), at) != CHoldingPane::kOutside;
        m_Holding.SetDropTarget(overHolding);
        viewport->update(CHoldingPane::Area(ViewSize()));
        if (overHolding) {
            m_HoverText = QString::fromUtf8(kParkHere);
            m_nReasonDay = -1;
            m_nReasonPeriod = -1;
            emit StatusText(m_HoverText);
        } else {
            ShowReasonAt(onCell ? day : 0, onCell ? period : 0, false, at);
        }
        ScrollNearEdge(at);
        return true;
    }
    if (onCell) {
        viewport->setCursor(Qt::PointingHandCursor);
        const SRect inner = cell.Shrunk(kCellInset);
        if (!(inner == m_Hover)) {
            m_Hover = inner;
            viewport->update();
        }
        ShowReasonAt(day, period, true, at);
    } else {
        viewport->unsetCursor();
        if (!m_Hover.IsEmpty()) {
            m_Hover = SRect::Empty();
            viewport->update();
        }
        ShowReasonAt(0, 0, true, at);
    }
    return true;
}

std::string CAdjustController::RefusalAt(int day, int period)
{
    CMoveJudge judge(m_pages.Course());
    const int grade = m_pages.Grade();
    const int classNo = m_pages.ClassNo();
    const int held = m_bDragging ? m_nHeldSource : m_Holding.Selected();
    if (held >= 0 && held < static_cast<int>(Held().size()))
        return HeldRefusal(m_Held[static_cast<std::size_t>(held)], day, period);
    int fromDay = 0;
    int fromPeriod = 0;
    if (m_bDragging) {
        fromDay = m_nSourceDay;
        fromPeriod = m_nSourcePeriod;
    } else if (!SelectedCell(fromDay, fromPeriod)) {
        return {};
    }
    if (fromDay == 0)
        return kCannotExchange;
    return judge.ExchangeRefusal(grade, classNo, fromDay, fromPeriod, day, period);
}

void CAdjustController::ShowReasonAt(int day, int period, bool tip, const QPoint& at)
{
    if (day == m_nReasonDay && period == m_nReasonPeriod)
        return;
    m_nReasonDay = day;
    m_nReasonPeriod = period;
    // Something is picked: a lesson dragged, a waiting lesson, a cell.
    int selectedDay = 0;
    int selectedPeriod = 0;
    const bool heldPicked = m_bDragging ? m_nHeldSource >= 0 : m_Holding.Selected() >= 0;
    const bool cellPicked = !heldPicked && SelectedCell(selectedDay, selectedPeriod);
    const bool itself = cellPicked && day == selectedDay && period == selectedPeriod;
    QString text;
    if (day != 0 && (heldPicked || cellPicked || m_bDragging) && !itself) {
        const std::string refusal = RefusalAt(day, period);
        text = !refusal.empty() ? QString::fromStdString(refusal)
                                : QString::fromUtf8(heldPicked ? kMayGo : kMayExchange);
    }
    m_HoverText = text;
    if (!text.isEmpty())
        emit StatusText(text);
    if (tip) {
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(m_area.viewport()->mapToGlobal(at), text, m_area.viewport());
    }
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
    m_Holding.SetDropTarget(false);
    m_area.viewport()->update();
    const int heldSource = m_nHeldSource;
    m_nHeldSource = -1;
    m_nReasonDay = 0;
    m_nReasonPeriod = 0;

    int day = 0;
    int period = 0;
    SRect cell;
    const bool hit = CellAt(at, day, period, cell);
    CCourse& course = m_pages.Course();
    CCourse_Element* element = nullptr;
    const bool found = course.FindTimetable(m_pages.Grade(), m_pages.ClassNo(), element);
    const bool marked = hit && found && element->Cell(day, period).Mark != 0;
    if (heldSource >= 0) {
        if (hit)
            PutBack(heldSource, day, period);
        else if (m_Holding.HitTest(ViewSize(), at) == CHoldingPane::kOutside)
            emit StatusText(QString::fromUtf8(kPickFreeCell));
        return true;
    }
    const bool sourceSet = m_nSourceDay != 0 && m_nSourcePeriod != 0;
    if (sourceSet && m_Holding.HitTest(ViewSize(), at) != CHoldingPane::kOutside) {
        Park(m_nSourceDay, m_nSourcePeriod);
    } else if (marked && sourceSet) {
        const CExchangeCommand::SCells cells {m_pages.Grade(), m_pages.ClassNo(), m_nSourceDay,
                                              m_nSourcePeriod, day, period};
        m_Exchanges.push(new CExchangeCommand(
            course, cells,
            [this](const CExchangeCommand::SCells& c, bool) { ShowLessonClass(c.grade, c.classNo); },
            [this](const CExchangeCommand::SCells& c, bool undo, bool saved) {
                OnExchanged(c, undo, saved);
            },
            [this](const std::function<bool()>& save) { return WriteLocked(save); }));
    } else if (hit && sourceSet && !(day == m_nSourceDay && period == m_nSourcePeriod)) {
        // Why not, in the words of the rule that refuses it (marks made
        // before a change elsewhere may say less than the rules now).
        const std::string refusal = CMoveJudge(course).ExchangeRefusal(m_pages.Grade(), m_pages.ClassNo(),
                                                                       m_nSourceDay, m_nSourcePeriod, day, period);
        emit StatusText(refusal.empty() ? QString::fromUtf8(kCannotExchange) : QString::fromStdString(refusal));
    } else {
        emit StatusText(QString::fromUtf8(kCannotExchange));
    }
    m_nSourceDay = 0;
    m_nSourcePeriod = 0;
    return true;
}

void CAdjustController::ShowLessonClass(int grade, int classNo)
{
    if (grade != m_pages.Grade() || classNo != m_pages.ClassNo())
        emit ShowClass(grade, classNo);
}

void CAdjustController::OnExchanged(const CExchangeCommand::SCells& cells, bool undo,
                                    bool saved)
{
    m_pages.Course().ClearMarks(cells.grade, cells.classNo);
    m_pages.SetSelection(SRect::NoSelection());
    m_Holding.SetSelected(-1);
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
    if (!locked) {
        QAction* park = menu.addAction(QString::fromUtf8(kPark));
        park->setShortcut(QKeySequence(Qt::Key_Delete));
        connect(park, &QAction::triggered, this, [this, day, period] { Park(day, period); });
    }
    return true;
}

// --- the holding area ---

const std::vector<SHeldLesson>& CAdjustController::Held()
{
    const int grade = m_pages.Grade();
    const int classNo = m_pages.ClassNo();
    if (!m_bHeldKnown || grade != m_nHeldGrade || classNo != m_nHeldClass) {
        // Read without a word of the file: the forms and the runs speak of it.
        CQuietDialog quiet;
        const CTecher_Course assignments(quiet, m_clock);
        m_Held = assignments.IsValid() ? CHoldingArea::Of(m_pages.Course(), assignments, grade, classNo)
                                       : std::vector<SHeldLesson> {};
        m_bHeldKnown = true;
        m_nHeldGrade = grade;
        m_nHeldClass = classNo;
        if (m_Holding.Selected() >= static_cast<int>(m_Held.size()))
            m_Holding.SetSelected(-1);
    }
    return m_Held;
}

QStringList CAdjustController::HeldRows()
{
    QStringList rows;
    for (const SHeldLesson& lesson : Held())
        rows << QString::fromStdString(CHoldingArea::Words(m_pages.Course(), lesson));
    return rows;
}

void CAdjustController::PaintHolding(QPainter& painter)
{
    if (m_pages.Mode() != EViewMode::Adjust || m_pages.Grade() == 0 || m_pages.ClassNo() == 0)
        return;
    m_Holding.SetRows(HeldRows());
    m_Holding.Paint(painter, ViewSize());
}

std::string CAdjustController::IncompleteNote()
{
    CQuietDialog quiet;
    const CTecher_Course assignments(quiet, m_clock);
    return assignments.IsValid() ? SLessonTally::Of(m_pages.Course(), assignments).IncompleteNote() : std::string();
}

bool CAdjustController::Park(int day, int period)
{
    CCourse& course = m_pages.Course();
    SLessonCell lesson {m_pages.Grade(), m_pages.ClassNo(), day, period, {}, {}};
    if (course.IsLessonFixed(lesson.grade, lesson.classNo, day, period)) {
        emit StatusText(QString::fromUtf8(kLockedNotParked));
        return false;
    }
    if (!course.GetLesson(lesson.grade, lesson.classNo, day, period, lesson.teacherId, lesson.subject)
        || lesson.teacherId.empty() || lesson.subject.empty()) {
        emit StatusText(QString::fromUtf8(kSelfStudyNotParked));
        return false;
    }
    const int before = m_Exchanges.index();
    m_Exchanges.push(new CParkCommand(
        course, lesson, [this](const SLessonCell& l) { ShowLessonClass(l.grade, l.classNo); },
        [this](const SLessonCell& l, bool in, bool saved) { OnHeldChanged(l, in, saved); },
        [this](const std::function<bool()>& save) { return WriteLocked(save); }));
    return m_Exchanges.index() > before;
}

bool CAdjustController::ParkSelected()
{
    if (m_pages.Mode() != EViewMode::Adjust || m_bDragging)
        return false;
    int day = 0;
    int period = 0;
    if (!SelectedCell(day, period)) {
        emit StatusText(QString::fromUtf8(kNothingToPark));
        return false;
    }
    return Park(day, period);
}

bool CAdjustController::PutBack(int row, int day, int period)
{
    if (row < 0 || row >= static_cast<int>(Held().size()))
        return false;
    const SHeldLesson held = m_Held[static_cast<std::size_t>(row)];
    CCourse& course = m_pages.Course();
    const std::string refusal = HeldRefusal(held, day, period);
    if (!refusal.empty()) {
        emit StatusText(QString::fromStdString(refusal));
        return false;
    }
    const SLessonCell lesson {m_pages.Grade(), m_pages.ClassNo(), day, period, held.teacherId, held.subject};
    const int before = m_Exchanges.index();
    SLessonCell standing {lesson.grade, lesson.classNo, day, period, {}, {}};
    course.GetLesson(lesson.grade, lesson.classNo, day, period, standing.teacherId, standing.subject);
    if (!standing.teacherId.empty() || !standing.subject.empty()) {
        // The cell's lesson goes to the holding area in its place.
        m_Exchanges.push(new CReplaceCommand(
            course, lesson, standing, [this](const SLessonCell& l) { ShowLessonClass(l.grade, l.classNo); },
            [this](const SLessonCell& in, const SLessonCell& out, bool undo, bool saved) {
                OnReplaced(in, out, undo, saved);
            },
            [this](const std::function<bool()>& save) { return WriteLocked(save); }));
        return m_Exchanges.index() > before;
    }
    m_Exchanges.push(new CPutBackCommand(
        course, lesson, [this](const SLessonCell& l) { ShowLessonClass(l.grade, l.classNo); },
        [this](const SLessonCell& l, bool in, bool saved) { OnHeldChanged(l, in, saved); },
        [this](const std::function<bool()>& save) { return WriteLocked(save); }));
    return m_Exchanges.index() > before;
}

std::string CAdjustController::HeldRefusal(const SHeldLesson& held, int day, int period)
{
    CCourse& course = m_pages.Course();
    std::string teacherId;
    std::string subject;
    // A self-study period holds no lesson that could wait in its stead.
    if (course.GetLesson(m_pages.Grade(), m_pages.ClassNo(), day, period, teacherId, subject)
        && teacherId.empty() != subject.empty())
        return CMoveJudge::CellWords(day, period) + ": " + kSelfStudyNotParked;
    return CMoveJudge(course).ReplaceRefusal(m_pages.Grade(), m_pages.ClassNo(), day, period, held.teacherId,
                                             held.subject);
}

void CAdjustController::MarkHeldPlaces(const SHeldLesson& held)
{
    CCourse& course = m_pages.Course();
    CMoveJudge(course).MarkPlaces(m_pages.Grade(), m_pages.ClassNo(), held.teacherId, held.subject);
    CCourse_Element* element = nullptr;
    if (!course.FindTimetable(m_pages.Grade(), m_pages.ClassNo(), element))
        return;
    // A lesson the held one may take the place of is marked too.
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            SCourseCell& cell = element->Cell(day, period);
            if (!cell.TeacherId.empty() || !cell.Subject.empty())
                cell.Mark = HeldRefusal(held, day, period).empty() ? 1 : 0;
        }
}

void CAdjustController::OnReplaced(const SLessonCell& in, const SLessonCell& out, bool undo, bool saved)
{
    m_pages.Course().ClearMarks(in.grade, in.classNo);
    m_pages.SetSelection(SRect::NoSelection());
    m_Holding.SetSelected(-1);
    m_bHeldKnown = false;
    const QString put = CHoldingCommand::Describe(m_pages.Course(), undo ? out : in);
    const QString parked = CHoldingCommand::Describe(m_pages.Course(), undo ? in : out);
    QString text;
    if (saved) {
        text = QStringLiteral("已放回") + put + QStringLiteral(", 已暂放") + parked + QStringLiteral(", 已存盘");
        const std::string note = IncompleteNote();
        text += note.empty() ? QStringLiteral("; 课程表已完整") : QStringLiteral("; ") + QString::fromStdString(note);
    } else {
        text = QStringLiteral("放回") + put + QStringLiteral("并暂放") + parked
            + QStringLiteral("后存盘失败, 课程表保持原样");
        m_dialog.Report(text.toStdString());
    }
    emit StatusText(text);
    emit Changed();
}

void CAdjustController::OnHeldChanged(const SLessonCell& lesson, bool in, bool saved)
{
    m_pages.Course().ClearMarks(lesson.grade, lesson.classNo);
    m_pages.SetSelection(SRect::NoSelection());
    m_Holding.SetSelected(-1);
    m_bHeldKnown = false;
    const QString what = CHoldingCommand::Describe(m_pages.Course(), lesson);
    QString text;
    if (saved) {
        text = (in ? QStringLiteral("已放回") : QStringLiteral("已暂放")) + what + QStringLiteral(", 已存盘");
        // The timetable saved with lessons waiting is an incomplete one.
        const std::string note = IncompleteNote();
        text += note.empty() ? QStringLiteral("; 课程表已完整") : QStringLiteral("; ") + QString::fromStdString(note);
    } else {
        text = (in ? QStringLiteral("放回") : QStringLiteral("暂放")) + what + QStringLiteral("后存盘失败, 课程表保持原样");
        m_dialog.Report(text.toStdString());
    }
    emit StatusText(text);
    emit Changed();
}
