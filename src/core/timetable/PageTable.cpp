/*
 * Draws a ruled table in three passes: horizontal lines, vertical lines, then the texts of the
 * head and the rows. All positions come from the fixed row height and the running sum of the
 * column widths. Draw does not measure, wrap or cut texts, so the widths must suit what is written
 * in them.
 */
#include "timetable/PageTable.h"

#include <numeric>
#include <utility>

namespace {

// In 0.1 mm like all page coordinates, so the thick lines are 1 mm wide.
constexpr int kTableThickPen = 10;
constexpr SRgb kTableBlack {0, 0, 0};
// Texts stand this far in from a column's left line.
constexpr int kTableTextInset = 20;

const SFont kTableHeadFont {"宋体", 55, 800, false};
const SFont kTableCellFont {"宋体", 55, 400, false};

} // namespace

CPageTable::CPageTable(std::vector<std::string> heads, std::vector<int> widths)
    : m_Heads(std::move(heads))
    , m_Widths(std::move(widths))
{
    // Makes one head per column: missing heads become empty and surplus ones are dropped, so Draw
    // can index the heads by column.
    m_Heads.resize(m_Widths.size());
}

int CPageTable::Width() const
{
    return std::accumulate(m_Widths.begin(), m_Widths.end(), 0);
}

int CPageTable::ColumnLeft(int left, int column) const
{
    // Stops at the last column, so column == ColumnCount() gives the table's right edge. Widths
    // 200 and 300 from left 0 give 0, 200 and 500.
    for (int i = 0; i < column && i < ColumnCount(); ++i)
        left += m_Widths[static_cast<std::size_t>(i)];
    return left;
}

const SFont& CPageTable::HeadFont()
{
    return kTableHeadFont;
}

const SFont& CPageTable::CellFont()
{
    return kTableCellFont;
}

int CPageTable::Draw(IDrawSurface& surface, int left, int top,
                     const std::vector<std::vector<std::string>>& rows) const
{
    const int right = left + Width();
    // One more than the rows, for the head: two rows make 3 * 110 = 330 units of height.
    const int rowCount = static_cast<int>(rows.size()) + 1;
    const int bottom = top + rowCount * kRowHeight;
    // Centres the font height in the row, rounded down: (110 - 55) / 2 = 27.
    const int textDown = (kRowHeight - kTableCellFont.height) / 2;
    surface.Save();
    // The lines: thick above and below the head and below the last row.
    for (int row = 0; row <= rowCount; ++row) {
        // With no rows, rowCount is 1 and the head stands alone between two thick lines.
        if (row <= 1 || row == rowCount)
            surface.SelectPen(kTableThickPen, kTableBlack);
        else
            surface.SelectDefaultPen();
        surface.Line(left, top + row * kRowHeight, right, top + row * kRowHeight);
    }
    for (int column = 0; column <= ColumnCount(); ++column) {
        if (column == 0 || column == ColumnCount())
            surface.SelectPen(kTableThickPen, kTableBlack);
        else
            surface.SelectDefaultPen();
        const int x = ColumnLeft(left, column);
        surface.Line(x, top, x, bottom);
    }
    surface.SetTextColour(kTableBlack);
    surface.SelectFont(kTableHeadFont);
    for (int column = 0; column < ColumnCount(); ++column)
        surface.Text(ColumnLeft(left, column) + kTableTextInset, top + textDown,
                     m_Heads[static_cast<std::size_t>(column)]);
    surface.SelectFont(kTableCellFont);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Skips the head row, so the first row's text starts at top + 110 + 27. Texts beyond the
        // last column are not drawn.
        const int y = top + static_cast<int>(row + 1) * kRowHeight + textDown;
        for (int column = 0; column < ColumnCount(); ++column)
            if (static_cast<std::size_t>(column) < rows[row].size()
                && !rows[row][static_cast<std::size_t>(column)].empty())
                surface.Text(ColumnLeft(left, column) + kTableTextInset, y,
                             rows[row][static_cast<std::size_t>(column)]);
    }
    surface.Restore();
    return bottom;
}
