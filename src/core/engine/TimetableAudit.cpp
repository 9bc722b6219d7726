/*
 * Audits a finished or partly filled timetable and sorts what it finds into things lacking and
 * rules broken. AuditFaults first runs the checks that span the school, then looks for classes and
 * teachers without records, then takes each listed class through its lesson counts, double
 * lessons, assignments and placement rules. The placement check works on the live grid, blanking
 * each lesson and writing it back, so the course is changeable and must not be read elsewhere
 * meanwhile. The three text functions each run the full audit again and differ in the faults they
 * keep.
 */
#include "engine/TimetableAudit.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/DoubleRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"
#include "rules/TeacherDayRule.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <map>
#include <set>

// The order of the faults is the order of the checks, and the text functions keep it.
std::vector<STimetableFault> AuditFaults(CCourse& course, const CTecher_Course& assignments)
{
    std::vector<STimetableFault> faults;
    const auto lacks = [&](std::string text) { faults.push_back({false, std::move(text)}); };
    const auto breaks = [&](std::string text) { faults.push_back({true, std::move(text)}); };
    const CClass_Num& classes = course.ClassCounts();
    const CCourse_Num& lessons = course.LessonCounts();
    const CDoubleRule doubles(course.Rules());

    // Weekly lessons by grade, class, subject and teacher. Repeated records add up, so 3 and 2 for
    // the same key allow 5; a negative number counts as 0 and cannot eat into another record.
    std::map<std::tuple<int, int, std::string, std::string>, int> assigned;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        if (assignments.GetAssignmentAt(i, a))
            assigned[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject, a->m_TeacherId}] +=
                std::max(0, a->m_nWeekly);
    }

    // Teachers in two places at once.
    for (std::string& text : COnceRule::Audit(course))
        breaks(std::move(text));
    // Pairs of 教师互斥 who teach at the same period.
    for (std::string& text : CExclusiveTeachersRule::Audit(course, wug::kBindingLevel))
        breaks(std::move(text));
    // Fixed lessons out of their cells.
    for (std::string& text : CFixedLessonRule::Audit(course))
        breaks(std::move(text));
    // Teachers' days too full or with too long a row.
    for (std::string& text : CTeacherDayRule::Audit(course))
        breaks(std::move(text));

    // Lessons of classes the class counts no longer have, and teachers the
    // teacher records no longer have.
    const std::vector<SClassRef> classList = classes.ListClasses();
    // The classes that exist by grade and number, for looking up the grids below.
    std::set<std::pair<int, int>> known;
    for (const SClassRef& cls : classList)
        known.insert({cls.grade, cls.classNo});
    // One report for each unknown teacher number across all grids, however many cells carry it.
    std::set<std::string> unknownTeachers;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element& grid = *course.GetTimetableAt(i);
        bool hasLesson = false;
        for (int d = 1; d <= wug::kDayCount; ++d)
            for (int p = 1; p <= wug::kPeriodCount; ++p) {
                const SCourseCell& cell = grid.Cell(d, p);
                std::string name;
                // Either half of a cell makes it a lesson, so a cell with just a teacher or just a
                // subject still counts.
                hasLesson = hasLesson || !cell.TeacherId.empty() || !cell.Subject.empty();
                if (!cell.TeacherId.empty() && !course.Teachers().GetName(cell.TeacherId, name)
                    && unknownTeachers.insert(cell.TeacherId).second)
                    breaks(wug::Format("教师(编号%s)在教师档案(%s)中没有记录, 课程表里却有这个编号的课",
                                       cell.TeacherId.c_str(), CTecher::kFileName));
            }
        // An empty grid left over for a class that is gone is no fault; one with a lesson in it
        // is.
        if (hasLesson && !known.count({grid.m_nGradeNo, grid.m_nClassNo})) {
            std::string gradeName;
            if (!classes.GetGradeName(grid.m_nGradeNo, gradeName))
                gradeName = std::to_string(grid.m_nGradeNo);
            breaks(wug::Format("%s(%d)班: 班级设置(%s)中没有这个班, 课程表里却有它的课",
                               gradeName.c_str(), grid.m_nClassNo, CClass_Num::kFileName));
        }
    }

    for (const SClassRef& cls : classList) {
        const int g = cls.grade;
        const int c = cls.classNo;
        const std::string& name = cls.name;
        const bool liberal = cls.liberal;
        CCourse_Element* grid = nullptr;
        // Without a grid there is nothing to count, so the class gets this one fault instead of
        // one for each subject.
        if (!course.FindTimetable(g, c, grid)) {
            lacks(name + ": 没有课程表");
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
                // Both tallies take half-filled cells too, under an empty subject or an empty
                // teacher number, so these come out in the checks below.
                ++bySubject[cell.Subject];
                ++byTeacher[{cell.Subject, cell.TeacherId}];
            }
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            int weekly = 0;
            // A subject without a usable count is expected 0 times, which turns any lesson of it
            // into one too many.
            if (!lessons.GetSubjectName(k, subject)
                || !lessons.GetLessonCount(subject, g, liberal, weekly) || weekly < 0)
                weekly = 0;
            const int have = bySubject.count(subject) ? bySubject[subject] : 0;
            // Struck off once compared, so what is left in bySubject after the loop are subjects
            // the lesson counts do not list.
            bySubject.erase(subject);
            if (have != weekly) {
                std::string text = wug::Format("%s: %s每周应有%d节, 课程表里有%d节", name.c_str(),
                                               subject.c_str(), weekly, have);
                // With 5 lessons asked for, 6 in the grid break a rule, while 4 are an unfinished
                // timetable.
                if (have > weekly)
                    breaks(std::move(text));
                else
                    lacks(std::move(text));
            }
            bool breaksDouble = false;
            std::string doubleFault = doubles.Audit(*grid, name, subject, doubles.Wanted(subject, g, liberal, weekly),
                                                    have >= weekly, breaksDouble);
            if (!doubleFault.empty()) {
                // A split needs the full number of lessons: with 5 weekly and 2 double lessons
                // wanted, 5 lessons holding 1 double are a split, but 4 lessons holding 1 are not.
                const bool split = breaksDouble && doubles.Exact() && have == weekly
                    && doubles.CountIn(*grid, subject) < doubles.Wanted(subject, g, liberal, weekly);
                faults.push_back({breaksDouble, std::move(doubleFault), split});
            }
        }
        for (const auto& [subject, have] : bySubject)
            breaks(wug::Format("%s: 课程表里有%d节不该有的%s", name.c_str(), have,
                               subject.empty() ? "(无名科目)" : subject.c_str()));
        for (const auto& [key, have] : byTeacher) {
            // A teacher with no assignment for this class and subject may give 0 lessons, so a
            // single one is reported.
            const auto found = assigned.find({g, c, key.first, key.second});
            const int may = found == assigned.end() ? 0 : found->second;
            if (have > may)
                breaks(wug::Format("%s: 教师(编号%s)的%s排了%d节, 任课只有%d节", name.c_str(),
                                   key.second.c_str(), key.first.c_str(), have, may));
        }
        // Every lesson by the placement rules, itself taken out.
        for (int d = 1; d <= wug::kDayCount; ++d) {
            // With a table, two lessons in a row of a subject the class has
            // no double lessons of are two single lessons.
            std::vector<int> doubleStarts = doubles.StartsOn(*grid, d);
            // A start dropped here makes both periods go through the loop below as single lessons,
            // each checked alone.
            if (doubles.Exact())
                std::erase_if(doubleStarts, [&](int p) {
                    return course.DoublesWanted(g, c, grid->Cell(d, p).Subject) <= 0;
                });
            auto startsDouble = [&](int p) {
                return std::find(doubleStarts.begin(), doubleStarts.end(), p) != doubleStarts.end();
            };
            for (int p = 1; p <= wug::kPeriodCount; ++p) {
                // A copy, not a reference: the cell is blanked next, and the copy is what gets
                // checked and put back.
                const SCourseCell cell = grid->Cell(d, p);
                // The second period of a double lesson was already checked with its start.
                if (cell.TeacherId.empty() || (p > 1 && startsDouble(p - 1)))
                    continue;
                const bool isDouble = startsDouble(p);
                // The lesson must be out of the grid while it is checked, or it would be weighed
                // against itself. Everything blanked here has to be written back before the next
                // period, so no early exit may come in between.
                course.SetLesson(g, c, d, p, "", "");
                if (isDouble)
                    course.SetLesson(g, c, d, p + 1, "", "");
                bool fits = course.CheckPlacement(g, c, d, p, cell.TeacherId, cell.Subject,
                                                  wug::kBindingLevel);
                // The first period goes back before the second is checked, so that
                // CheckDoubleSecond sees the first half standing.
                course.SetLesson(g, c, d, p, cell.TeacherId, cell.Subject);
                if (isDouble) {
                    // A refused first half skips the check of the second, but the second is
                    // written back all the same.
                    fits = fits
                        && course.CheckDoubleSecond(g, c, d, p + 1, cell.TeacherId,
                                                    cell.Subject, wug::kBindingLevel);
                    course.SetLesson(g, c, d, p + 1, cell.TeacherId, cell.Subject);
                }
                // A double lesson gives one fault, named by its first period.
                if (!fits)
                    breaks(wug::Format("%s %s%s %s(教师编号%s): 不符合排课规则", name.c_str(),
                                       wug::DayName(d).c_str(), wug::PeriodName(p).c_str(),
                                       cell.Subject.c_str(), cell.TeacherId.c_str()));
            }
        }
    }
    return faults;
}

std::vector<std::string> AuditTimetable(CCourse& course, const CTecher_Course& assignments)
{
    std::vector<std::string> texts;
    // The faults are a temporary that lives until the loop ends, so their texts can be moved out.
    for (STimetableFault& fault : AuditFaults(course, assignments))
        texts.push_back(std::move(fault.text));
    return texts;
}

std::vector<std::string> AuditRules(CCourse& course, const CTecher_Course& assignments)
{
    std::vector<std::string> texts;
    for (STimetableFault& fault : AuditFaults(course, assignments))
        if (fault.breaksRule)
            texts.push_back(std::move(fault.text));
    return texts;
}

std::vector<std::string> AuditRulesByHand(CCourse& course, const CTecher_Course& assignments)
{
    std::vector<std::string> texts;
    // A split double lesson carries breaksRule as well, so it has to be left out by its own flag.
    for (STimetableFault& fault : AuditFaults(course, assignments))
        if (fault.breaksRule && !fault.splitDouble)
            texts.push_back(std::move(fault.text));
    return texts;
}
