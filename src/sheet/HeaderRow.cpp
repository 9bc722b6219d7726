#include "HeaderRow.h"

bool CHeaderRow::Find(const SSheetData& sheet, const SSheetLayout& layout)
{
    for (std::size_t r = 0; r < sheet.rows.size() && r < kSearchedRows; ++r)
        if (Match(sheet.rows[r], layout, m_cells)) {
            m_row = r;
            return true;
        }
    m_cells.clear();
    return false;
}

int CHeaderRow::CellOf(std::size_t column) const
{
    return column < m_cells.size() ? m_cells[column] : -1;
}

bool CHeaderRow::Match(const std::vector<std::string>& row, const SSheetLayout& layout,
                       std::vector<int>& cells)
{
    std::vector<std::string> heads;
    heads.reserve(row.size());
    for (const std::string& cell : row)
        heads.push_back(CSchoolSheets::Normalised(cell));
    std::vector<bool> taken(heads.size(), false);
    cells.assign(layout.columns.size(), -1);
    std::size_t found = 0;
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
        const SSheetColumn& column = layout.columns[c];
        std::vector<std::string> names {column.header};
        names.insert(names.end(), column.otherHeaders.begin(), column.otherHeaders.end());
        // The header itself first, then the other names in their order.
        for (const std::string& name : names) {
            const std::string wanted = CSchoolSheets::Normalised(name);
            for (std::size_t h = 0; h < heads.size() && cells[c] < 0; ++h)
                if (!taken[h] && heads[h] == wanted) {
                    taken[h] = true;
                    cells[c] = static_cast<int>(h);
                }
            if (cells[c] >= 0)
                break;
        }
        if (cells[c] >= 0)
            ++found;
        else if (column.required)
            return false;
    }
    return found >= layout.minColumns;
}

std::string CHeaderRow::ColumnLetters(int cell)
{
    std::string letters;
    for (int n = cell + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}
