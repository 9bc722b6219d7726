#pragma once

#include <string>

// One lesson of a class and the cell it stands in, or stood in: what the
// holding area's commands take out and put back.
struct SLessonCell {
    int grade = 0;
    int classNo = 0;
    int day = 0;
    int period = 0;
    std::string teacherId;
    std::string subject;
};
