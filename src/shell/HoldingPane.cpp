/*
 * Places and draws a strip along the right edge of a view, with a title above text rows or a hint
 * when there are none, and finds the row under a point. Paint and HitTest both take their
 * rectangles from Area and RowRect, so a point hits the row drawn there as long as both get the
 * same view size.
 */
#include "HoldingPane.h"

#include <QFont>
#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace {

constexpr int kMinWidth = 120;
constexpr int kMaxWidth = 220;
constexpr int kMargin = 8;
constexpr int kTitleHeight = 30;
constexpr int kRowHeight = 28;
constexpr int kRowGap = 4;

const QColor kBackground(246, 244, 236);
const QColor kDropBackground(255, 236, 214);
const QColor kBorder(180, 170, 150);
const QColor kRow(255, 255, 255);
const QColor kSelectedRow(255, 208, 160);
const QColor kText(40, 40, 40);
const QColor kHint(128, 128, 128);

} // namespace

int CHoldingPane::WidthFor(int viewWidth)
{
    // A sixth of the view, within limits: 600 gives 100, raised to 120; 900 gives 150; 1800 gives
    // 300, cut to 220.
    return std::clamp(viewWidth / 6, kMinWidth, kMaxWidth);
}

QRect CHoldingPane::Area(const QSize& view)
{
    const int width = WidthFor(view.width());
    return QRect(view.width() - width, 0, width, view.height());
}

QRect CHoldingPane::RowRect(const QSize& view, int row) const
{
    const QRect area = Area(view);
    // Rows repeat every 28 + 4 = 32 pixels below the title, so row 2 starts at 30 + 64 = 94.
    return QRect(area.left() + kMargin, area.top() + kTitleHeight + row * (kRowHeight + kRowGap),
                 area.width() - 2 * kMargin, kRowHeight);
}

int CHoldingPane::HitTest(const QSize& view, const QPoint& at) const
{
    if (!Area(view).contains(at))
        return kOutside;
    for (int row = 0; row < m_Rows.size(); ++row)
        if (RowRect(view, row).contains(at))
            return row;
    // Reached for the title, the margins and the gaps between rows as well as the space below
    // them.
    return kNoRow;
}

void CHoldingPane::Paint(QPainter& painter, const QSize& view) const
{
    const QRect area = Area(view);
    painter.save();
    painter.fillRect(area, m_bDropTarget ? kDropBackground : kBackground);
    painter.setPen(kBorder);
    painter.drawLine(area.topLeft(), area.bottomLeft());
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kText);
    painter.drawText(QRect(area.left() + kMargin, area.top(), area.width() - 2 * kMargin, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kTitle));
    font.setBold(false);
    painter.setFont(font);
    if (m_Rows.isEmpty()) {
        painter.setPen(kHint);
        // Twice a row's height, 56 pixels, leaves the hint room to wrap in a narrow strip.
        painter.drawText(RowRect(view, 0).adjusted(0, 0, 0, kRowHeight), Qt::AlignLeft | Qt::TextWordWrap,
                         QString::fromUtf8(kEmptyHint));
    }
    for (int row = 0; row < m_Rows.size(); ++row) {
        const QRect rect = RowRect(view, row);
        painter.setPen(kBorder);
        painter.setBrush(row == m_nSelected ? kSelectedRow : kRow);
        // The pen draws the right and bottom edges one pixel beyond the rectangle's size, so it is
        // shrunk to keep the outline inside the row.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(kText);
        painter.drawText(rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_Rows[row], Qt::ElideRight, rect.width() - 12));
    }
    painter.restore();
}
