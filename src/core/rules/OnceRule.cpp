/*
 * Answers, for one period, whether and where a teacher is already teaching, by scanning the
 * timetables of a course. BusyIn does the lookup and TeacherFree reads its sign, while Audit
 * sweeps the whole week by itself and EncodePeriod hands the same limit to a clause sink.
 */
#include "rules/OnceRule.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <set>

bool COnceRule::TeacherFree(const CCourse& course, const std::string& teacherId, int day, int period)
{
    // Position 0 is a class like the others, so only a negative result means free.
    return BusyIn(course, teacherId, day, period) < 0;
}

int COnceRule::BusyIn(const CCourse& course, const std::string& teacherId, int day, int period)
{
    const wug::CTextKey teacher(teacherId);
    // A day or period off the grid skips the scan and so counts as free.
    if (wug::IsSlot(day, period))
        for (int i = 0; i < course.GetCount(); ++i)
            if (teacher.Matches(course.GetTimetableAt(i)->Cell(day, period).TeacherId))
                return i;
    return -1;
}

void COnceRule::EncodePeriod(IClauseSink& sink, const std::vector<int>& cells)
{
    sink.AtMost(cells, 1, 0);
}

std::vector<std::string> COnceRule::Audit(const CCourse& course)
{
    std::vector<std::string> texts;
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            std::set<std::string> busy;
            for (int i = 0; i < course.GetCount(); ++i) {
                const std::string& id = course.GetTimetableAt(i)->Cell(day, period).TeacherId;
                // Empty cells are skipped, or two free classes would clash. A teacher found in
                // three classes gives two texts.
                if (!id.empty() && !busy.insert(id).second)
                    texts.push_back(wug::Format("教师(编号%s)在%s%s同时上两个班的课", id.c_str(),
                                                wug::DayName(day).c_str(), wug::PeriodName(period).c_str()));
            }
        }
    return texts;
}
