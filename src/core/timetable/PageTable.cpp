#include "timetable/PageTable.h"

#include <numeric>
#include <utility>

namespace {

constexpr int kThickPen = 10;
constexpr SRgb kBlack {0, 0, 0};
// Texts stand this far in from a column's left line.
constexpr int kTextInset = 20;

const SFont kHeadFont {"宋体", 55, 800, false};
const SFont kCellFont {"宋体", 55, 400, false};

} // namespace

CPageTable::CPageTable(std::vector<std::string> heads, std::vector<int> widths)
    : m_Heads(std::move(heads))
    , m_Widths(std::move(widths))
{
    m_Heads.resize(m_Widths.size());
}

int CPageTable::Width() const
{
    return std::accumulate(m_Widths.begin(), m_Widths.end(), 0);
}

int CPageTable::ColumnLeft(int left, int column) const
{
    for (int i = 0; i < column && i < ColumnCount(); ++i)
        left += m_Widths[static_cast<std::size_t>(i)];
    return left;
}

const SFont& CPageTable::HeadFont()
{
    return kHeadFont;
}

const SFont& CPageTable::CellFont()
{
    return kCellFont;
}

int CPageTable::Draw(IDrawSurface& surface, int left, int top,
                     const std::vector<std::vector<std::string>>& rows) const
{
    const int right = left + Width();
    const int rowCount = static_cast<int>(rows.size()) + 1;
    const int bottom = top + rowCount * kRowHeight;
    const int textDown = (kRowHeight - kCellFont.height) / 2;
    surface.Save();
    // The lines: thick above and below the head and below the last row.
    for (int row = 0; row <= rowCount; ++row) {
        if (row <= 1 || row == rowCount)
            surface.SelectPen(kThickPen, kBlack);
        else
            surface.SelectDefaultPen();
        surface.Line(left, top + row * kRowHeight, right, top + row * kRowHeight);
    }
    for (int column = 0; column <= ColumnCount(); ++column) {
        if (column == 0 || column == ColumnCount())
            surface.SelectPen(kThickPen, kBlack);
        else
            surface.SelectDefaultPen();
        const int x = ColumnLeft(left, column);
        surface.Line(x, top, x, bottom);
    }
    surface.SetTextColour(kBlack);
    surface.SelectFont(kHeadFont);
    for (int column = 0; column < ColumnCount(); ++column)
        surface.Text(ColumnLeft(left, column) + kTextInset, top + textDown,
                     m_Heads[static_cast<std::size_t>(column)]);
    surface.SelectFont(kCellFont);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int y = top + static_cast<int>(row + 1) * kRowHeight + textDown;
        for (int column = 0; column < ColumnCount(); ++column)
            if (static_cast<std::size_t>(column) < rows[row].size()
                && !rows[row][static_cast<std::size_t>(column)].empty())
                surface.Text(ColumnLeft(left, column) + kTextInset, y,
                             rows[row][static_cast<std::size_t>(column)]);
    }
    surface.Restore();
    return bottom;
}
