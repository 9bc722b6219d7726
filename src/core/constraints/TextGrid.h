#pragma once

#include "constraints/CellGrid.h"

#include <string>
#include <vector>

// A cell grid held in memory: a fixed number of columns and any number of
// rows of text.
class CTextGrid : public ICellGrid {
public:
    explicit CTextGrid(int columnCount);

    int GetRowCount() const override { return static_cast<int>(m_Rows.size()); }
    int GetColumnCount() const override { return m_nColumnCount; }
    std::string GetCellText(int row, int column) const override;
    void SetCellText(int row, int column, const std::string& text) override;
    void AppendRow(const std::string& label) override;
    void RemoveAllRows() override { m_Rows.clear(); }

private:
    bool Contains(int row, int column) const;

    int m_nColumnCount;
    std::vector<std::vector<std::string>> m_Rows;
};
