#pragma once

#include <string>

// Rows of text cells under numbered columns, as the period-grid forms show
// them: column 0 holds the row label, columns 1 and up the day cells. The
// grid file operations (CInfomation) need nothing more than this.
class ICellGrid {
public:
    virtual ~ICellGrid() = default;

    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    // The empty text for a cell outside the grid.
    virtual std::string GetCellText(int row, int column) const = 0;
    // Does nothing for a cell outside the grid.
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
    // A new last row whose column 0 is `label` and whose other cells are empty.
    virtual void AppendRow(const std::string& label) = 0;
    virtual void RemoveAllRows() = 0;
};
