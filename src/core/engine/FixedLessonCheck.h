#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CClass_Num;
class CCourse_Num;
class CFixedLessons;
class CPlacementRules;
class CTecher_Course;

// What keeps the fixed lessons from standing where they are, each naming
// GDKC.txt and the lesson's line: a day or period outside the week, a
// class, subject or teacher that does not exist, a lesson beyond its
// assignment, a class or a teacher twice in a period, and a period that a
// placement rule forbids. Every one refuses a run.
std::vector<SSchoolProblem> CheckFixedLessons(const CClass_Num& classes,
                                                      const CCourse_Num& lessons,
                                                      const CTecher_Course& assignments,
                                                      const CPlacementRules& rules,
                                                      const CFixedLessons& fixedLessons);
