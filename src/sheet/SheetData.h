#pragma once

#include <string>
#include <vector>

// One sheet as the spreadsheet shows it: rows[r][c] is the text of the cell at spreadsheet row r+1, column c+1
// (UTF-8). Blank rows are kept as empty vectors so that row numbers stay as the spreadsheet shows them; rows may be
// shorter than others. Numbers are given as the spreadsheet would show a plain number: integral values without a
// decimal point ("3", not "3.0" or "3.000000"), others in shortest round-trip form. Booleans "TRUE"/"FALSE",
// errors as their text (e.g. "#N/A"), dates as their serial number text. Cell text is NOT trimmed here.
struct SSheetData {
    std::string name;
    std::vector<std::vector<std::string>> rows;
};

struct SWorkbookData {
    std::vector<SSheetData> sheets; // in workbook order
};
