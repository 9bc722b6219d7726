#pragma once

#include <string>
#include <vector>

// What is wrong with a workbook that is to be imported, and where: the
// sheet, the row as the spreadsheet numbers it and the column, by its
// letter and its header.
struct SImportProblem {
    std::string sheet;
    int row = 0;   // from 1; 0 for the sheet as a whole
    int cell = -1; // from 0; -1 for the row as a whole
    std::string header;
    std::string what;

    // "工作表(任课)第12行E列(科目): 科目(信息技术)不是学校的科目"
    std::string Text() const;
    // One problem a line, at most `limit` of them, then how many more.
    static std::string ListText(const std::vector<SImportProblem>& problems, std::size_t limit);
};
