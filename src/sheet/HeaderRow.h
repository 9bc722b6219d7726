#pragma once

#include "SchoolSheets.h"
#include "SheetData.h"

#include <string>
#include <vector>

// Where the columns of a sheet stand: the header row is the first of the
// sheet's first rows that holds every required column of a layout (so a
// title above it is passed over), and each column is found by its header
// or one of its other headers, in any order; other columns are ignored.
class CHeaderRow {
public:
    // How far down a header row is looked for.
    static constexpr std::size_t kSearchedRows = 30;

    // False when none of the first rows holds the layout's columns.
    bool Find(const SSheetData& sheet, const SSheetLayout& layout);

    // The header row's index in the sheet's rows.
    std::size_t Row() const { return m_row; }
    // The cell index of the layout's column `column`; -1 when the sheet
    // lacks it.
    int CellOf(std::size_t column) const;
    bool Has(std::size_t column) const { return CellOf(column) >= 0; }

    // The spreadsheet's name of a column: A, B, …, Z, AA, …
    static std::string ColumnLetters(int cell);

private:
    // The columns `row` holds, by the layout's order; false when it lacks
    // a required one or holds fewer than the layout asks.
    static bool Match(const std::vector<std::string>& row, const SSheetLayout& layout,
                      std::vector<int>& cells);

    std::size_t m_row = 0;
    std::vector<int> m_cells;
};
