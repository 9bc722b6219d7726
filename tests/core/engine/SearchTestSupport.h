#pragma once

#include "engine/SchoolModel.h"
#include "engine/TimetableAudit.h"
#include "schooldata/Techer_Course.h"
#include "support/SchoolFiles.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace search_test {

// Three classes of 初一 with a 体育 lesson each, of their own teachers; 体育
// may use only Monday's first period, which the third class's teacher may
// not teach: no timetable, and the proof rests on that class alone.
inline school_files::SSchool ThirdClassWithoutItsPeriod()
{
    school_files::SSchool s;
    s.classes = {3, 0, 0, 0, 0, 0};
    s.lessons["体育"] = {1};
    s.teachers = {{"A", "甲"}, {"B", "乙"}, {"C", "丙"}};
    s.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1}, {"C", "丙", 1, 3, "体育", 1}};
    s.subjectLevel = 1;
    s.allowed["体育"] = {{1, 1}};
    s.teacherTimeLevel = 1;
    s.blocked = {{"C", {{1, 1}}}};
    return s;
}

// The course emptied but for its fixed lessons, as every search starts:
// the model built on it keeps them where they are fixed.
inline void KeepOnlyFixedLessons(CCourse& course)
{
    course.DeleteAll();
    for (const SFixedLesson& lesson : course.FixedLessons().Lessons())
        course.SetLesson(lesson.grade, lesson.classNo, lesson.day, lesson.period, lesson.teacherId, lesson.subject);
}

// A placement of every unit (first slot, and its teacher) written into the
// timetable and audited: the faults found, none when it keeps every rule.
inline std::vector<std::string> AuditPlacement(CCourse& course, const CTecher_Course& assignments,
                                               const CSchoolModel& model, const std::vector<int>& placement,
                                               const std::vector<int>& teachers)
{
    course.DeleteAll();
    const auto& units = model.Units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int first = placement[i];
        EXPECT_GE(first, 0);
        if (first < 0)
            continue;
        const auto& cls = model.Classes()[static_cast<std::size_t>(units[i].cls)];
        for (int k = 0; k < units[i].size; ++k)
            course.SetLesson(cls.grade, cls.classNo, CSchoolModel::DayOf(first + k), CSchoolModel::PeriodOf(first + k),
                             model.Teachers()[static_cast<std::size_t>(teachers[i])].id,
                             model.Subjects()[static_cast<std::size_t>(units[i].subject)]);
    }
    return AuditTimetable(course, assignments);
}

} // namespace search_test
