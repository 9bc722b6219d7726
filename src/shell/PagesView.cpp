#include "PagesView.h"

#include "BandSurface.h"
#include "HoldingPane.h"
#include "PainterSurface.h"

#include "timetable/Course.h"
#include "timetable/NullSurface.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The hover highlight of the adjustment page.
constexpr int kHighlightPen = 10;
constexpr SRgb kHoverPen {255, 128, 64};
// White under it turns light blue (XOR), black text stays dark.
constexpr SRgb kHoverBrush {64, 16, 0};

} // namespace

CPagesView::CPagesView(QAbstractScrollArea& area, CCourse& course)
    : m_area(area)
    , m_course(course)
{
}

void CPagesView::ChooseClass(int grade, int classNo)
{
    m_nGrade = grade;
    m_nClass = classNo;
}

CPageDrawing CPagesView::Drawing() const
{
    return CPageDrawing(m_eMode, m_nGrade, m_nClass, m_TeacherId.toStdString(), m_Selection);
}

void CPagesView::Count()
{
    CNullSurface nothing;
    Drawing().Draw(m_course, nothing, m_nPageCount);
}

bool CPagesView::Paint(QPainter& painter, const QRect& area, const SRect& hover)
{
    const double s = Scale();
    const int scroll = m_area.verticalScrollBar()->value();
    painter.save();
    painter.translate(Left(), -scroll);
    painter.scale(s, s);
    const int top = static_cast<int>(std::floor((area.top() + scroll) / s));
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1 + scroll) / s));
    CPainterSurface surface(painter);
    CBandSurface band(surface, top, bottom);
    const int before = m_nPageCount;
    Drawing().Draw(m_course, band, m_nPageCount);
    if (m_eMode == EViewMode::Adjust && !hover.IsEmpty() && !(hover == m_Selection))
        band.XorRectangle(hover, kHighlightPen, kHoverPen, kHoverBrush);
    painter.restore();
    return m_nPageCount != before;
}

int CPagesView::PageAreaWidth() const
{
    const int width = m_area.viewport()->width();
    // The holding area stands beside the adjustment page.
    return m_eMode == EViewMode::Adjust ? width - CHoldingPane::WidthFor(width) : width;
}

double CPagesView::Scale() const
{
    const QWidget* viewport = m_area.viewport();
    const double width = std::max(1, PageAreaWidth()) / static_cast<double>(CCourse::kPageWidth);
    // The whole adjustment page, down to 第七节, where the window allows:
    // what a drop needs is on the screen.
    if (m_eMode != EViewMode::Adjust && !m_bFitPage)
        return width;
    const double height = std::max(1, viewport->height()) / static_cast<double>(CCourse::kPageHeight);
    return std::min(width, height);
}

int CPagesView::Left() const
{
    const int shown = static_cast<int>(std::lround(CCourse::kPageWidth * Scale()));
    return std::max(0, (PageAreaWidth() - shown) / 2);
}

QPoint CPagesView::ViewportPoint(int x, int y) const
{
    const double s = Scale();
    return {Left() + static_cast<int>(std::lround(x * s)),
            static_cast<int>(std::lround(y * s)) - m_area.verticalScrollBar()->value()};
}

SPoint CPagesView::PagePoint(const QPoint& viewportPoint) const
{
    const double s = Scale();
    return {static_cast<int>(std::floor((viewportPoint.x() - Left()) / s)),
            static_cast<int>(std::floor((viewportPoint.y() + m_area.verticalScrollBar()->value()) / s))};
}

int CPagesView::PixelHeight() const
{
    return static_cast<int>(std::ceil(m_nPageCount * CCourse::kPageHeight * Scale()));
}
