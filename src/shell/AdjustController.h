#pragma once

#include "ExchangeCommand.h"
#include "HoldingCommand.h"
#include "HoldingPane.h"

#include "foundation/SystemClock.h"
#include "timetable/HoldingArea.h"
#include "timetable/PageRect.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUndoStack>

#include <string>
#include <vector>

class CPagesView;
class IUserDialog;
class QAbstractScrollArea;
class QMenu;
class QMouseEvent;
class QPainter;

// The manual adjustment on the adjustment page: the hover highlight, the
// selected cell with its partners anywhere in the class's week, why any
// other cell is no partner (CMoveJudge, said when the pointer is over it or
// the lesson is dropped on it), dragging a lesson onto a partner; the
// holding area (暂放区) beside the page, into which a lesson is dragged out
// of its cell and from which it is dragged into a free cell; the changes
// made, on an undo stack; locking a lesson in its cell (GDKC.txt) and
// unlocking it.
class CAdjustController : public QObject {
    Q_OBJECT
public:
    CAdjustController(QAbstractScrollArea& area, CPagesView& pages, IUserDialog& dialog,
                      QObject* parent = nullptr);

    // The mouse on the adjustment page; false when the event is not for it.
    bool Press(const QPoint& at);
    bool Move(const QPoint& at);
    bool Release(const QPoint& at);

    // A repaint forgets the selected cell and the hover highlight; the
    // drawing of the page says whether dragging can start.
    void ForgetOnRepaint();
    void SetDragReady(bool ready) { m_bDragReady = ready; }
    bool IsDragReady() const { return m_bDragReady; }
    bool IsDragging() const { return m_bDragging; }
    const QImage& DragImage() const { return m_DragImage; }
    QPoint DragImageAt() const { return m_DragAt - m_DragHotSpot; }
    SRect Hover() const { return m_Hover; }
    void ClearHover() { m_Hover = SRect::Empty(); }

    // What the status bar says on the adjustment page.
    static QString Hint();

    // What the pointer is over says: why the lesson picked may not go
    // there, or that it may; empty when nothing is picked or the pointer is
    // on no cell.
    const QString& HoverText() const { return m_HoverText; }

    // --- the holding area ---
    // The lessons of the class shown that wait in it.
    const std::vector<SHeldLesson>& Held();
    // The texts of its rows, as the strip shows them.
    QStringList HeldRows();
    // The timetable was read again: what waits is counted anew.
    void ForgetHeld() { m_bHeldKnown = false; }
    // Draws the strip beside the page (viewport pixels).
    void PaintHolding(QPainter& painter);
    // Takes the lesson of the cell out into the holding area; false when
    // nothing changed (a free cell, a locked lesson, a save refused).
    bool Park(int day, int period);
    // The key: the lesson of the selected cell to the holding area.
    bool ParkSelected();
    // Puts the waiting lesson `row` into the cell, free or not: a lesson
    // standing there goes to the holding area in its place (one step to
    // undo). False, the reason said, when the rules refuse it there.
    bool PutBack(int row, int day, int period);

    // Locks the lesson of the cell, or unlocks it when it is locked; the
    // page shows it at once. False when nothing changed (a cell without a
    // lesson, a file that could not be read or written).
    bool ToggleLock(int day, int period);
    // The lock key: toggles the lock of the selected cell.
    bool ToggleSelectedLock();
    // The context menu for the point: "锁定这节课" or "取消锁定" for a
    // lesson, and "放到暂放区" for one not locked; nothing (false)
    // elsewhere.
    bool FillMenu(QMenu& menu, const QPoint& at);

    QUndoStack& Exchanges() { return m_Exchanges; }
    const QUndoStack& Exchanges() const { return m_Exchanges; }

signals:
    void StatusText(const QString& text);
    // The page must be laid out and drawn again (after an exchange).
    void Changed();
    // The class of an exchange about to be undone or redone is to be shown.
    void ShowClass(int grade, int classNo);

private:
    // The drag image from the pixels of `cell` (viewport), held at `at`.
    void BeginDrag(const QPoint& at, const QRect& cell);
    // The selected cell's pixels in the view.
    QRect SelectionPixels() const;
    bool PressHeld(const QPoint& at, int row);
    // Why the lesson picked (a cell or a waiting lesson) may not go to the
    // cell; "" when it may.
    std::string RefusalAt(int day, int period);
    // The hover text for the cell under the pointer (0, 0: none).
    void ShowReasonAt(int day, int period, bool tip, const QPoint& at);
    void OnHeldChanged(const SLessonCell& lesson, bool in, bool saved);
    void OnReplaced(const SLessonCell& in, const SLessonCell& out, bool undo, bool saved);
    // Why the waiting lesson may not go into the cell (taking the place of
    // a lesson there); "" when it may.
    std::string HeldRefusal(const SHeldLesson& held, int day, int period);
    // Marks the cells the waiting lesson may go into, free or not.
    void MarkHeldPlaces(const SHeldLesson& held);
    void ShowLessonClass(int grade, int classNo);
    // "课程表不完整: 还有N节课未排" as the assignments stand, empty when complete.
    std::string IncompleteNote();
    QSize ViewSize() const;
    void ScrollNearEdge(const QPoint& at);
    // The cell of the selection rectangle, false when none is selected.
    bool SelectedCell(int& day, int& period) const;
    // The cell of the adjustment page under a point of the view.
    bool CellAt(const QPoint& at, int& day, int& period, SRect& cell) const;
    void OnExchanged(const CExchangeCommand::SCells& cells, bool undo, bool saved);
    // Runs a write of the adjustment (COURSE.txt, GDKC.txt) under the
    // school's lock; refused, reported, while another program writes it.
    bool WriteLocked(const std::function<bool()>& write);

    QAbstractScrollArea& m_area;
    CPagesView& m_pages;
    IUserDialog& m_dialog;
    QUndoStack m_Exchanges;
    bool m_bDragReady = false;
    bool m_bDragging = false;
    QImage m_DragImage;
    QPoint m_DragHotSpot;
    QPoint m_DragAt;
    SRect m_Hover = SRect::Empty();
    int m_nSelectedDay = 0;
    int m_nSelectedPeriod = 0;
    int m_nSourceDay = 0;
    int m_nSourcePeriod = 0;
    // The waiting lesson dragged (-1: a lesson of the page, or none).
    int m_nHeldSource = -1;
    QString m_HoverText;
    int m_nReasonDay = 0;
    int m_nReasonPeriod = 0;
    CSystemClock m_clock;
    CHoldingPane m_Holding;
    std::vector<SHeldLesson> m_Held;
    bool m_bHeldKnown = false;
    int m_nHeldGrade = 0;
    int m_nHeldClass = 0;
};
