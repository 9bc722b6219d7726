#include "constraints/TextGrid.h"

CTextGrid::CTextGrid(int columnCount)
    : m_nColumnCount(columnCount < 1 ? 1 : columnCount)
{
}

bool CTextGrid::Contains(int row, int column) const
{
    return row >= 0 && row < GetRowCount() && column >= 0 && column < m_nColumnCount;
}

std::string CTextGrid::GetCellText(int row, int column) const
{
    if (!Contains(row, column))
        return {};
    return m_Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CTextGrid::SetCellText(int row, int column, const std::string& text)
{
    if (Contains(row, column))
        m_Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void CTextGrid::AppendRow(const std::string& label)
{
    m_Rows.emplace_back(static_cast<std::size_t>(m_nColumnCount));
    m_Rows.back()[0] = label;
}
