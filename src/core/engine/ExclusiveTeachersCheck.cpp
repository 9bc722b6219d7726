/*
 * Works out whether the lessons two mutually exclusive teachers are bound to give could ever stand
 * in separate periods. ForcedLessons finds, by teacher and subject, the lessons nobody else can
 * take over, and each subject then becomes a group with the periods it may use. Fitting matches
 * groups to periods by maximum flow, for each teacher alone and then for the two together. The
 * tests go from a plain count to the flow to the fixed lessons, and a pair stops at the first that
 * fails, so it yields at most one problem.
 */
#include "engine/ExclusiveTeachersCheck.h"

#include "constraints/ExclusiveTeachers.h"
#include "constraints/FixedLessons.h"
#include "engine/MaxFlow.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ExclusiveTeachersRule.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using Mask = wug::WeekMask;
// A teacher's lessons a week that no other teacher can give, by subject.
using Forced = std::map<std::string, std::map<std::string, int>>;

// What the other assignments cannot cover falls to this teacher. With 5 lessons a week, A assigned
// 3 and B 4, they cover 7, so A must give 5 - (7 - 3) = 1 and B 5 - (7 - 4) = 2. A sole assignment
// is charged the whole weekly count, whatever its own number.
Forced ForcedLessons(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher_Course& assignments)
{
    std::set<std::pair<int, int>> known;
    for (const SClassRef& cls : classes.ListClasses())
        known.insert({cls.grade, cls.classNo});
    Forced forced;
    for (const auto& [key, list] : assignments.GivingByClass()) {
        const auto& [grade, classNo, subject] = key;
        int weekly = 0;
        // A class not in the list, or a subject without a positive weekly count there, forces
        // nothing on anyone.
        if (!known.count({grade, classNo})
            || !lessons.GetLessonCount(subject, grade, classes.IsLiberalArtsClass(grade, classNo), weekly)
            || weekly <= 0)
            continue;
        int covered = 0;
        for (const auto* a : list)
            covered += std::max(0, a->m_nWeekly);
        // The floor at 0 is for colleagues who can cover the class without him; a negative term
        // would cancel lessons forced on him in another class.
        for (const auto* a : list)
            forced[a->m_TeacherId][subject] += std::max(0, weekly - (covered - std::max(0, a->m_nWeekly)));
    }
    return forced;
}

struct SGroup {
    Mask room = 0;
    int lessons = 0;
};

// The lessons of `groups` placed one a period in the periods each may
// use: how many fit, and the room of the groups that crowd it.
int Fitting(const std::vector<SGroup>& groups, Mask& crowdedRoom, int& crowdedLessons)
{
    const int count = static_cast<int>(groups.size());
    const int source = 0;
    // Nodes are the source 0, the groups from 1, the periods from 1 + count, and the sink last;
    // with two groups, period 0 is node 3.
    const int sink = 1 + count + wug::kSlotCount;
    CMaxFlow flow(sink + 1);
    for (int g = 0; g < count; ++g) {
        const SGroup& group = groups[static_cast<std::size_t>(g)];
        flow.AddArc(source, 1 + g, group.lessons);
        for (int s = 0; s < wug::kSlotCount; ++s)
            if (group.room & (Mask {1} << s))
                flow.AddArc(1 + g, 1 + count + s, 1);
    }
    // Capacity 1 here is what keeps two lessons out of the same period.
    for (int s = 0; s < wug::kSlotCount; ++s)
        flow.AddArc(1 + count + s, sink, 1);
    const int fits = flow.Run(source, sink);
    crowdedRoom = 0;
    crowdedLessons = 0;
    // When some lessons do not fit, the groups left on the source side of the cut are those with
    // more lessons than their joint periods. When all fit, the source arcs are full and both
    // results stay 0.
    for (int g = 0; g < count; ++g)
        if (flow.OnSourceSide(1 + g)) {
            crowdedRoom |= groups[static_cast<std::size_t>(g)].room;
            crowdedLessons += groups[static_cast<std::size_t>(g)].lessons;
        }
    return fits;
}

} // namespace

std::vector<SSchoolProblem> CheckExclusiveTeachers(const CClass_Num& classes, const CCourse_Num& lessons,
                                                   const CTecher& teachers, const CTecher_Course& assignments,
                                                   const CPlacementRules& rules,
                                                   const CExclusiveTeachers& exclusiveTeachers,
                                                   const CFixedLessons* fixedLessons)
{
    std::vector<SSchoolProblem> problems;
    if (!exclusiveTeachers.Binds() || rules.ExclusivePairs(wug::kBindingLevel).empty())
        return problems;
    const Forced forced = ForcedLessons(classes, lessons, assignments);
    auto named = [&](const std::string& id) {
        std::string name;
        teachers.GetName(id, name);
        return CExclusiveTeachersRule::Teacher(name, id);
    };
    auto groupsOf = [&](const std::string& id, std::vector<SGroup>& groups) {
        const auto at = forced.find(id);
        int total = 0;
        if (at == forced.end())
            return total;
        const Mask teacher = rules.TeacherWeek(id, wug::kBindingLevel);
        for (const auto& [subject, count] : at->second)
            if (count > 0) {
                // Only periods open to both teacher and subject count. An empty room still makes a
                // group, so its lessons count in the total but never fit.
                groups.push_back({teacher & rules.SubjectWeek(subject, wug::kBindingLevel), count});
                total += count;
            }
        return total;
    };
    for (const CExclusiveTeachers::SPair& pair : exclusiveTeachers.Pairs()) {
        auto refuse = [&](const std::string& what) {
            problems.push_back({SSchoolProblem::ESeverity::Infeasible, CExclusiveTeachers::kFileName, pair.line,
                                wug::Format("%s与%s%s: %s", named(pair.first).c_str(), named(pair.second).c_str(),
                                            CExclusiveTeachersRule::Name(), what.c_str())});
        };
        std::vector<SGroup> first;
        std::vector<SGroup> second;
        const int firstLessons = groupsOf(pair.first, first);
        const int secondLessons = groupsOf(pair.second, second);
        const int total = firstLessons + secondLessons;
        if (total > wug::kSlotCount) {
            refuse(wug::Format("两人每周共有%d节课, 一周却只有%d节", total, wug::kSlotCount));
            continue;
        }
        // Each one's own week is the period check's; the pair's together is this rule's.
        Mask room = 0;
        int crowded = 0;
        std::vector<SGroup> both = first;
        both.insert(both.end(), second.begin(), second.end());
        // The joint flow must run last, because each call overwrites room and crowded and the
        // message needs the pair's values. With 3 lessons each in the same 5 periods, both pass
        // alone, but together only 5 of 6 fit, so it tells of 6 lessons and 5 periods.
        if (Fitting(first, room, crowded) == firstLessons && Fitting(second, room, crowded) == secondLessons
            && Fitting(both, room, crowded) < total) {
            refuse(wug::Format("两人的课每周共%d节, 能排这些课的节次却只有%d个", crowded, std::popcount(room)));
            continue;
        }
        if (!fixedLessons)
            continue;
        for (const SFixedLesson& a : fixedLessons->Lessons()) {
            // The partner's lesson is matched on this day and period, so testing this slot keeps
            // both inside the week.
            if (a.teacherId != pair.first || !wug::IsSlot(a.day, a.period))
                continue;
            const auto clash = std::find_if(fixedLessons->Lessons().begin(), fixedLessons->Lessons().end(),
                                            [&](const SFixedLesson& b) {
                                                return b.teacherId == pair.second && b.day == a.day
                                                    && b.period == a.period;
                                            });
            if (clash != fixedLessons->Lessons().end()) {
                refuse(wug::Format("固定课程里两人%s%s都有课", wug::DayName(a.day).c_str(),
                                   wug::PeriodName(a.period).c_str()));
                break;
            }
        }
    }
    return problems;
}
