/*
 * Runs the school check once, in the constructor, and answers from its stored problems how many
 * block a run and which lines a refused run shows.
 */
#include "engine/RunStart.h"


#include <algorithm>

CRunStart::CRunStart(const CDataSet& data, int currentYear)
    : m_check(data, currentYear)
{
}

int CRunStart::BlockingCount() const
{
    return static_cast<int>(std::count_if(Problems().begin(), Problems().end(),
                                          [](const SSchoolProblem& p) { return p.Blocks(); }));
}

std::string CRunStart::Verdict() const
{
    return "有" + std::to_string(BlockingCount()) + "个问题必须改正后才能排课";
}

std::vector<std::string> CRunStart::RefusalLines(const std::string& ending) const
{
    std::vector<std::string> lines;
    for (const SSchoolProblem& problem : Problems())
        if (problem.Blocks())
            lines.push_back(problem.Describe());
    // One infeasible problem anywhere replaces the counted verdict, since mending the others would
    // not help.
    lines.push_back(m_check.HasInfeasible() ? "以上数据不可能排出完整的课程表" + ending
                                            : Verdict() + ending);
    return lines;
}
