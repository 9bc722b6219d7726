#pragma once

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CCourse;
class CSchoolCalendar;

// How a dated lesson differs from the week of COURSE.txt.
enum class ECoverMark {
    None,       // as timetabled
    Substitute, // 代: another teacher takes it
    Exchange,   // 调: traded places with another lesson of the class
    SelfStudy   // 自习: the class studies alone, no teacher
};

// One period of one class on one date.
struct SDatedCell {
    std::string teacherId; // who teaches it; empty for none (no lesson, 自习)
    std::string subject;   // empty when the class has no lesson then
    // Whose lesson it is as timetabled that day (before the changes): the
    // teacher a 代课 or 自习 stands in for.
    std::string timetabledTeacher;
    ECoverMark mark = ECoverMark::None;
    int record = -1;    // the record (its index among the records) that changed it; -1 for none
    bool stale = false; // the record's lesson no longer matches COURSE.txt (课表已改)

    bool HasLesson() const { return !subject.empty() || !teacherId.empty(); }
};

// The lessons of every class on one date: the weekday of COURSE.txt the
// school calendar gives the date, with the changes of the cover records
// applied. A 调课 record trades the two lessons of its class (see
// SCoverRecord); a 代课 gives the lesson to the cover, a 自习 takes its
// teacher away. The exchanges are applied first, so that a 代课 may stand on
// a lesson an exchange brought. A record whose lesson does not match the
// timetable (subject or teacher differ) still changes its cell, flagged
// stale ("课表已改"), never dropped.
//
// The classes are those of the timetable's array, in its order.
class CCoverDay {
public:
    static constexpr const char* kNoSchool = "这天不上课";
    static constexpr const char* kStale = "课表已改";

    // Built from the timetable as it stands, the calendar's day for `date`
    // and every record (those of other dates count where a 调课 brings a
    // lesson to this date).
    CCoverDay(const CCourse& course, const CSchoolCalendar& calendar,
              const std::vector<SCoverRecord>& records, const SSchoolDate& date);

    const SSchoolDate& Date() const { return m_date; }
    // The day of COURSE.txt the date runs (1..5), 0 when it is no school day.
    int TimetableDay() const { return m_timetableDay; }
    bool IsSchoolDay() const { return m_timetableDay != 0; }

    int ClassCount() const { return static_cast<int>(m_classes.size()); }
    int GradeAt(int classIndex) const { return m_classes[classIndex].grade; }
    int ClassNoAt(int classIndex) const { return m_classes[classIndex].classNo; }
    // The index of the class, -1 when the timetable has none for it.
    int ClassIndex(int grade, int classNo) const;
    // The cell of a class (its index) in `period` (1..7); a school day's
    // cells only, an empty cell otherwise.
    const SDatedCell& Cell(int classIndex, int period) const;

    // The first class (its index) the teacher teaches in `period`; -1 when
    // he is free then.
    int BusyIn(const std::string& teacherId, int period) const;
    // Every class he teaches in `period` (more than one breaks the rule of
    // one lesson at a time).
    std::vector<int> ClassesOf(const std::string& teacherId, int period) const;
    // The periods the teacher teaches that date, the changes counted.
    int LessonCount(const std::string& teacherId) const;
    // The same as COURSE.txt has the day, without the changes.
    int TimetabledCount(const std::string& teacherId) const;
    // The periods he teaches that date, the changes counted, as a set:
    // bit p - 1 for period p (a teacher's day as the day rule reads it).
    unsigned PeriodSet(const std::string& teacherId) const;

    // The records that changed a cell of this date whose lesson no longer
    // matches the timetable, by index, ascending.
    const std::vector<int>& StaleRecords() const { return m_stale; }

    // "代", "调", "自习"; empty for None.
    static const char* MarkWords(ECoverMark mark);

private:
    struct SClass {
        int grade = 0;
        int classNo = 0;
        std::array<SDatedCell, 8> cells; // periods 1..7; 0 unused
    };
    // Where a teacher teaches that date: (period, class index) pairs.
    using Places = std::vector<std::pair<int, int>>;

    void ApplyExchanges(const CCourse& course, const CSchoolCalendar& calendar,
                        const std::vector<SCoverRecord>& records);
    void ApplyCovers(const std::vector<SCoverRecord>& records);
    void MarkStale(int record);
    void Index();

    SSchoolDate m_date;
    int m_timetableDay = 0;
    std::vector<SClass> m_classes;
    std::vector<int> m_stale;
    std::unordered_map<std::string, Places> m_places;
    std::unordered_map<std::string, int> m_timetabled;
};
