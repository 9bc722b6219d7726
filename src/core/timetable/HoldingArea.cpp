/*
 * Works out a class's waiting lessons by subtraction: the weekly lessons of its assignments are
 * added up by teacher and subject, then each timetable cell with the same teacher and subject
 * takes one off. What is left above zero waits, and Words writes one such entry for display.
 */
#include "timetable/HoldingArea.h"

#include "foundation/Vocabulary.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>

std::vector<SHeldLesson> CHoldingArea::Of(const CCourse& course, const CTecher_Course& assignments, int grade,
                                          int classNo)
{
    std::vector<SHeldLesson> held;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        if (!assignments.GetAssignmentAt(i, a) || a->m_nGradeNo != grade || a->m_nClassNo != classNo
            || a->m_nWeekly <= 0)
            continue;
        const auto same = [&](const SHeldLesson& h) { return h.teacherId == a->m_TeacherId && h.subject == a->m_Subject; };
        const auto found = std::find_if(held.begin(), held.end(), same);
        // Rows with the same teacher and subject share one entry, so rows of 3 and 2 lessons
        // become a count of 5.
        if (found == held.end())
            held.push_back({a->m_TeacherId, a->m_Subject, a->m_nWeekly});
        else
            found->count += a->m_nWeekly;
    }
    // Without a timetable nothing is taken off, and the whole assigned week waits.
    const CCourse_Element* element = nullptr;
    if (course.FindTimetable(grade, classNo, element))
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                for (SHeldLesson& h : held)
                    if (h.teacherId == cell.TeacherId && h.subject == cell.Subject) {
                        // May fall below zero when the timetable holds more of the lesson than is
                        // assigned; the erase below drops such entries with the fully placed ones.
                        --h.count;
                        break;
                    }
            }
    std::erase_if(held, [](const SHeldLesson& h) { return h.count <= 0; });
    return held;
}

std::string CHoldingArea::Words(const CCourse& course, const SHeldLesson& lesson)
{
    std::string name;
    if (!course.Teachers().GetName(lesson.teacherId, name) || name.empty())
        name = "教师(编号" + lesson.teacherId + ")";
    std::string words = lesson.subject + " " + name;
    if (lesson.count > 1)
        words += " ×" + std::to_string(lesson.count);
    return words;
}
