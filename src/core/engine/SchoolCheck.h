#pragma once

#include "engine/SchoolProblem.h"

#include <string>
#include <vector>

class CClass_Num;
class CCourse_Num;
class CDataSet;
class CTecher;
class CTecher_Course;

// Looks over the school data and the constraints for what stands in the
// way of a timetable, before any lesson is placed.
class CSchoolCheck {
public:
    // The names the checks written before SSchoolProblem had its own
    // header know it by.
    using SProblem = SSchoolProblem;
    using ESeverity = SSchoolProblem::ESeverity;

    // The tables as the data set read them, the ages as of `currentYear`.
    CSchoolCheck(const CDataSet& data, int currentYear);

    const std::vector<SSchoolProblem>& Problems() const { return m_problems; }
    bool HasInfeasible() const;
    // Something that must be mended before a run (infeasible or must-fix).
    bool HasBlocking() const;

private:
    void Add(ESeverity severity, const std::string& file, int line, std::string text);

    std::vector<SSchoolProblem> m_problems;
};
