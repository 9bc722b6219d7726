/*
 * Ties each fixed lesson to its cell: as a lookup in the placement rules, as one clause for the
 * solver, and as a check of a timetable against the list of fixed lessons. The clause and the
 * check do not depend on each other, so the check also covers timetables the solver had no part
 * in. The remaining code builds the messages.
 */
#include "rules/FixedLessonRule.h"

#include "constraints/FixedLessons.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/PlacementRules.h"

#include <vector>

bool CFixedLessonRule::Holds(const CPlacementRules& rules, int grade, int classNo, int day, int period)
{
    return rules.IsFixed(grade, classNo, day, period);
}

// With a start 7 and a switch 9 the clause is (7, 9): the lesson starts there or the switch is let
// go. Zeros are left out because 0 is no literal; with both 0 the clause is empty and cannot be
// met. It goes through Require, not Clause, so a proof can name the class.
void CFixedLessonRule::EncodeLesson(IClauseSink& sink, int start, int relax)
{
    std::vector<int> clause;
    if (start != 0)
        clause.push_back(start);
    if (relax != 0)
        clause.push_back(relax);
    sink.Require(clause);
}

std::vector<std::string> CFixedLessonRule::Audit(const CCourse& course)
{
    std::vector<std::string> texts;
    for (const SFixedLesson& lesson : course.FixedLessons().Lessons()) {
        std::string teacherId;
        std::string subject;
        if (lesson.grade <= 0 || !wug::IsSlot(lesson.day, lesson.period))
            continue; // refused by the check before a run
        // The cell must hold both the teacher and the subject of the list; the right subject given
        // by another teacher is still reported.
        if (course.GetLesson(lesson.grade, lesson.classNo, lesson.day, lesson.period, teacherId, subject)
            && teacherId == lesson.teacherId && subject == lesson.subject)
            continue;
        texts.push_back(wug::Format("%s(%d)班 %s%s: %s第%d行的固定课程%s(教师编号%s)不在课程表里",
                                    lesson.gradeName.c_str(), lesson.classNo, wug::DayName(lesson.day).c_str(),
                                    wug::PeriodName(lesson.period).c_str(), FileName(), lesson.line,
                                    lesson.subject.c_str(), lesson.teacherId.c_str()));
    }
    return texts;
}

std::string CFixedLessonRule::Lesson(const std::string& className, int day, int period,
                                     const std::string& subject, const std::string& teacherName)
{
    return wug::Format("%s%s%s的%s(%s)", className.c_str(), wug::DayName(day).c_str(),
                       wug::PeriodName(period).c_str(), subject.c_str(), teacherName.c_str());
}

const char* CFixedLessonRule::FileName()
{
    return CFixedLessons::kFileName;
}

std::string CFixedLessonRule::RefusedWords(int line)
{
    return wug::Format("%s 第%d行: 固定课程放不进课程表,系统终止", FileName(), line);
}
