#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CClass_Num;
class CCourse_Num;
class CTecher;
class CTecher_Course;

// The teaching assignments held against the lesson counts and the teacher
// records, each finding naming the line to mend and what to change: a
// class whose lessons of a subject are assigned more or fewer than the
// lesson counts ask; an assignment to a class whose grade or stream has no
// lessons of that subject; an assignment whose teacher number has no
// record.
std::vector<SSchoolProblem> CheckAssignments(const CClass_Num& classes,
                                                     const CCourse_Num& lessons,
                                                     const CTecher& teachers,
                                                     const CTecher_Course& assignments);
