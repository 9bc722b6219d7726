#pragma once

#include "ExchangeCommand.h"

#include "timetable/PageRect.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUndoStack>

class CPagesView;
class IUserDialog;
class QAbstractScrollArea;
class QMenu;
class QMouseEvent;

// The manual adjustment on the adjustment page: the hover highlight, the
// selected cell with its partners, dragging a lesson onto a partner, and
// the exchanges made, on an undo stack; locking a lesson in its cell
// (GDKC.txt) and unlocking it.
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

    // Locks the lesson of the cell, or unlocks it when it is locked; the
    // page shows it at once. False when nothing changed (a cell without a
    // lesson, a file that could not be read or written).
    bool ToggleLock(int day, int period);
    // The lock key: toggles the lock of the selected cell.
    bool ToggleSelectedLock();
    // The context menu for the point: "锁定这节课" or "取消锁定" for a
    // lesson, nothing (false) elsewhere.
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
    void BeginDrag(const QPoint& at);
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
};
