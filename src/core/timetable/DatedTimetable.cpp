/*
 * Turns dated lessons into week tables for a class or a teacher. Both week methods start from the
 * Monday of the given date, build a CCoverDay for each of the seven dates and copy its cells into
 * a plain SDatedWeek. The result holds copies, so it stays valid after the days are gone.
 */
#include "timetable/DatedTimetable.h"

#include "foundation/Vocabulary.h"

CDatedTimetable::CDatedTimetable(const CCourse& course, const CSchoolCalendar& calendar,
                                 const std::vector<SCoverRecord>& records)
    : m_course(course)
    , m_calendar(calendar)
    , m_records(records)
{
}

CCoverDay CDatedTimetable::Day(const SSchoolDate& date) const
{
    // Computed afresh on every call, so changes to the timetable, calendar or records show up in
    // the next one; a week costs seven of these.
    return CCoverDay(m_course, m_calendar, m_records, date);
}

SSchoolDate CDatedTimetable::MondayOf(const SSchoolDate& date)
{
    // Monday is 1 and moves by 0; Sunday is 7 and moves back 6, so it belongs to the week that
    // ends with it.
    return date.AddDays(1 - date.Weekday());
}

SDatedWeek CDatedTimetable::ClassWeek(int grade, int classNo, const SSchoolDate& date) const
{
    SDatedWeek week;
    const SSchoolDate monday = MondayOf(date);
    for (int d = 0; d < 7; ++d) {
        SDatedWeekDay& out = week.days[static_cast<std::size_t>(d)];
        const CCoverDay day = Day(monday.AddDays(d));
        out.date = day.Date();
        out.timetableDay = day.TimetableDay();
        const int index = day.ClassIndex(grade, classNo);
        // The date and timetable day are already set, so a day without lessons for the class still
        // tells the page what it is; its cells keep their defaults.
        if (index < 0 || !day.IsSchoolDay())
            continue;
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            const SDatedCell& cell = day.Cell(index, period);
            SDatedWeekDay::SCell& to = out.cells[static_cast<std::size_t>(period)];
            to.teacherId = cell.teacherId;
            to.subject = cell.subject;
            // The class is filled in for free periods too, so test HasLesson, not the grade, to
            // find a lesson.
            to.grade = grade;
            to.classNo = classNo;
            to.mark = cell.mark;
            to.stale = cell.stale;
        }
    }
    return week;
}

SDatedWeek CDatedTimetable::TeacherWeek(const std::string& teacherId, const SSchoolDate& date) const
{
    SDatedWeek week;
    const SSchoolDate monday = MondayOf(date);
    for (int d = 0; d < 7; ++d) {
        SDatedWeekDay& out = week.days[static_cast<std::size_t>(d)];
        const CCoverDay day = Day(monday.AddDays(d));
        out.date = day.Date();
        out.timetableDay = day.TimetableDay();
        if (!day.IsSchoolDay())
            continue;
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            // Searches the day after its changes, so a cover appears under the teacher who takes
            // it. BusyIn gives only the first class, so if the teacher has two in one period the
            // week shows one.
            const int index = day.BusyIn(teacherId, period);
            if (index < 0)
                continue;
            const SDatedCell& cell = day.Cell(index, period);
            SDatedWeekDay::SCell& to = out.cells[static_cast<std::size_t>(period)];
            to.teacherId = teacherId;
            to.subject = cell.subject;
            to.grade = day.GradeAt(index);
            to.classNo = day.ClassNoAt(index);
            to.mark = cell.mark;
            to.stale = cell.stale;
        }
    }
    return week;
}
