#include "engine/TimetableAudit.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/PlacementRules.h"

#include <map>
#include <set>

namespace {

// The first period of the class's 语文 double lesson on `day`, 0 when none.
int DoubleStart(const CCourse_Element& grid, int day)
{
    for (int p = 1; p < wug::kPeriodCount; ++p)
        if (CPlacementRules::CanStartDouble(p) && grid.Cell(day, p).Subject == CPlacementRules::kDoubleLessonSubject
            && grid.Cell(day, p + 1).Subject == CPlacementRules::kDoubleLessonSubject
            && grid.Cell(day, p).TeacherId == grid.Cell(day, p + 1).TeacherId)
            return p;
    return 0;
}

} // namespace

std::vector<std::string> AuditTimetable(CCourse& course, const CTecher_Course& assignments)
{
    std::vector<std::string> faults;
    const CClass_Num& classes = course.ClassCounts();
    const CCourse_Num& lessons = course.LessonCounts();

    std::map<std::tuple<int, int, std::string, std::string>, int> assigned;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        if (assignments.GetAssignmentAt(i, a))
            assigned[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject, a->m_TeacherId}] += a->m_nWeekly;
    }

    // Teachers in two places at once.
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            std::set<std::string> busy;
            for (int i = 0; i < course.GetCount(); ++i) {
                const std::string& id = course.GetTimetableAt(i)->Cell(day, period).TeacherId;
                if (!id.empty() && !busy.insert(id).second)
                    faults.push_back(wug::Format("教师(编号%s)在%s%s同时上两个班的课", id.c_str(),
                                                 wug::DayName(day).c_str(),
                                                 wug::PeriodName(period).c_str()));
            }
        }

    for (const SClassRef& cls : classes.ListClasses()) {
        const int g = cls.grade;
        const int c = cls.classNo;
        const std::string& name = cls.name;
        const bool liberal = cls.liberal;
        CCourse_Element* grid = nullptr;
        if (!course.FindTimetable(g, c, grid)) {
            faults.push_back(name + ": 没有课程表");
            continue;
        }
        // Lesson counts and teachers.
        std::map<std::string, int> bySubject;
        std::map<std::pair<std::string, std::string>, int> byTeacher;
        for (int d = 1; d <= wug::kDayCount; ++d)
            for (int p = 1; p <= wug::kPeriodCount; ++p) {
                const SCourseCell& cell = grid->Cell(d, p);
                if (cell.TeacherId.empty() && cell.Subject.empty())
                    continue;
                ++bySubject[cell.Subject];
                ++byTeacher[{cell.Subject, cell.TeacherId}];
            }
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            int weekly = 0;
            if (!lessons.GetSubjectName(k, subject)
                || !lessons.GetLessonCount(subject, g, liberal, weekly) || weekly < 0)
                weekly = 0;
            const int have = bySubject.count(subject) ? bySubject[subject] : 0;
            bySubject.erase(subject);
            if (have != weekly)
                faults.push_back(wug::Format("%s: %s每周应有%d节, 课程表里有%d节", name.c_str(),
                                             subject.c_str(), weekly, have));
            if (CPlacementRules::HasDoubleLesson(subject, weekly)
                && !course.HasDoubleLesson(g, c, subject))
                faults.push_back(name + ": 语文没有连堂课");
        }
        for (const auto& [subject, have] : bySubject)
            faults.push_back(wug::Format("%s: 课程表里有%d节不该有的%s", name.c_str(), have,
                                         subject.c_str()));
        for (const auto& [key, have] : byTeacher) {
            const auto found = assigned.find({g, c, key.first, key.second});
            const int may = found == assigned.end() ? 0 : found->second;
            if (have > may)
                faults.push_back(wug::Format("%s: 教师(编号%s)的%s排了%d节, 任课只有%d节",
                                             name.c_str(), key.second.c_str(),
                                             key.first.c_str(), have, may));
        }
        // Every lesson by the placement rules, itself taken out.
        for (int d = 1; d <= wug::kDayCount; ++d) {
            const int doubleAt = DoubleStart(*grid, d);
            for (int p = 1; p <= wug::kPeriodCount; ++p) {
                const SCourseCell cell = grid->Cell(d, p);
                if (cell.TeacherId.empty() || (doubleAt && p == doubleAt + 1))
                    continue;
                const bool isDouble = doubleAt && p == doubleAt;
                course.SetLesson(g, c, d, p, "", "");
                if (isDouble)
                    course.SetLesson(g, c, d, p + 1, "", "");
                bool fits = course.CheckPlacement(g, c, d, p, cell.TeacherId, cell.Subject,
                                                  wug::kBindingLevel);
                course.SetLesson(g, c, d, p, cell.TeacherId, cell.Subject);
                if (isDouble) {
                    fits = fits
                        && course.CheckDoubleSecond(g, c, d, p + 1, cell.TeacherId,
                                                    cell.Subject, wug::kBindingLevel);
                    course.SetLesson(g, c, d, p + 1, cell.TeacherId, cell.Subject);
                }
                if (!fits)
                    faults.push_back(wug::Format("%s %s%s %s(教师编号%s): 不符合排课规则",
                                                 name.c_str(), wug::DayName(d).c_str(),
                                                 wug::PeriodName(p).c_str(),
                                                 cell.Subject.c_str(),
                                                 cell.TeacherId.c_str()));
            }
        }
    }
    return faults;
}
