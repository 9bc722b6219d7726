#include "BandSurface.h"

#include <algorithm>

namespace {

// Room below a text's top for its characters: more than the tallest face of
// the pages (90 units for the title).
constexpr int kTextDepth = 120;
// Room for half of the thickest pen.
constexpr int kPenReach = 10;

} // namespace

CBandSurface::CBandSurface(IDrawSurface& target, int top, int bottom)
    : m_target(target)
    , m_nTop(top)
    , m_nBottom(bottom)
{
}

bool CBandSurface::Shows(int low, int high)
{
    const bool shows = high >= m_nTop && low < m_nBottom;
    ++(shows ? m_nPassed : m_nHeldBack);
    return shows;
}

void CBandSurface::Save()
{
    m_target.Save();
}

void CBandSurface::Restore()
{
    m_target.Restore();
}

void CBandSurface::SelectFont(const SFont& font)
{
    m_target.SelectFont(font);
}

void CBandSurface::SelectDefaultPen()
{
    m_target.SelectDefaultPen();
}

void CBandSurface::SelectPen(int width, SRgb colour)
{
    m_target.SelectPen(width, colour);
}

void CBandSurface::SetTextColour(SRgb colour)
{
    m_target.SetTextColour(colour);
}

void CBandSurface::Line(int x1, int y1, int x2, int y2)
{
    if (Shows(std::min(y1, y2) - kPenReach, std::max(y1, y2) + kPenReach))
        m_target.Line(x1, y1, x2, y2);
}

void CBandSurface::Polyline(const std::vector<SPoint>& points)
{
    if (points.empty())
        return;
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const SPoint& a, const SPoint& b) { return a.y < b.y; });
    if (Shows(low->y - kPenReach, high->y + kPenReach))
        m_target.Polyline(points);
}

void CBandSurface::Text(int x, int y, const std::string& utf8)
{
    if (Shows(y, y + kTextDepth))
        m_target.Text(x, y, utf8);
}

void CBandSurface::XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush)
{
    if (Shows(rect.top - penWidth, rect.bottom + penWidth))
        m_target.XorRectangle(rect, penWidth, pen, brush);
}
