#include "engine/TeacherDayCheck.h"

#include "constraints/Course_Limit.h"
#include "constraints/FixedLessons.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/Teacher_Time_Limit.h"
#include "engine/CheckWords.h"
#include "engine/MaxFlow.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/SpreadRule.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <bit>
#include <map>

namespace {

using Mask = wug::WeekMask;

// The fewest lessons every day must hold in a week that meets the even
// spread: 0 for a subject that may leave a day without one.
int FewestEachDay(int weekly, bool hasDouble)
{
    const bool anyDay[CSpreadRule::kDays] = {true, true, true, true, true};
    for (int fewest = 0; fewest <= wug::kPeriodCount; ++fewest) {
        const int most[CSpreadRule::kDays] = {fewest, wug::kPeriodCount, wug::kPeriodCount,
                                              wug::kPeriodCount, wug::kPeriodCount};
        if (CSpreadRule::Fits(weekly, hasDouble, most, anyDay))
            return fewest;
    }
    return 0; // a week that meets the rule nowhere is told by the class
}

// A class that only this teacher teaches a spread subject.
struct SNeed {
    int grade = 0;
    int classNo = 0;
    std::string className;
    std::string subject;
    int eachDay = 0; // lessons it needs of him every day
};

} // namespace

std::vector<SSchoolProblem> CheckTeacherDays(const CClass_Num& classes,
                                                     const CCourse_Num& lessons,
                                                     const CTecher& teachers,
                                                     const CTecher_Course& assignments,
                                                     const CPlacementRules& placement,
                                                     const CFixedLessons* fixedLessons)
{
    std::map<std::string, std::vector<SNeed>> needsOf;
    std::map<std::string, int> weekOf; // lessons no one else can give
    const auto byClass = assignments.GivingByClass();
    for (const SClassRef& cls : classes.ListClasses())
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            int weekly = 0;
            if (!lessons.GetSubjectName(k, subject)
                || !lessons.GetLessonCount(subject, cls.grade, cls.liberal, weekly) || weekly <= 0)
                continue;
            const auto found = byClass.find({cls.grade, cls.classNo, subject});
            if (found == byClass.end())
                continue;
            int covered = 0;
            for (const auto* a : found->second)
                covered += a->m_nWeekly;
            for (const auto* a : found->second)
                weekOf[a->m_TeacherId] += std::max(0, weekly - (covered - a->m_nWeekly));
            if (found->second.size() != 1 || !CPlacementRules::IsSpread(weekly))
                continue;
            const int eachDay = FewestEachDay(weekly, CPlacementRules::HasDoubleLesson(subject, weekly));
            if (eachDay > 0)
                needsOf[found->second.front()->m_TeacherId].push_back(
                    {cls.grade, cls.classNo, cls.name, subject, eachDay});
        }

    // The fixed lessons that stand inside the week.
    std::vector<const SFixedLesson*> fixed;
    if (fixedLessons)
        for (const SFixedLesson& lesson : fixedLessons->Lessons())
            if (lesson.day >= 1 && lesson.day <= wug::kDayCount && lesson.period >= 1
                && lesson.period <= wug::kPeriodCount && lesson.grade > 0)
                fixed.push_back(&lesson);

    std::vector<SSchoolProblem> problems;
    for (const auto& [id, needs] : needsOf) {
        const Mask teacherWeek = placement.TeacherWeek(id, wug::kBindingLevel);
        // A week too short for him is told by the school check.
        if (weekOf[id] > std::popcount(teacherWeek))
            continue;
        const int dayCap = placement.DayCap(id, wug::kBindingLevel);
        for (int d = 1; d <= wug::kDayCount; ++d) {
            const Mask day = wug::DayMask(d);
            Mask ownFixed = 0; // his fixed lessons that day, anywhere
            std::vector<int> left;
            for (const SNeed& need : needs)
                left.push_back(need.eachDay);
            for (const SFixedLesson* lesson : fixed)
                if (lesson->teacherId == id && lesson->day == d) {
                    ownFixed |= wug::SlotBit(d, lesson->period);
                    for (std::size_t i = 0; i < needs.size(); ++i)
                        if (needs[i].grade == lesson->grade && needs[i].classNo == lesson->classNo
                            && needs[i].subject == lesson->subject)
                            left[i] = std::max(0, left[i] - 1);
                }
            // Each class's room: its subject's periods that he may teach,
            // but his fixed lessons and the class's own.
            std::vector<Mask> room;
            bool toldByClass = false;
            int total = 0;
            for (std::size_t i = 0; i < needs.size(); ++i) {
                const Mask rules = placement.SubjectWeek(needs[i].subject, wug::kBindingLevel) & teacherWeek & day;
                // A day short for one class alone is told with the class.
                toldByClass = toldByClass || std::popcount(rules) < needs[i].eachDay;
                room.push_back(rules & ~ownFixed
                               & ~placement.FixedWeek(needs[i].grade, needs[i].classNo));
                total += left[i];
            }
            if (toldByClass || total == 0)
                continue;
            // Classes to periods of the day, a lesson a period, into what
            // his day cap leaves after his fixed lessons.
            const int needCount = static_cast<int>(needs.size());
            const int source = 0;
            const int firstSlot = 1 + needCount;
            const int gather = firstSlot + wug::kPeriodCount;
            const int sink = gather + 1;
            CMaxFlow flow(sink + 1);
            for (int i = 0; i < needCount; ++i) {
                const auto n = static_cast<std::size_t>(i);
                flow.AddArc(source, 1 + i, left[n]);
                for (int p = 1; p <= wug::kPeriodCount; ++p)
                    if (room[n] & wug::SlotBit(d, p))
                        flow.AddArc(1 + i, firstSlot + p - 1, 1);
            }
            for (int p = 1; p <= wug::kPeriodCount; ++p)
                flow.AddArc(firstSlot + p - 1, gather, 1);
            CMaxFlow uncapped = flow;
            const int fixedToday = std::popcount(ownFixed);
            flow.AddArc(gather, sink, std::max(0, std::min(dayCap, CPlacementRules::kNoCap) - fixedToday));
            uncapped.AddArc(gather, sink, wug::kPeriodCount);
            if (flow.Run(source, sink) >= total)
                continue;
            const bool capIsWhy = uncapped.Run(source, sink) >= total;
            // His age alone is told with his week.
            if (capIsWhy && fixedToday == 0)
                continue;
            std::vector<std::string> shortClasses;
            std::vector<std::string> subjects;
            Mask shortRoom = 0;
            Mask subjectWeek = 0;
            int shortNeed = 0;
            CMaxFlow& cut = capIsWhy ? flow : uncapped;
            for (int i = 0; i < needCount; ++i) {
                const auto n = static_cast<std::size_t>(i);
                if (!cut.OnSourceSide(1 + i) || left[n] == 0)
                    continue;
                shortClasses.push_back(needs[n].className);
                if (std::find(subjects.begin(), subjects.end(), needs[n].subject) == subjects.end())
                    subjects.push_back(needs[n].subject);
                shortRoom |= room[n];
                subjectWeek |= placement.SubjectWeek(needs[n].subject, wug::kBindingLevel) & day;
                shortNeed += left[n];
            }
            std::string name;
            if (!teachers.GetName(id, name))
                name = id;
            const std::string head = wug::Format(
                "教师%s(%s): %s的%s只有他教, 每天都要有课(%s), %s他至少要上%d节, 但", name.c_str(),
                id.c_str(), wug::check::JoinNames(shortClasses).c_str(), wug::check::JoinNames(subjects).c_str(),
                CSpreadRule::Name(), wug::DayName(d).c_str(), shortNeed);
            if (capIsWhy) {
                problems.push_back({SSchoolProblem::ESeverity::Infeasible, CFixedLessons::kFileName, 0,
                                    head + wug::Format("他%d岁, 每天最多上%d节, %s已有他的%d节固定课程",
                                                       placement.AgeOf(id), dayCap,
                                                       wug::DayName(d).c_str(), fixedToday)});
                break;
            }
            // The rules that take periods of the day away from these classes.
            const Mask sexWeek = placement.SexWeek(id, wug::kBindingLevel) & subjectWeek;
            const bool subjectNarrows = subjectWeek != day;
            const bool sexNarrows = sexWeek != subjectWeek;
            const bool blockedNarrows = (placement.BlockedWeek(id, wug::kBindingLevel) & sexWeek) != 0;
            const bool fixedNarrows = (sexWeek & teacherWeek & ~shortRoom) != 0;
            std::vector<std::string> rules;
            if (subjectNarrows)
                rules.push_back("科目节次约束");
            if (sexNarrows)
                rules.push_back("教师性别约束");
            if (blockedNarrows)
                rules.push_back("教师时间约束");
            if (fixedNarrows)
                rules.push_back("固定课程");
            // A fixed lesson is the clerk's own choice, the first to move.
            const char* file = fixedNarrows ? CFixedLessons::kFileName
                : blockedNarrows            ? CTeacher_Time_Limit::kFileName
                : sexNarrows                ? CSex_Limit::kFileName
                                            : CCourse_Limit::kFileName;
            const std::string why = shortRoom == 0
                ? wug::Format("按%s他%s没有一个节次能上这些课", wug::check::JoinNames(rules).c_str(), wug::DayName(d).c_str())
                : wug::Format("按%s他%s只有%d个节次能上这些课(%s)", wug::check::JoinNames(rules).c_str(),
                              wug::DayName(d).c_str(), std::popcount(shortRoom), wug::check::PeriodList(shortRoom).c_str());
            problems.push_back({SSchoolProblem::ESeverity::Infeasible, file, 0, head + why});
            break;
        }
    }
    return problems;
}
