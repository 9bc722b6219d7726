#pragma once

#include "timetable/DrawSurface.h"

#include <string>
#include <vector>

// A table of texts on a printed page: a head row between thick lines, then
// rows between thin ones, columns of fixed widths. The notices and the day's
// board of the cover pages are drawn with it.
class CPageTable {
public:
    static constexpr int kRowHeight = 110;

    CPageTable(std::vector<std::string> heads, std::vector<int> widths);

    int Width() const;
    int ColumnCount() const { return static_cast<int>(m_Widths.size()); }
    // The left of column `column` (0-based) of a table drawn from `left`.
    int ColumnLeft(int left, int column) const;

    // Draws the head and `rows` (each with one text per column; missing
    // texts are left empty) from (left, top); gives the y below the last
    // row. The surface's font and pen come back as they were.
    int Draw(IDrawSurface& surface, int left, int top,
             const std::vector<std::vector<std::string>>& rows) const;

    static const SFont& HeadFont();
    static const SFont& CellFont();

private:
    std::vector<std::string> m_Heads;
    std::vector<int> m_Widths;
};
