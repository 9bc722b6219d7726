/*
 * Compares the assigned weekly lessons with the timetable's cells, summed by grade, class and
 * subject. Of builds the tally, IncompleteNote words it, and NoteOf does both after loading the
 * assignments itself. The teacher plays no part here: a cell counts for its subject whoever
 * teaches it.
 */
#include "timetable/LessonTally.h"

#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <map>
#include <tuple>

SLessonTally SLessonTally::Of(const CCourse& course, const CTecher_Course& assignments)
{
    using Key = std::tuple<int, int, std::string>; // grade, class, subject
    std::map<Key, int> weekly;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        if (!assignments.GetAssignmentAt(i, a) || a->m_nWeekly <= 0)
            continue;
        int classes = 0;
        // Assignments for a class outside 1 to the grade's class count are left out, so they
        // cannot make a timetable look incomplete.
        if (!course.ClassCounts().GetClassCount(a->m_nGradeNo, classes) || a->m_nClassNo < 1
            || a->m_nClassNo > classes)
            continue;
        weekly[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject}] += a->m_nWeekly;
    }
    SLessonTally tally;
    for (const auto& [key, lessons] : weekly) {
        const auto& [grade, classNo, subject] = key;
        tally.assigned += lessons;
        const CCourse_Element* element = nullptr;
        // The lessons are already in assigned, so a class without a timetable counts as wholly
        // unplaced.
        if (!course.FindTimetable(grade, classNo, element))
            continue;
        int placed = 0;
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period)
                placed += element->Cell(day, period).Subject == subject ? 1 : 0;
        // Capped per subject: with 5 and 4 assigned but 6 and 3 in the cells, placed is 5 + 3 = 8
        // of 9, and one lesson is still missing.
        tally.placed += std::min(placed, lessons);
    }
    return tally;
}

std::string SLessonTally::IncompleteNote() const
{
    if (Complete())
        return {};
    return "课程表不完整: 还有" + std::to_string(Unplaced()) + "节课未排";
}

std::string SLessonTally::NoteOf(const CCourse& course, IUserDialog& dialog, IClock& clock)
{
    const CTecher_Course assignments(dialog, clock);
    if (!assignments.IsValid())
        return {};
    return Of(course, assignments).IncompleteNote();
}
