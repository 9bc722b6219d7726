#pragma once

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"
#include "timetable/CoverDay.h"

#include <array>
#include <string>
#include <vector>

class CCourse;
class CSchoolCalendar;

// One date of a week page: whether school runs, and the seven periods of
// one class or one teacher.
struct SDatedWeekDay {
    SSchoolDate date;
    int timetableDay = 0; // the day of COURSE.txt it runs, 0 for none
    bool IsSchoolDay() const { return timetableDay != 0; }

    struct SCell {
        std::string teacherId; // the class's page: who teaches; the teacher's: himself
        std::string subject;
        int grade = 0; // the class of the lesson (a teacher's page needs it)
        int classNo = 0;
        ECoverMark mark = ECoverMark::None;
        bool stale = false; // 课表已改
        bool HasLesson() const { return !subject.empty() || !teacherId.empty(); }
    };
    std::array<SCell, 8> cells; // periods 1..7; 0 unused
};

// The week of a class or a teacher, Monday to Sunday.
struct SDatedWeek {
    std::array<SDatedWeekDay, 7> days;
};

// The timetable of given dates: each date's lessons (CCoverDay), and the
// week of a class or of a teacher as the week pages draw it, with 代, 调 and
// 自习 marked in the changed cells.
class CDatedTimetable {
public:
    // The three are kept by reference and must outlive the object.
    CDatedTimetable(const CCourse& course, const CSchoolCalendar& calendar,
                    const std::vector<SCoverRecord>& records);

    CCoverDay Day(const SSchoolDate& date) const;
    // The week that holds `date` (any day of it; Monday's date gives that
    // week). A class without a timetable has empty cells.
    SDatedWeek ClassWeek(int grade, int classNo, const SSchoolDate& date) const;
    // A teacher's lessons of the week: the lessons he teaches that date,
    // covers included, those given away left out.
    SDatedWeek TeacherWeek(const std::string& teacherId, const SSchoolDate& date) const;
    // The Monday of the week that holds `date`.
    static SSchoolDate MondayOf(const SSchoolDate& date);

private:
    const CCourse& m_course;
    const CSchoolCalendar& m_calendar;
    const std::vector<SCoverRecord>& m_records;
};
