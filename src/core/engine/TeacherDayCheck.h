#pragma once

#include "engine/SchoolProblem.h"

#include <vector>

class CClass_Num;
class CCourse_Num;
class CFixedLessons;
class CPlacementRules;
class CTecher;
class CTecher_Course;

// The days a teacher cannot cover: a subject spread over the week (the
// "大于5原则") has lessons every day, so each class he alone teaches it
// needs him on each day. When, on some day, the periods his subjects, his
// sex, his blocked periods and his own fixed lessons elsewhere leave him,
// or his most lessons a day by his age, are fewer than those classes need,
// no timetable exists. Each problem names the teacher, the day and the
// classes. Without `fixedLessons` (null) no lesson is fixed; its grades
// must be resolved.
std::vector<SSchoolProblem> CheckTeacherDays(const CClass_Num& classes,
                                                     const CCourse_Num& lessons,
                                                     const CTecher& teachers,
                                                     const CTecher_Course& assignments,
                                                     const CPlacementRules& placement,
                                                     const CFixedLessons* fixedLessons);
