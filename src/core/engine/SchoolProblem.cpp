#include "engine/SchoolProblem.h"

std::string SSchoolProblem::Describe() const
{
    std::string where = file;
    if (line > 0)
        where += " 第" + std::to_string(line) + "行";
    return where.empty() ? text : where + ": " + text;
}
