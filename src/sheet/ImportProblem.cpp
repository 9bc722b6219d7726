#include "ImportProblem.h"

#include "HeaderRow.h"

std::string SImportProblem::Text() const
{
    std::string text = "工作表(" + sheet + ")";
    if (row > 0)
        text += "第" + std::to_string(row) + "行";
    if (cell >= 0)
        text += CHeaderRow::ColumnLetters(cell) + "列";
    if (!header.empty())
        text += "(" + header + ")";
    return text + ": " + what;
}

std::string SImportProblem::ListText(const std::vector<SImportProblem>& problems,
                                     std::size_t limit)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < limit; ++i)
        text += problems[i].Text() + "\n";
    if (problems.size() > limit)
        text += "……还有" + std::to_string(problems.size() - limit) + "处错误\n";
    return text;
}
