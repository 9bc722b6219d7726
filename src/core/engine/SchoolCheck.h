#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CDataSet;

// Looks over the school data and the constraints for what stands in the
// way of a timetable, before any lesson is placed.
class CSchoolCheck {
public:
    // The tables as the data set read them, the ages as of `currentYear`.
    CSchoolCheck(const CDataSet& data, int currentYear);

    const std::vector<SSchoolProblem>& Problems() const { return m_problems; }
    bool HasInfeasible() const;
    // Something that must be mended before a run (infeasible or must-fix).
    bool HasBlocking() const;

private:
    void Append(std::vector<SSchoolProblem> problems);

    std::vector<SSchoolProblem> m_problems;
};
