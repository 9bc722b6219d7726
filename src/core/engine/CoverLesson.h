#pragma once

#include "schooldata/SchoolDate.h"

#include <string>
#include <vector>

// One lesson of an absent teacher to cover on a date: one period, or both
// periods of a double lesson (two periods in a row of one subject and one
// teacher in a class), which one teacher covers whole.
struct SCoverLesson {
    SSchoolDate date;
    int grade = 0;
    int classNo = 0;
    std::string subject;
    std::string teacherId;    // the absent teacher, whose lesson it is that date
    std::vector<int> periods; // ascending; one or two

    bool IsDouble() const { return periods.size() > 1; }
    int FirstPeriod() const { return periods.empty() ? 0 : periods.front(); }
    friend bool operator==(const SCoverLesson&, const SCoverLesson&) = default;
};
