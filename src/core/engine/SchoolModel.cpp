/*
 * Turns a course's tables and timetable grid into indexed units: subjects, teachers and classes
 * get indices, and the weekly lessons of each class and subject become units of one or two cells,
 * each with a teacher. Build does this and must come first; it calls TeacherIndex when it meets a
 * teacher number and FirstSlots when it makes a unit. m_units and m_initial grow in step, so one
 * index reads a unit and its starting slot. The partner lists are filled last, once the teachers
 * are known.
 */
#include "engine/SchoolModel.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/DoubleRule.h"
#include "rules/SexRule.h"
#include "rules/SubjectPeriodRule.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <limits>
#include <map>

// Gives the slots where a unit may start, from the subject's and the teacher's masks alone; 0
// means it fits nowhere. Classes, other units and the grid play no part.
CSchoolModel::Mask CSchoolModel::FirstSlots(int subject, int teacher, int size) const
{
    const Mask fits = m_subjectAllowed[static_cast<std::size_t>(subject)]
        & m_teachers[static_cast<std::size_t>(teacher)].allowed;
    Mask first = 0;
    for (int s = 0; s < kSlots; ++s) {
        if (!(fits & Bit(s)))
            continue;
        // A double needs its second cell open as well: with slots 0, 1 and 3 open, slot 0 can
        // start one if its period allows it, but slot 3 cannot, as slot 4 is closed.
        if (size == 2 && (!CanStartDouble(PeriodOf(s)) || !(fits & Bit(s + 1))))
            continue;
        first |= Bit(s);
    }
    return first;
}

// An index outside the lists, or a model not yet built, gives the shared empty list, so callers
// need no range check.
const std::vector<int>& CSchoolModel::PartnersOf(int teacher) const
{
    static const std::vector<int> none;
    const auto t = static_cast<std::size_t>(teacher);
    return teacher >= 0 && t < m_partners.size() ? m_partners[t] : none;
}

// Returns the teacher's index and adds the teacher at first sight. Entries are only appended
// during a build, so an index handed out earlier stays good. The limits are read from the rules
// once, here, and stay as they were then.
int CSchoolModel::TeacherIndex(const std::string& id, const CCourse& course)
{
    const auto seen = m_teacherByNumber.find(id);
    if (seen != m_teacherByNumber.end())
        return seen->second;
    const CPlacementRules& rules = course.Rules();
    STeacher teacher;
    teacher.id = id;
    // A number without a name on record is shown as the number itself.
    if (!course.Teachers().GetName(id, teacher.name))
        teacher.name = id;
    teacher.sexAllowed = CSexRule::Week(rules, id, wug::kBindingLevel);
    teacher.blocked = CBlockedPeriodRule::Blocked(rules, id, wug::kBindingLevel);
    teacher.allowed = teacher.sexAllowed & ~teacher.blocked;
    course.Teachers().GetSex(id, teacher.sex);
    teacher.age = rules.AgeOf(id);
    teacher.dayCap = CAgeRule::DayCap(rules, id, wug::kBindingLevel);
    teacher.dayCaps = CTeacherDayRule::CapsOf(rules, id, wug::kBindingLevel);
    m_teachers.push_back(std::move(teacher));
    m_teacherByNumber.emplace(id, static_cast<int>(m_teachers.size()) - 1);
    return static_cast<int>(m_teachers.size()) - 1;
}

// Fills the model from nothing. On false, `problem` holds the reason and the model is left partly
// filled, so it must not be used.
bool CSchoolModel::Build(const CCourse& course, const CTecher_Course& assignments,
                         int /*currentYear: the rules' ages are the course's*/, std::string& problem)
{
    *this = CSchoolModel();
    const CPlacementRules& rules = course.Rules();
    const CClass_Num& classCounts = course.ClassCounts();
    const CCourse_Num& lessonCounts = course.LessonCounts();

    for (int k = 0; k < lessonCounts.GetSubjectCount(); ++k) {
        std::string name;
        // Stopping at the first missing name, instead of skipping it, keeps k equal to the index
        // in m_subjects and m_subjectAllowed, which the loops below rely on.
        if (!lessonCounts.GetSubjectName(k, name))
            break;
        const Mask allowed = CSubjectPeriodRule::Week(rules, name, wug::kBindingLevel);
        m_subjects.push_back(name);
        m_subjectAllowed.push_back(allowed);
    }
    m_peSubject = rules.PESubjectId();
    m_musicSubject = rules.MusicSubjectId();
    m_atOnce = CAtOnceRule(rules, wug::kBindingLevel);
    m_pair = CPairRule(wug::kBindingLevel);
    m_double = CDoubleRule(rules);
    const CDoubleRule& doubles = m_double;

    // The assignments of every class and subject, in file order.
    auto byClass = assignments.GivingByClass();

    m_gradeCount = classCounts.GetGradeCount();
    for (const SClassRef& ref : classCounts.ListClasses()) {
        const int g = ref.grade;
        const int c = ref.classNo;
        const std::string& gradeName = ref.gradeName;
        // The index that the push_back below gives this class.
        const int cls = static_cast<int>(m_classes.size());
        SClass info;
        info.grade = g;
        info.classNo = c;
        info.liberal = ref.liberal;
        info.name = ref.name;
        m_classes.push_back(info);
        // While this stays null, every unit of the class starts unplaced; the uses of the grid
        // below depend on that test.
        const CCourse_Element* grid = nullptr;
        course.FindTimetable(g, c, grid);

        for (int k = 0; k < static_cast<int>(m_subjects.size()); ++k) {
            const std::string& subject = m_subjects[k];
            int weekly = 0;
            // A subject the class does not have gets no entry and no units, and its assignments
            // here bring no teacher into the model.
            if (!lessonCounts.GetLessonCount(subject, g, info.liberal, weekly) || weekly <= 0)
                continue;
            SClassSubject cs;
            cs.cls = cls;
            cs.subject = k;
            cs.weekly = weekly;
            cs.spread = CPlacementRules::IsSpread(weekly);
            cs.doubles = doubles.Wanted(subject, g, info.liberal, weekly);
            // Counts cells, not units: five weekly lessons with one double are five cells but four
            // units.
            m_cellCount += weekly;

            // Teachers and what each may still give.
            std::vector<int> teacher;
            std::vector<int> left;
            for (const auto* a : byClass[{g, c, subject}]) {
                const int t = TeacherIndex(a->m_TeacherId, course);
                // Several assignments of one teacher are added up: rows of 2 and 1 become one
                // entry with 3 left, which can then give a double and a single.
                const auto at = std::find(teacher.begin(), teacher.end(), t);
                if (at == teacher.end()) {
                    teacher.push_back(t);
                    left.push_back(a->m_nWeekly);
                } else {
                    left[static_cast<std::size_t>(at - teacher.begin())] += a->m_nWeekly;
                }
            }
            int givers = 0;
            int canDouble = 0;
            int given = 0;
            for (std::size_t i = 0; i < teacher.size(); ++i) {
                // Copied before anything is taken from `left`, so givers keep each teacher's full
                // allowance, zero included.
                cs.givers.push_back({teacher[i], left[i]});
                if (left[i] > 0) {
                    ++givers;
                    given += left[i];
                    canDouble += left[i] >= 2 ? 1 : 0;
                }
            }
            // True when there is no choice of who teaches what: at most one giver, or allowances
            // that are used up exactly with at most one teacher able to give a double. With five
            // lessons and one double, shares of 4 and 1 are fixed; shares of 3 and 2 are not,
            // since either teacher could take the double.
            cs.teachersFixed = givers <= 1 || (given == weekly && (cs.doubles == 0 || canDouble <= 1));
            const int csIndex = static_cast<int>(m_classSubjects.size());
            m_classSubjects.push_back(cs);

            // Gives teacher.size() for a teacher not assigned here, so the result must be tested
            // before it indexes `left`.
            auto slotOf = [&](int t) {
                return static_cast<std::size_t>(
                    std::find(teacher.begin(), teacher.end(), t) - teacher.begin());
            };
            // Lessons already in the grid: (first slot, teacher, size).
            struct SPlaced {
                int slot;
                int t;
                int size;
            };
            std::vector<SPlaced> placed;
            bool used[kSlots] = {};
            // Fixed lessons keep their slots: a fixed double lesson is both
            // of its cells fixed; a fixed cell is never half of another one.
            const Mask fixedCells = rules.FixedWeek(g, c);
            auto isFixed = [&](int slot) { return (fixedCells & Bit(slot)) != 0; };
            // The double lessons the grid holds, one a day.
            int placedDoubles = 0;
            unsigned doubleDays = 0;
            if (grid && cs.doubles > 0)
                for (int slot = 0; slot < kSlots && placedDoubles < cs.doubles; ++slot) {
                    const int d = DayOf(slot), p = PeriodOf(slot);
                    if (!CanStartDouble(p) || (doubleDays & (1u << d)) || used[slot])
                        continue;
                    const SCourseCell& a = grid->Cell(d, p);
                    const SCourseCell& b = grid->Cell(d, p + 1);
                    // Both cells need the same named teacher and must be both fixed or both free;
                    // a mixed pair would tie a free cell to a fixed one.
                    if (a.Subject == subject && b.Subject == subject && !a.TeacherId.empty()
                        && a.TeacherId == b.TeacherId && isFixed(slot) == isFixed(slot + 1)) {
                        const int t = TeacherIndex(a.TeacherId, course);
                        const std::size_t i = slotOf(t);
                        // A pair whose teacher is not assigned here, or has fewer than two lessons
                        // left, is not kept as a double; its cells stay unused and may still be
                        // taken as singles.
                        if (i < teacher.size() && left[i] >= 2) {
                            left[i] -= 2;
                            placed.push_back({slot, t, 2});
                            used[slot] = used[slot + 1] = true;
                            ++placedDoubles;
                            doubleDays |= 1u << d;
                        }
                    }
                }
            // The teacher with the most lessons left, among those who may
            // start a unit of `need` cells somewhere when there are any.
            auto takeTeacher = [&](int need) {
                int best = -1;
                bool bestFits = false;
                for (std::size_t i = 0; i < teacher.size(); ++i) {
                    if (left[i] < need)
                        continue;
                    const bool fits = FirstSlots(k, teacher[i], need) != 0;
                    // Fitting somewhere outweighs having more left: a teacher with 2 left who fits
                    // beats one with 3 who does not. On a full tie the earlier one stays. If
                    // nobody fits, the one with the most left is still taken, and the unit's
                    // firstSlots is then 0.
                    if (best < 0 || (fits && !bestFits)
                        || (fits == bestFits && left[i] > left[static_cast<std::size_t>(best)])) {
                        best = static_cast<int>(i);
                        bestFits = fits;
                    }
                }
                if (best < 0)
                    return -1;
                // The lessons are taken off at once, so the next call sees what remains.
                left[static_cast<std::size_t>(best)] -= need;
                return teacher[static_cast<std::size_t>(best)];
            };
            // The single lessons the grid holds (only the fixed ones, or
            // any), up to `most` in all, each counted against its teacher.
            int placedSingles = 0;
            // Needs a grid, so callers test it first. placedSingles runs on across both calls,
            // which makes `most` a limit on the total and not on one call.
            auto takeGridSingles = [&](bool fixedOnly, int most) {
                for (int slot = 0; slot < kSlots && placedSingles < most; ++slot) {
                    const SCourseCell& cell = grid->Cell(DayOf(slot), PeriodOf(slot));
                    if ((fixedOnly && !isFixed(slot)) || used[slot] || cell.Subject != subject
                        || cell.TeacherId.empty())
                        continue;
                    const int t = TeacherIndex(cell.TeacherId, course);
                    const std::size_t i = slotOf(t);
                    // A lesson in the grid that no allowance covers is passed over; the loop at
                    // the end makes up the count with unplaced units.
                    if (i >= teacher.size() || left[i] < 1)
                        continue;
                    --left[i];
                    ++placedSingles;
                    used[slot] = true;
                    placed.push_back({slot, t, 1});
                }
            };
            // The fixed single lessons, before any teacher is chosen.
            if (grid && fixedCells)
                takeGridSingles(true, std::numeric_limits<int>::max());
            // The double lessons still to come take their teachers first, so
            // that the single lessons in the grid cannot use them up.
            std::vector<int> doubleTeachers;
            for (int n = placedDoubles; n < cs.doubles; ++n) {
                // Say A may give 2 and B 1, with one double wanted and A standing in the grid with
                // a single. Taking that single first would leave A with 1, and nobody could give
                // the double.
                const int t = takeTeacher(2);
                if (t < 0) {
                    problem = doubles.Exact()
                        ? wug::Format("%s的%s要排%d次连堂课, 须有教师在这个班还有2节可教",
                                      info.name.c_str(), subject.c_str(), cs.doubles)
                        : wug::Format("%s的语文要排一次连堂课, 须有一位教师在这个班至少教2节",
                                      info.name.c_str());
                    return false;
                }
                doubleTeachers.push_back(t);
            }
            // Five weekly lessons with one double leave three singles.
            const int singles = weekly - 2 * cs.doubles;
            if (grid)
                takeGridSingles(false, singles);
            // Slot -1 means not yet placed. Both vectors must be extended together, because a
            // unit's starting slot is found by its index.
            auto addUnit = [&](int t, int size, int slot) {
                SUnit unit;
                unit.cls = cls;
                unit.subject = k;
                unit.teacher = t;
                unit.classSubject = csIndex;
                unit.size = size;
                unit.firstSlots = FirstSlots(k, t, size);
                // Testing the first cell is enough for a double, as only pairs with both cells
                // fixed or both free were kept above.
                if (slot >= 0 && isFixed(slot))
                    unit.fixedSlot = slot;
                m_units.push_back(unit);
                m_initial.push_back(slot);
            };
            for (const int t : doubleTeachers)
                addUnit(t, 2, -1);
            for (const SPlaced& p : placed)
                addUnit(p.t, p.size, p.slot);
            // Fills up what the grid did not supply: with three singles wanted and two kept, one
            // more is added.
            for (int n = placedSingles; n < singles; ++n) {
                const int t = takeTeacher(1);
                if (t < 0) {
                    problem = wug::Format("找不到足够的教%s年级(%d)班(%s)的教师",
                                          gradeName.c_str(), c, subject.c_str());
                    // Reached when the allowances run out before the weekly count is met.
                    return false;
                }
                addUnit(t, 1, -1);
            }
        }
    }
    // The pairs of 教师互斥 whose teachers both have lessons; a teacher
    // without any keeps no one out of a period.
    m_partners.assign(m_teachers.size(), {});
    // The lists were sized just above from the teachers met so far, so this has to follow the
    // class loop.
    for (const auto& [firstId, secondId] : rules.ExclusivePairs(wug::kBindingLevel)) {
        const auto first = m_teacherByNumber.find(firstId);
        const auto second = m_teacherByNumber.find(secondId);
        if (first == m_teacherByNumber.end() || second == m_teacherByNumber.end())
            continue;
        m_exclusive.push_back({first->second, second->second});
        // m_exclusive holds the pair once, while the partner lists hold it in both directions, so
        // either teacher leads to the other.
        m_partners[static_cast<std::size_t>(first->second)].push_back(second->second);
        m_partners[static_cast<std::size_t>(second->second)].push_back(first->second);
    }
    return true;
}

// Works on a copy, so this model is unchanged. Only the teachers' dayCap differs there; units,
// masks and starting slots are the same.
CSchoolModel CSchoolModel::WithDayCapRaised(const SRuleSwitch& rule, int more) const
{
    CSchoolModel raised = *this;
    for (STeacher& teacher : raised.m_teachers)
        if (CAgeRule::Binds(teacher.dayCap) && CAgeRule::SwitchOf(teacher.sex) == rule)
            teacher.dayCap = std::min(teacher.dayCap + more, kPeriods);
    return raised;
}
