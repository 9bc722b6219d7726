#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CClass_Num;
class CCourse_Num;
class CPlacementRules;
class CTecher;
class CTecher_Course;

// The proofs that the periods the rules leave cannot hold the lessons,
// each naming the class or teacher and the rules that clash: a class whose
// subjects with restricted periods have more lessons together than those
// periods; a subject spread over the week with too few periods on some
// days; a 语文 double lesson without two adjacent periods; a teacher whose
// lessons, which no one else can give, need more periods than his subjects,
// his sex and his age leave him.
std::vector<SSchoolProblem> CheckPeriods(const CClass_Num& classes,
                                                 const CCourse_Num& lessons,
                                                 const CTecher& teachers,
                                                 const CTecher_Course& assignments,
                                                 const CPlacementRules& placement);
