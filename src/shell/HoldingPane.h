#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QPoint;

// The holding area (暂放区) beside the adjustment page: a strip at the
// right of the view with one row for each lesson of the class waiting
// there. It is laid out in the view's pixels, whatever the page's scale,
// and knows nothing of the timetable: its rows are given as texts.
class CHoldingPane {
public:
    static constexpr const char* kTitle = "暂放区";
    static constexpr const char* kEmptyHint = "把一节课拖到这里暂放";

    // The width the strip takes of a view `viewWidth` wide.
    static int WidthFor(int viewWidth);

    void SetRows(const QStringList& rows) { m_Rows = rows; }
    const QStringList& Rows() const { return m_Rows; }
    // The row picked (-1: none) and whether a lesson dragged from the page
    // is over the strip now.
    void SetSelected(int row) { m_nSelected = row; }
    int Selected() const { return m_nSelected; }
    void SetDropTarget(bool over) { m_bDropTarget = over; }

    // The strip and its rows in a view of `view` size.
    static QRect Area(const QSize& view);
    QRect RowRect(const QSize& view, int row) const;
    // The row under a point of the view: -1 when none, kNoRow on the
    // strip but not on a row, kOutside off the strip.
    static constexpr int kNoRow = -1;
    static constexpr int kOutside = -2;
    int HitTest(const QSize& view, const QPoint& at) const;

    void Paint(QPainter& painter, const QSize& view) const;

private:
    QStringList m_Rows;
    int m_nSelected = -1;
    bool m_bDropTarget = false;
};
