#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CClass_Num;
class CCourse_Num;
class CExclusiveTeachers;
class CFixedLessons;
class CPlacementRules;
class CTecher;
class CTecher_Course;

// What keeps a pair of 教师互斥 (JSHC.txt) from any timetable, each naming
// JSHC.txt and the pair's line: the two must between them give more
// lessons than the week has periods; or the periods they may teach them
// in (their sex's, but their blocked ones, and the subjects' periods)
// hold fewer than that, though each one's lessons fit on his own; or
// fixed lessons of both stand in one period. A teacher must give the
// lessons of a class that its other teachers' assignments leave over.
// Every one refuses a run. Nothing is said when the table does not bind;
// `rules` must be compiled with the same table.
std::vector<SSchoolProblem> CheckExclusiveTeachers(const CClass_Num& classes, const CCourse_Num& lessons,
                                                   const CTecher& teachers, const CTecher_Course& assignments,
                                                   const CPlacementRules& rules,
                                                   const CExclusiveTeachers& exclusiveTeachers,
                                                   const CFixedLessons* fixedLessons);
