#pragma once

#include "SheetData.h"

#include <cstddef>
#include <string>

// Collects the cells a reader finds into a workbook's sheets, within the
// limits of a spreadsheet (1,048,576 rows, 16,384 columns) and of what a
// reader holds in memory: cells count with their text, rows with their
// slot, so that a small file that names a far cell or repeats a long text
// many times cannot take all the memory there is. The bound is many times
// the data of the largest school, with the clerk's other sheets beside it.
//
// Empty texts are not kept; each sheet ends with its last row that holds a
// text, and each row with its last text.
class CSheetBuilder {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    explicit CSheetBuilder(SWorkbookData& book);

    // Starts the next sheet; cells go to it from now on.
    void StartSheet(const std::string& name);
    // Whether a cell (0-based) lies within a sheet's limits.
    static bool InRange(long long row, long long column);
    // Sets a cell (0-based, within range) of the current sheet. False when
    // the workbook would go beyond what a reader holds.
    bool Set(int row, int column, std::string text);
    // The message when Set() failed, naming the file.
    static std::string TooMuchMessage(const std::string& file);

private:
    SWorkbookData& m_book;
    std::size_t m_bytes = 0;
};
