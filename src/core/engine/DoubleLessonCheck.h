#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CClass_Num;
class CCourse_Num;
class CDoubleLessons;
class CFixedLessons;
class CPlacementRules;
class CTecher_Course;

// What keeps the double lessons the double lesson table (LTYS.txt) asks
// for from being placed, each naming LTYS.txt and the subject's line: a
// subject the lesson counts do not have; a count of a column whose classes
// have no such lesson, above half the weekly lessons or above one a day; a
// class where no teacher of the subject has two lessons to give; a class
// whose allowed periods (the subject's, its teachers' sex and blocked
// periods) or whose fixed lessons leave fewer days with two periods in a
// row than it has doubles. (Fixed lessons of the subject itself that leave
// too few lessons for its doubles: CheckFixedLessons.) Every one refuses a
// run. Nothing is said when the table does not bind; `rules` must be
// compiled with the same table.
std::vector<SSchoolProblem> CheckDoubleLessons(const CClass_Num& classes,
                                                       const CCourse_Num& lessons,
                                                       const CTecher_Course& assignments,
                                                       const CPlacementRules& rules,
                                                       const CDoubleLessons& doubleLessons,
                                                       const CFixedLessons* fixedLessons);
