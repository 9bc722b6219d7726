#include "engine/PeriodCheck.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/Other_Limit.h"
#include "engine/CheckWords.h"
#include "engine/MaxFlow.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/AtOnceRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

namespace {

using Mask = wug::WeekMask;
constexpr int kNoCap = CPlacementRules::kNoCap;
constexpr Mask kWeek = wug::kWholeWeek;

Mask Bit(int day, int period)
{
    return wug::SlotBit(day, period);
}

// Whether lessons in groups (periods each may use, lessons) can all have
// periods of their own, at most dayCap a day. When not, `shortOf` gets
// groups that together have more lessons than the periods they may use.
bool FitsPeriods(const std::vector<std::pair<Mask, int>>& groups, int dayCap,
                 std::vector<std::size_t>& shortOf)
{
    // Groups to periods to days, a lesson a period; the groups the source
    // still reaches when the flow falls short crowd the periods they reach.
    const int slots = wug::kSlotCount;
    const int groupCount = static_cast<int>(groups.size());
    const int source = 0;
    const int firstDay = 1 + groupCount + slots;
    const int sink = firstDay + wug::kDayCount;
    CMaxFlow flow(sink + 1);
    int lessons = 0;
    for (int g = 0; g < groupCount; ++g) {
        const auto& [mask, count] = groups[static_cast<std::size_t>(g)];
        lessons += count;
        flow.AddArc(source, 1 + g, count);
        for (int s = 0; s < slots; ++s)
            if (mask & (Mask {1} << s))
                flow.AddArc(1 + g, 1 + groupCount + s, 1);
    }
    for (int s = 0; s < slots; ++s)
        flow.AddArc(1 + groupCount + s, firstDay + s / wug::kPeriodCount, 1);
    for (int d = 0; d < wug::kDayCount; ++d)
        flow.AddArc(firstDay + d, sink, std::min(dayCap, wug::kPeriodCount));
    if (flow.Run(source, sink) >= lessons)
        return true;
    shortOf.clear();
    for (int g = 0; g < groupCount; ++g)
        if (flow.OnSourceSide(1 + g))
            shortOf.push_back(static_cast<std::size_t>(g));
    return false;
}

// The periods in which few teachers may teach, taken together: the few
// scarcest, then one more at a time. Each class needs all but its free
// periods there; a teacher gives one lesson a period, and a class no more
// of his lessons than it has of him that may go there. A flow shorter than
// the need proves that the classes cannot all be taught then.
template <class FullClass, class Add>
void CheckScarcePeriods(const std::vector<FullClass>& classes, std::size_t teacherCount, Add add)
{
    constexpr int kMostPeriods = 8;
    const int slots = wug::kSlotCount;
    std::vector<std::pair<int, int>> supply; // teachers who may teach then, slot
    for (int s = 0; s < slots; ++s) {
        std::vector<char> may(teacherCount, 0);
        for (const auto& cls : classes)
            for (const auto& [t, mask, lessons] : cls.teachers)
                if (mask & (Mask {1} << s))
                    may[t] = 1;
        supply.emplace_back(static_cast<int>(std::count(may.begin(), may.end(), 1)), s);
    }
    std::sort(supply.begin(), supply.end());
    const int classCount = static_cast<int>(classes.size());
    const int source = 0;
    const int sink = 1 + classCount + static_cast<int>(teacherCount);
    Mask chosen = 0;
    for (int k = 0; k < kMostPeriods && k < slots; ++k) {
        if (supply[static_cast<std::size_t>(k)].first >= 2 * classCount)
            break;
        chosen |= Mask {1} << supply[static_cast<std::size_t>(k)].second;
        CMaxFlow flow(sink + 1);
        int need = 0;
        std::vector<Mask> room(teacherCount, 0);
        std::vector<int> load(teacherCount, 0);
        for (int c = 0; c < classCount; ++c) {
            const auto& cls = classes[static_cast<std::size_t>(c)];
            for (const auto& [t, mask, lessons] : cls.teachers) {
                room[t] |= mask & chosen;
                load[t] += lessons;
            }
            const int demand = std::max(0, (k + 1) - cls.free);
            if (demand == 0)
                continue;
            need += demand;
            flow.AddArc(source, 1 + c, demand);
            std::map<std::size_t, int> give;
            for (const auto& [t, mask, lessons] : cls.teachers)
                give[t] += std::min(lessons, std::popcount(mask & chosen));
            for (const auto& [t, n] : give)
                if (n > 0)
                    flow.AddArc(1 + c, 1 + classCount + static_cast<int>(t), n);
        }
        for (std::size_t t = 0; t < teacherCount; ++t)
            if (room[t] != 0)
                flow.AddArc(1 + classCount + static_cast<int>(t), sink,
                            std::min(load[t], std::popcount(room[t])));
        const int most = flow.Run(source, sink);
        if (most >= need)
            continue;
        std::string shortClasses;
        int listed = 0;
        for (int c = 0; c < classCount; ++c)
            if (flow.OnSourceSide(1 + c) && listed++ < 6)
                shortClasses += (shortClasses.empty() ? "" : "、") + classes[static_cast<std::size_t>(c)].name;
        if (listed > 6)
            shortClasses += "等";
        add(chosen, need, most, shortClasses);
        return;
    }
}

struct STeacherRules {
    Mask sexAllowed = kWeek; // his sex's periods without his blocked ones
    Mask sexWeek = kWeek;    // his sex's periods
    Mask blocked = 0;
    int dayCap = kNoCap;
    int age = 0;
    bool sexNarrows = false;
};

STeacherRules RulesOf(const std::string& id, const CPlacementRules& placement)
{
    STeacherRules rules;
    rules.blocked = CBlockedPeriodRule::Blocked(placement, id, wug::kBindingLevel);
    rules.sexWeek = CSexRule::Week(placement, id, wug::kBindingLevel);
    rules.sexAllowed = rules.sexWeek & ~rules.blocked;
    rules.sexNarrows = rules.sexWeek != kWeek;
    rules.age = placement.AgeOf(id);
    rules.dayCap = CAgeRule::DayCap(placement, id, wug::kBindingLevel);
    return rules;
}

// The period rules that take periods away in a proof: each one's file is
// named, those that take none away are not.
struct SNarrowing {
    bool subject = false;
    bool sex = false;
    bool blocked = false;

    SNarrowing& operator|=(const SNarrowing& other)
    {
        subject = subject || other.subject;
        sex = sex || other.sex;
        blocked = blocked || other.blocked;
        return *this;
    }
    // Their files after `first` (a limit's file, say); the subjects' file
    // when none takes part, as the periods a subject may use are the last
    // word on where it goes.
    std::string Files(const char* first = nullptr) const
    {
        std::vector<std::string> files;
        if (first)
            files.emplace_back(first);
        if (subject)
            files.emplace_back(CSubjectPeriodRule::FileName());
        if (sex)
            files.emplace_back(CSexRule::FileName());
        if (blocked)
            files.emplace_back(CBlockedPeriodRule::FileName());
        if (files.empty())
            files.emplace_back(CSubjectPeriodRule::FileName());
        return SSchoolProblem::FileList(files);
    }
};

// Which rules keep a teacher of a subject (its periods `subjectWeek`) out of `slot`.
SNarrowing KeptOut(Mask subjectWeek, const STeacherRules& rules, int slot)
{
    const Mask here = Mask {1} << slot;
    return {(subjectWeek & here) == 0, (rules.sexWeek & here) == 0, (rules.blocked & here) != 0};
}

std::string NarrowingRules(bool blocked, bool sex)
{
    std::vector<std::string> rules {CSubjectPeriodRule::Words()};
    if (sex)
        rules.push_back(CSexRule::Words());
    if (blocked)
        rules.push_back(CBlockedPeriodRule::Words());
    return wug::check::JoinNames(rules);
}

using Assignment = const CTecher_Course_Element*;
using Assignments = std::vector<Assignment>;

// What the periods the rules leave cannot hold, one condition at a time,
// in the order the problems are told. The conditions share what they learn
// of the school: the subjects' and teachers' periods, the lessons only one
// teacher can give, the classes already told, the classes to match with
// teachers period by period.
class CPeriodCheck {
public:
    CPeriodCheck(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher& teachers,
                 const CTecher_Course& assignments, const CPlacementRules& placement)
        : m_classes(classes)
        , m_lessons(lessons)
        , m_teachers(teachers)
        , m_placement(placement)
        , m_byClass(assignments.GivingByClass())
    {
    }

    std::vector<SSchoolProblem> Run()
    {
        for (const SClassRef& cls : m_classes.ListClasses())
            CheckClass(cls);
        CheckTeachersInEveryPeriod();
        CheckAtOnceLimits();
        CheckTeacherWeeks();
        return std::move(m_problems);
    }

private:
    // One subject of a class, with the periods its teachers may give it.
    struct SNeed {
        std::string subject;
        int weekly;
        Mask allowed;
        bool sexNarrows;
        bool blockedNarrows; // the teachers' blocked periods take some away
    };
    // What the teachers of a class's subject have together.
    struct SGivers {
        int covered = 0;
        Mask sexAllowed = 0;
        Mask sexWeek = 0;      // the same without the blocked periods
        Mask pairTeachers = 0; // where a teacher with two lessons may teach
        std::vector<const STeacherRules*> pairRules; // the rules of each of them
        bool narrows = true;
    };
    struct SFullClass {
        std::string name;
        int free = 0; // periods of the week without a lesson
        // Who may teach it, when, and how many lessons.
        std::vector<std::tuple<std::size_t, Mask, int>> teachers;
        // The subject and the teacher number of each of them, in order.
        std::vector<std::pair<std::string, std::string>> givers;
    };

    void Add(std::string file, std::string text)
    {
        m_problems.push_back({SSchoolProblem::ESeverity::Infeasible, std::move(file), 0, std::move(text)});
    }
    Mask AllowedFor(const std::string& subject)
    {
        const auto found = m_subjectAllowed.find(subject);
        if (found != m_subjectAllowed.end())
            return found->second;
        const Mask mask = CSubjectPeriodRule::Week(m_placement, subject, wug::kBindingLevel);
        m_subjectAllowed[subject] = mask;
        return mask;
    }
    const STeacherRules& RulesFor(const std::string& id)
    {
        auto found = m_teacherRules.find(id);
        if (found == m_teacherRules.end())
            found = m_teacherRules.emplace(id, RulesOf(id, m_placement)).first;
        return found->second;
    }
    std::string TeacherName(const std::string& id) const
    {
        std::string name;
        if (!m_teachers.GetName(id, name))
            name = id;
        return name + "(" + id + ")";
    }
    std::string Pronoun(const std::string& id) const
    {
        std::string sex;
        m_teachers.GetSex(id, sex);
        return wug::check::Pronoun(sex);
    }
    const Assignments& GiversOf(const SClassRef& cls, const std::string& subject)
    {
        return m_byClass[{cls.grade, cls.classNo, subject}];
    }

    void CheckClass(const SClassRef& cls);
    std::vector<SNeed> NeedsOf(const SClassRef& cls);
    SGivers GiversOf(const std::string& subject, int weekly, const Assignments& list);
    bool CheckTeachersBlocked(const SClassRef& cls, const std::string& subject, int weekly,
                              const Assignments& list, const SGivers& givers);
    bool CheckDoubleLesson(const SClassRef& cls, int doubles, Mask subjectWeek, const SGivers& givers,
                           const bool (&doubleDays)[wug::kDayCount]);
    void CheckSpread(const SClassRef& cls, const std::string& subject, int weekly, Mask allowed,
                     int doubles, const bool (&doubleDays)[wug::kDayCount]);
    bool CheckIdlePeriods(const SClassRef& cls, const std::vector<SNeed>& needs, std::size_t problemsBefore);
    void CheckCrowdedSubjects(const SClassRef& cls, const std::vector<SNeed>& needs);
    void AddFullClass(const SClassRef& cls, const std::vector<SNeed>& needs);
    void CheckTeachersInEveryPeriod();
    SNarrowing KeepingOut(Mask slots);
    void CheckAtOnceLimits();
    void CheckAtOnce(const std::string& subject, int cap, int grade, const std::string& who,
                     int gradeCap = kNoCap);
    // What the classes of a subject need of each period under the limits.
    struct SFullPeriods {
        int grades = 0;
        int gradeCap = kNoCap;
        int schoolCap = kNoCap;
        Mask allowed = 0;
        std::vector<int> total;                   // by grade: lessons a week
        std::vector<std::vector<int>> classesAt;  // [grade][slot]: classes that may have it then
        std::map<std::string, std::vector<char>> teaches; // teacher: his grades
        std::vector<int> room;                    // by grade: its room in the week
        int schoolTotal = 0;
        int schoolRoom = 0;
        // The school's room in a period: its limit, or what the grades' leave.
        int SchoolHere(int slot) const;
    };
    struct STaken {
        int classes = 0;
        std::vector<std::string> who;
        bool blockedNarrows = false;
        bool sexNarrows = false;
    };
    SFullPeriods TallyFullPeriods(const std::string& subject, int gradeCap, int schoolCap);
    STaken TeachersFreeFor(const SFullPeriods& full, int slot, const std::vector<int>& caps);
    void CheckFullPeriods(const std::string& subject, int gradeCap, int schoolCap);
    void CheckTeacherWeeks();

    const CClass_Num& m_classes;
    const CCourse_Num& m_lessons;
    const CTecher& m_teachers;
    const CPlacementRules& m_placement;
    std::map<CTecher_Course::ClassSubject, Assignments> m_byClass;
    std::map<std::string, Mask> m_subjectAllowed;
    std::map<std::string, STeacherRules> m_teacherRules;
    // Lessons only this teacher can give, by teacher and subject.
    std::map<std::string, std::map<std::string, int>> m_forced;
    // Teachers of the lessons a class was already told it cannot hold.
    std::set<std::string> m_toldTeachers;
    std::vector<SFullClass> m_fullClasses;
    std::map<std::string, std::size_t> m_teacherNumbers;
    std::vector<SSchoolProblem> m_problems;
};

void CPeriodCheck::CheckClass(const SClassRef& cls)
{
    const std::size_t problemsBefore = m_problems.size();
    const std::vector<SNeed> needs = NeedsOf(cls);
    if (CheckIdlePeriods(cls, needs, problemsBefore))
        return;
    CheckCrowdedSubjects(cls, needs);
    // What every period needs of the class's teachers, unless the class
    // was told already that its lessons do not fit.
    if (m_problems.size() == problemsBefore)
        AddFullClass(cls, needs);
}

// The class's subjects, each checked on its own: its teachers all blocked
// where it may go, its double lesson, its even spread.
std::vector<CPeriodCheck::SNeed> CPeriodCheck::NeedsOf(const SClassRef& cls)
{
    std::vector<SNeed> needs;
    for (int k = 0; k < m_lessons.GetSubjectCount(); ++k) {
        std::string subject;
        int weekly = 0;
        if (!m_lessons.GetSubjectName(k, subject)
            || !m_lessons.GetLessonCount(subject, cls.grade, cls.liberal, weekly) || weekly <= 0)
            continue;
        const Assignments& list = GiversOf(cls, subject);
        if (list.empty())
            continue; // reported as missing assignments
        const SGivers givers = GiversOf(subject, weekly, list);
        if (CheckTeachersBlocked(cls, subject, weekly, list, givers))
            continue;
        const Mask allowed = AllowedFor(subject) & givers.sexAllowed;
        needs.push_back({subject, weekly, allowed, givers.narrows && givers.sexAllowed != kWeek,
                         allowed != (AllowedFor(subject) & givers.sexWeek)});

        const int doubles = m_placement.DoubleLessons(subject, cls.grade, cls.liberal, weekly);
        const Mask pairAllowed = AllowedFor(subject) & givers.pairTeachers;
        bool doubleDays[wug::kDayCount] = {};
        for (int d = 1; d <= wug::kDayCount; ++d)
            for (int p = 1; p < wug::kPeriodCount; ++p)
                if (m_placement.CanStartDoubleAt(p) && (pairAllowed & Bit(d, p)) && (pairAllowed & Bit(d, p + 1)))
                    doubleDays[d - 1] = true;
        if (CheckDoubleLesson(cls, doubles, AllowedFor(subject), givers, doubleDays))
            continue;
        CheckSpread(cls, subject, weekly, allowed, doubles, doubleDays);
    }
    return needs;
}

// What the teachers of a class's subject have together; the lessons only
// one of them can give are counted for him.
CPeriodCheck::SGivers CPeriodCheck::GiversOf(const std::string& subject, int weekly, const Assignments& list)
{
    SGivers givers;
    for (const auto* a : list) {
        givers.covered += a->m_nWeekly;
        const STeacherRules& rules = RulesFor(a->m_TeacherId);
        givers.sexAllowed |= rules.sexAllowed;
        givers.sexWeek |= rules.sexWeek;
        givers.narrows = givers.narrows && rules.sexNarrows;
        if (a->m_nWeekly >= 2) {
            givers.pairTeachers |= rules.sexAllowed;
            givers.pairRules.push_back(&rules);
        }
    }
    for (const auto* a : list) {
        const int others = givers.covered - a->m_nWeekly;
        m_forced[a->m_TeacherId][subject] += std::max(0, weekly - others);
    }
    return givers;
}

// The subject's teachers all blocked where it may go (a subject group's
// meeting, say): the class cannot have its lessons.
bool CPeriodCheck::CheckTeachersBlocked(const SClassRef& cls, const std::string& subject, int weekly,
                                        const Assignments& list, const SGivers& givers)
{
    const Mask allowed = AllowedFor(subject) & givers.sexAllowed;
    const bool blockedNarrows = allowed != (AllowedFor(subject) & givers.sexWeek);
    if (!blockedNarrows || std::popcount(allowed) >= weekly
        || std::popcount(AllowedFor(subject) & givers.sexWeek) < weekly)
        return false;
    std::vector<std::string> names;
    for (const auto* a : list)
        names.push_back(TeacherName(a->m_TeacherId));
    // The blocked periods, and beside them each rule without which the
    // teachers would have room: the subject's periods, then their sex's.
    Mask freeOfBlocked = 0; // their periods by the blocked ones alone
    for (const auto* a : list)
        freeOfBlocked |= ~RulesFor(a->m_TeacherId).blocked & kWeek;
    SNarrowing rules {AllowedFor(subject) != kWeek && std::popcount(givers.sexAllowed) >= weekly, false, true};
    rules.sex = givers.sexWeek != kWeek
        && std::popcount((rules.subject ? AllowedFor(subject) : kWeek) & freeOfBlocked) >= weekly;
    std::vector<std::string> words;
    if (rules.subject)
        words.emplace_back(CSubjectPeriodRule::Words());
    if (rules.sex)
        words.emplace_back(CSexRule::Words());
    words.emplace_back(CBlockedPeriodRule::Words());
    Add(rules.Files(),
        wug::Format("%s: %s每周%d节, 但按%s, 教这个班%s的%s只有%d个节次能上%s课%s",
                    cls.name.c_str(), subject.c_str(), weekly, wug::check::JoinNames(words).c_str(), subject.c_str(),
                    wug::check::JoinNames(names).c_str(), std::popcount(allowed), subject.c_str(),
                    allowed == 0 ? "" : ("(" + wug::check::PeriodList(allowed) + ")").c_str()));
    for (const auto* a : list)
        m_toldTeachers.insert(a->m_TeacherId);
    return true;
}

// Double lessons need two adjacent periods their teacher with two lessons
// may take, on as many days as there are doubles. (Those of the double
// lesson table are told by CheckDoubleLessons, naming its line: only the
// built-in 语文 double is told here.)
bool CPeriodCheck::CheckDoubleLesson(const SClassRef& cls, int doubles, Mask subjectWeek, const SGivers& givers,
                                     const bool (&doubleDays)[wug::kDayCount])
{
    if (doubles <= 0 || givers.pairTeachers == 0
        || std::count(doubleDays, doubleDays + wug::kDayCount, true) >= doubles)
        return false;
    if (m_placement.DoublesFromTable())
        return true;
    // The days with two periods in a row under the rules kept.
    auto daysUnder = [&](const SNarrowing& kept) {
        Mask pair = 0;
        for (const STeacherRules* rules : givers.pairRules)
            pair |= (kept.sex ? rules->sexWeek : kWeek) & (kept.blocked ? ~rules->blocked : kWeek);
        pair &= kept.subject ? subjectWeek : kWeek;
        int days = 0;
        for (int d = 1; d <= wug::kDayCount; ++d) {
            bool found = false;
            for (int p = 1; p < wug::kPeriodCount && !found; ++p)
                found = m_placement.CanStartDoubleAt(p) && (pair & Bit(d, p)) && (pair & Bit(d, p + 1));
            days += found ? 1 : 0;
        }
        return days;
    };
    // The rules that take periods away, less each one the proof can do
    // without: the clerk is sent to the file that keeps the double out.
    SNarrowing kept {subjectWeek != kWeek, false, false};
    for (const STeacherRules* rules : givers.pairRules) {
        kept.sex = kept.sex || rules->sexNarrows;
        kept.blocked = kept.blocked || (rules->blocked & rules->sexWeek) != 0;
    }
    for (bool SNarrowing::*rule : {&SNarrowing::subject, &SNarrowing::sex, &SNarrowing::blocked}) {
        if (!(kept.*rule))
            continue;
        SNarrowing without = kept;
        without.*rule = false;
        if (daysUnder(without) < doubles)
            kept = without;
    }
    Add(kept.Files(), wug::Format("%s: 语文要排一次连堂课, 但语文可排的节次中没有两节相连的"
                                  "(第四、五节之间不算连堂)",
                                  cls.name.c_str()));
    return true;
}

// A subject spread over the week needs enough periods on every day.
void CPeriodCheck::CheckSpread(const SClassRef& cls, const std::string& subject, int weekly, Mask allowed,
                               int doubles, const bool (&doubleDays)[wug::kDayCount])
{
    if (!CPlacementRules::IsSpread(weekly) || std::popcount(allowed) < weekly)
        return;
    int most[wug::kDayCount];
    for (int d = 1; d <= wug::kDayCount; ++d)
        most[d - 1] = std::popcount(allowed & wug::DayMask(d));
    if (CSpreadRule::Fits(weekly, doubles, most, doubleDays))
        return;
    std::string days;
    for (int d = 1; d <= wug::kDayCount; ++d)
        days += wug::Format("%s%s%d节", d == 1 ? "" : "、", wug::DayName(d).c_str(), most[d - 1]);
    Add(CCourse_Limit::kFileName,
        wug::Format("%s: %s每周%d节, 须均匀排在五天里(%s), 但每天可排的节次只有%s", cls.name.c_str(),
                    subject.c_str(), weekly, CSpreadRule::Name(), days.c_str()));
}

// Periods at which none of the class's teachers may teach it, more than
// the class has free periods, because of their blocked periods. True when
// told: nothing more is said of the class.
bool CPeriodCheck::CheckIdlePeriods(const SClassRef& cls, const std::vector<SNeed>& needs,
                                    std::size_t problemsBefore)
{
    int weekLessons = 0;
    Mask covered = 0;
    Mask coveredUnblocked = 0;
    for (const SNeed& need : needs) {
        weekLessons += need.weekly;
        covered |= need.allowed;
    }
    for (const SNeed& need : needs)
        for (const auto* a : GiversOf(cls, need.subject))
            coveredUnblocked |= AllowedFor(need.subject) & RulesFor(a->m_TeacherId).sexWeek;
    const int free = wug::kSlotCount - weekLessons;
    const Mask empty = kWeek & ~covered;
    if (m_problems.size() != problemsBefore || free < 0 || std::popcount(empty) <= free
        || std::popcount(kWeek & ~coveredUnblocked) > free)
        return false;
    Add(CBlockedPeriodRule::FileName(),
        wug::Format("%s每周%d节课, 只有%d个空节, 但按%s, 这个班所有的教师在%s都不能上课",
                    cls.name.c_str(), weekLessons, free, CBlockedPeriodRule::Words(),
                    wug::check::PeriodList(empty).c_str()));
    return true;
}

// The class's lessons matched to the periods their subjects and teachers
// allow; when they do not all fit, the subjects that crowd the periods
// they may use are the reason.
void CPeriodCheck::CheckCrowdedSubjects(const SClassRef& cls, const std::vector<SNeed>& needs)
{
    std::vector<std::pair<Mask, int>> groups;
    for (const SNeed& need : needs)
        groups.emplace_back(need.allowed, need.weekly);
    std::vector<std::size_t> crowd;
    if (FitsPeriods(groups, wug::kPeriodCount, crowd))
        return;
    Mask room = 0;
    int total = 0;
    bool subjectNarrows = false;
    bool sexNarrows = false;
    bool blockedNarrows = false;
    std::vector<std::string> names;
    for (std::size_t i : crowd) {
        room |= needs[i].allowed;
        total += needs[i].weekly;
        subjectNarrows = subjectNarrows || AllowedFor(needs[i].subject) != kWeek;
        sexNarrows = sexNarrows || needs[i].sexNarrows;
        blockedNarrows = blockedNarrows || needs[i].blockedNarrows;
        names.push_back(needs[i].subject);
    }
    // A week too full, or one subject short of periods for any teacher,
    // is told by the school check.
    const bool toldElsewhere = room == kWeek
        || (crowd.size() == 1 && total > std::popcount(AllowedFor(names.front())));
    if (toldElsewhere)
        return;
    for (std::size_t i : crowd)
        for (const auto* a : GiversOf(cls, needs[i].subject))
            m_toldTeachers.insert(a->m_TeacherId);
    const std::string rules = NarrowingRules(blockedNarrows, sexNarrows);
    Add(SNarrowing {subjectNarrows, sexNarrows, blockedNarrows}.Files(),
        room == 0 ? wug::Format("%s: %s每周共%d节, 按%s没有一个可排的节次", cls.name.c_str(),
                                wug::check::JoinNames(names).c_str(), total, rules.c_str())
                  : wug::Format("%s: %s每周共%d节, 按%s只能排在%s", cls.name.c_str(),
                                wug::check::JoinNames(names).c_str(), total, rules.c_str(),
                                wug::check::PeriodList(room).c_str()));
}

void CPeriodCheck::AddFullClass(const SClassRef& cls, const std::vector<SNeed>& needs)
{
    int weekTotal = 0;
    for (const SNeed& need : needs)
        weekTotal += need.weekly;
    SFullClass full;
    full.name = cls.name;
    full.free = std::max(0, wug::kSlotCount - weekTotal);
    for (const SNeed& need : needs)
        for (const auto* a : GiversOf(cls, need.subject)) {
            full.teachers.emplace_back(
                m_teacherNumbers.emplace(a->m_TeacherId, m_teacherNumbers.size()).first->second,
                AllowedFor(need.subject) & RulesFor(a->m_TeacherId).sexAllowed, a->m_nWeekly);
            full.givers.emplace_back(need.subject, a->m_TeacherId);
        }
    m_fullClasses.push_back(std::move(full));
}

// Every period: the classes against the teachers who may give them a
// lesson then. A class left without one is free then, and a class has
// only so many free periods in its week.
void CPeriodCheck::CheckTeachersInEveryPeriod()
{
    int freeWeek = 0;
    for (const auto& full : m_fullClasses)
        freeWeek += full.free;
    int mustBeFree = 0;
    int crowded = 0; // periods short of teachers
    Mask crowdedSlots = 0;
    std::string where;
    const int classCount = static_cast<int>(m_fullClasses.size());
    const int teacherCount = static_cast<int>(m_teacherNumbers.size());
    for (int d = 1; d <= wug::kDayCount; ++d)
        for (int p = 1; p <= wug::kPeriodCount; ++p) {
            // Classes matched to teachers, one each.
            const int source = 0;
            const int sink = 1 + classCount + teacherCount;
            CMaxFlow matching(sink + 1);
            for (int k = 0; k < classCount; ++k) {
                matching.AddArc(source, 1 + k, 1);
                for (const auto& [t, mask, lessons] : m_fullClasses[static_cast<std::size_t>(k)].teachers)
                    if (mask & Bit(d, p))
                        matching.AddArc(1 + k, 1 + classCount + static_cast<int>(t), 1);
            }
            for (int t = 0; t < teacherCount; ++t)
                matching.AddArc(1 + classCount + t, sink, 1);
            const int unmatched = classCount - matching.Run(source, sink);
            if (unmatched > 0) {
                crowdedSlots |= Bit(d, p);
                mustBeFree += unmatched;
                if (++crowded <= 6)
                    where += wug::Format("%s%s%s%d个", where.empty() ? "" : "、",
                                         wug::DayName(d).c_str(), wug::PeriodName(p).c_str(),
                                         unmatched);
                else if (crowded == 7)
                    where += "等";
            }
        }
    if (mustBeFree > freeWeek) {
        const SNarrowing rules = KeepingOut(crowdedSlots);
        Add(rules.Files(),
            wug::Format("全校各班每周共有%d个空节, 但按%s, 有些节次能上课的教师"
                        "不够所有的班, 至少要空出%d个班次(%s)",
                        freeWeek, NarrowingRules(rules.blocked, rules.sex).c_str(), mustBeFree, where.c_str()));
    } else {
        CheckScarcePeriods(m_fullClasses, m_teacherNumbers.size(),
                           [&](Mask chosen, int need, int most, const std::string& shortClasses) {
                               const SNarrowing rules = KeepingOut(chosen);
                               Add(rules.Files(),
                                   wug::Format("%s能上课的教师太少: 各班在这些节次至少要上%d节课, 按%s, "
                                               "各班自己的教师最多只能上%d节(%s)",
                                               wug::check::PeriodList(chosen).c_str(), need,
                                               NarrowingRules(rules.blocked, rules.sex).c_str(), most,
                                               shortClasses.c_str()));
                           });
    }
}

// The rules that keep the teachers of the classes waiting for a lesson
// out of the periods of `slots`.
SNarrowing CPeriodCheck::KeepingOut(Mask slots)
{
    SNarrowing rules;
    for (const SFullClass& full : m_fullClasses)
        for (const auto& [subject, id] : full.givers)
            for (int slot = 0; slot < wug::kSlotCount; ++slot)
                if (slots & (Mask {1} << slot))
                    rules |= KeptOut(AllowedFor(subject), RulesFor(id), slot);
    return rules;
}

// 体育 under the limits of the school and of each grade, each alone and
// both together, and 音乐 under the school's.
void CPeriodCheck::CheckAtOnceLimits()
{
    using ELimit = CAtOnceRule::ELimit;
    const CAtOnceRule atOnce(m_placement, wug::kBindingLevel);
    if (atOnce.Binds(ELimit::PESchool)) {
        const std::size_t before = m_problems.size();
        CheckAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PESchool), 0, "全校");
        for (int g = 1; g <= m_classes.GetGradeCount(); ++g) {
            std::string gradeName;
            m_classes.GetGradeName(g, gradeName);
            CheckAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PEGrade), g, gradeName);
        }
        // Each limit may leave room on its own and the two together not.
        if (m_problems.size() == before && atOnce.Binds(ELimit::PEGrade))
            CheckAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PESchool), 0, "全校",
                        atOnce.Cap(ELimit::PEGrade));
        if (m_problems.size() == before && atOnce.Binds(ELimit::PEGrade))
            CheckFullPeriods(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PEGrade),
                             atOnce.Cap(ELimit::PESchool));
    }
    if (atOnce.Binds(ELimit::Music))
        CheckAtOnce(CPlacementRules::kMusicSubject, atOnce.Cap(ELimit::Music), 0, "全校");
}

// Classes at 体育 or 音乐 at the same time: the lessons of the subject
// flow from each class through its teachers, one a period each, into
// the periods the subject and the teacher's sex allow, each holding at
// most `cap` classes (of one grade, when `grade` is not 0). With a
// `gradeCap` as well, the whole school's lessons flow through the
// grades, each holding at most that many classes a period; a teacher
// of two grades then counts once in each, so that what is left room
// may be more than there is, never less.
void CPeriodCheck::CheckAtOnce(const std::string& subject, int cap, int grade, const std::string& who,
                               int gradeCap)
{
    const bool byGrade = gradeCap < kNoCap;
    int total = 0;
    std::map<std::pair<std::string, int>, int> teacherIndex; // (teacher, grade or 0)
    std::vector<std::pair<int, std::vector<std::pair<std::pair<std::string, int>, int>>>> needs;
    for (const SClassRef& cls : m_classes.ListClasses()) {
        int weekly = 0;
        if ((grade != 0 && cls.grade != grade)
            || !m_lessons.GetLessonCount(subject, cls.grade, cls.liberal, weekly) || weekly <= 0)
            continue;
        const auto& list = m_byClass[{cls.grade, cls.classNo, subject}];
        if (list.empty())
            continue;
        std::vector<std::pair<std::pair<std::string, int>, int>> givers;
        for (const auto* a : list) {
            const std::pair<std::string, int> giver {a->m_TeacherId, byGrade ? cls.grade : 0};
            givers.emplace_back(giver, a->m_nWeekly);
            teacherIndex.emplace(giver, static_cast<int>(teacherIndex.size()));
        }
        needs.emplace_back(weekly, std::move(givers));
        total += weekly;
    }
    const Mask allowed = AllowedFor(subject);
    if (total == 0 || total > cap * std::popcount(allowed))
        return; // none, or told by the school check
    const int classCount = static_cast<int>(needs.size());
    const int teacherCount = static_cast<int>(teacherIndex.size());
    const int slots = wug::kSlotCount;
    const int source = 0;
    const int firstTeacher = 1 + classCount;
    const int firstPeriod = firstTeacher + teacherCount;
    const int firstGradePeriod = firstPeriod + slots; // (grade - 1) * slots + slot, byGrade
    const int sink = firstGradePeriod + (byGrade ? m_classes.GetGradeCount() * slots : 0);
    CMaxFlow flow(sink + 1);
    for (int k = 0; k < classCount; ++k) {
        const auto& [weekly, givers] = needs[static_cast<std::size_t>(k)];
        flow.AddArc(source, 1 + k, weekly);
        for (const auto& [id, given] : givers)
            flow.AddArc(1 + k, firstTeacher + teacherIndex[id], given);
    }
    for (const auto& [giver, t] : teacherIndex) {
        const Mask mask = allowed & RulesFor(giver.first).sexAllowed;
        const int into = byGrade ? firstGradePeriod + (giver.second - 1) * slots : firstPeriod;
        for (int d = 1; d <= wug::kDayCount; ++d)
            for (int p = 1; p <= wug::kPeriodCount; ++p)
                if (mask & Bit(d, p))
                    flow.AddArc(firstTeacher + t, into + (d - 1) * wug::kPeriodCount + p - 1, 1);
    }
    if (byGrade)
        for (int g = 1; g <= m_classes.GetGradeCount(); ++g)
            for (int slot = 0; slot < slots; ++slot)
                flow.AddArc(firstGradePeriod + (g - 1) * slots + slot, firstPeriod + slot, gradeCap);
    // The room with no limit at all: what the teachers' own periods
    // hold. Less than every lesson is a teacher's shortage, told with
    // the teacher; here only what the limit takes away.
    CMaxFlow unlimited = flow;
    for (int slot = 0; slot < wug::kSlotCount; ++slot) {
        flow.AddArc(firstPeriod + slot, sink, cap);
        unlimited.AddArc(firstPeriod + slot, sink, total);
    }
    const int room = flow.Run(source, sink);
    if (room >= std::min(total, unlimited.Run(source, sink)))
        return;
    std::vector<std::string> names;
    SNarrowing narrowing {allowed != kWeek, false, false};
    for (const auto& [giver, t] : teacherIndex) {
        const std::string name = TeacherName(giver.first);
        if (!flow.OnSourceSide(firstTeacher + t))
            continue;
        const STeacherRules& rules = RulesFor(giver.first);
        narrowing.sex = narrowing.sex || (allowed & ~rules.sexWeek) != 0;
        narrowing.blocked = narrowing.blocked || (allowed & rules.sexWeek & rules.blocked) != 0;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    const std::string most = byGrade ? wug::Format("每节全校最多%d个班、每个年级最多%d个班", cap, gradeCap)
                                     : wug::Format("每节最多%d个班", cap);
    Add(narrowing.Files(COther_Limit::kFileName),
        wug::Format("%s每周%d节%s课, 但教%s的%s按%s能上%s的节次里, "
                    "%s上%s课, 只排得下%d节",
                    who.c_str(), total, subject.c_str(), subject.c_str(),
                    wug::check::JoinNames(names).c_str(), NarrowingRules(narrowing.blocked, true).c_str(),
                    subject.c_str(),
                    most.c_str(), subject.c_str(), room));
}

// A grade whose lessons of the subject fill nearly every period its
// limit leaves must have at least so many classes at it in each
// period, and so must the school under its own limit; the teachers who
// may teach those classes in that period, one class each, may be too
// few.
int CPeriodCheck::SFullPeriods::SchoolHere(int slot) const
{
    int here = 0;
    for (int g = 1; g <= grades; ++g)
        here += std::min(gradeCap, classesAt[static_cast<std::size_t>(g)][static_cast<std::size_t>(slot)]);
    return std::min(schoolCap, here);
}

CPeriodCheck::SFullPeriods CPeriodCheck::TallyFullPeriods(const std::string& subject, int gradeCap, int schoolCap)
{
    SFullPeriods full;
    full.gradeCap = gradeCap;
    full.schoolCap = schoolCap;
    full.grades = m_classes.GetGradeCount();
    full.allowed = AllowedFor(subject);
    const auto gradeSlots = static_cast<std::size_t>(full.grades + 1);
    full.total.assign(gradeSlots, 0);
    full.classesAt.assign(gradeSlots, std::vector<int>(wug::kSlotCount, 0));
    for (const SClassRef& cls : m_classes.ListClasses()) {
        int weekly = 0;
        if (!m_lessons.GetLessonCount(subject, cls.grade, cls.liberal, weekly) || weekly <= 0)
            continue;
        Mask reach = 0;
        for (const auto* a : m_byClass[{cls.grade, cls.classNo, subject}]) {
            reach |= full.allowed & RulesFor(a->m_TeacherId).sexAllowed;
            auto& mine = full.teaches[a->m_TeacherId];
            mine.resize(gradeSlots, 0);
            mine[static_cast<std::size_t>(cls.grade)] = 1;
        }
        full.total[static_cast<std::size_t>(cls.grade)] += weekly;
        for (int slot = 0; slot < wug::kSlotCount; ++slot)
            if (reach & (Mask {1} << slot))
                ++full.classesAt[static_cast<std::size_t>(cls.grade)][static_cast<std::size_t>(slot)];
    }
    full.room.assign(gradeSlots, 0);
    for (int g = 1; g <= full.grades; ++g)
        for (int slot = 0; slot < wug::kSlotCount; ++slot)
            full.room[static_cast<std::size_t>(g)] +=
                std::min(gradeCap, full.classesAt[static_cast<std::size_t>(g)][static_cast<std::size_t>(slot)]);
    for (int g = 1; g <= full.grades; ++g)
        full.schoolTotal += full.total[static_cast<std::size_t>(g)];
    for (int slot = 0; slot < wug::kSlotCount; ++slot)
        full.schoolRoom += full.SchoolHere(slot);
    return full;
}

// Teachers who may teach in `slot` into the grades, one class each, at
// most `caps[grade]` classes a grade: how many classes they can take;
// `who` gets them, the flags what keeps the others out.
CPeriodCheck::STaken CPeriodCheck::TeachersFreeFor(const SFullPeriods& full, int slot, const std::vector<int>& caps)
{
    STaken taken;
    const int grades = full.grades;
    const int teacherCount = static_cast<int>(full.teaches.size());
    const int source = 0;
    const int firstGrade = 1 + teacherCount;
    const int sink = firstGrade + grades;
    CMaxFlow flow(sink + 1);
    int t = 0;
    for (const auto& [id, mine] : full.teaches) {
        ++t;
        bool counts = false;
        for (int g = 1; g <= grades; ++g)
            counts = counts || (mine[static_cast<std::size_t>(g)] && caps[static_cast<std::size_t>(g)] > 0);
        if (!counts)
            continue;
        const STeacherRules& rules = RulesFor(id);
        const Mask here = Mask {1} << slot;
        if (!(full.allowed & rules.sexAllowed & here)) {
            taken.blockedNarrows = taken.blockedNarrows || (rules.blocked & here) != 0;
            taken.sexNarrows = taken.sexNarrows || !(rules.sexWeek & here);
            continue;
        }
        for (int g = 1; g <= grades; ++g)
            if (mine[static_cast<std::size_t>(g)] && caps[static_cast<std::size_t>(g)] > 0)
                flow.AddArc(t, firstGrade + g - 1, 1);
        flow.AddArc(source, t, 1);
        taken.who.push_back(TeacherName(id));
    }
    for (int g = 1; g <= grades; ++g)
        if (caps[static_cast<std::size_t>(g)] > 0)
            flow.AddArc(firstGrade + g - 1, sink, caps[static_cast<std::size_t>(g)]);
    taken.classes = flow.Run(source, sink);
    return taken;
}

void CPeriodCheck::CheckFullPeriods(const std::string& subject, int gradeCap, int schoolCap)
{
    const SFullPeriods full = TallyFullPeriods(subject, gradeCap, schoolCap);
    const int grades = full.grades;
    for (int slot = 0; slot < wug::kSlotCount; ++slot) {
        // What each grade, and the school, must have in this period:
        // what the other periods cannot hold.
        std::vector<int> least(static_cast<std::size_t>(grades + 1), 0);
        std::vector<int> here(static_cast<std::size_t>(grades + 1), 0);
        int needed = 0;
        std::string musts;
        for (int g = 1; g <= grades; ++g) {
            const auto gi = static_cast<std::size_t>(g);
            here[gi] = std::min(gradeCap, full.classesAt[gi][static_cast<std::size_t>(slot)]);
            least[gi] = std::max(0, full.total[gi] - (full.room[gi] - here[gi]));
            needed += least[gi];
            if (least[gi] > 0) {
                std::string gradeName;
                m_classes.GetGradeName(g, gradeName);
                musts += wug::Format("%s%s至少要有%d个班", musts.empty() ? "" : "、", gradeName.c_str(), least[gi]);
            }
        }
        const int schoolLeast =
            schoolCap < kNoCap ? full.schoolTotal - (full.schoolRoom - full.SchoolHere(slot)) : 0;
        STaken taken;
        bool bySchool = false;
        if (needed > 0 && (taken = TeachersFreeFor(full, slot, least)).classes < needed) {
            bySchool = false;
        } else if (schoolLeast > 0 && (taken = TeachersFreeFor(full, slot, here)).classes < schoolLeast) {
            bySchool = true;
            musts = wug::Format("全校至少要有%d个班", schoolLeast);
        } else {
            continue;
        }
        const int d = slot / wug::kPeriodCount + 1;
        const int p = slot % wug::kPeriodCount + 1;
        const std::string most = bySchool
            ? wug::Format("每节全校最多%d个班、每个年级最多%d个班上%s课", schoolCap, gradeCap, subject.c_str())
            : wug::Format("每节每个年级最多%d个班上%s课", gradeCap, subject.c_str());
        const SNarrowing narrowing {full.allowed != kWeek, taken.sexNarrows, taken.blockedNarrows};
        Add(narrowing.Files(COther_Limit::kFileName),
            wug::Format("%s%s: %s, 其他节次排不下, 这一节%s上%s课, "
                        "但按%s这一节能上这些班%s课的教师只有%s, 最多能上%d个班",
                        wug::DayName(d).c_str(), wug::PeriodName(p).c_str(), most.c_str(), musts.c_str(),
                        subject.c_str(), NarrowingRules(taken.blockedNarrows, taken.sexNarrows).c_str(),
                        subject.c_str(),
                        taken.who.empty() ? "0个" : wug::check::JoinNames(taken.who).c_str(),
                        taken.classes));
        return;
    }
}

// Teachers: their lessons against the periods their subjects, sex and age leave.
void CPeriodCheck::CheckTeacherWeeks()
{
    for (const auto& [id, bySubject] : m_forced) {
        if (m_toldTeachers.count(id))
            continue;
        const STeacherRules& rules = RulesFor(id);
        // A week too full for his sex or his age alone is told by the school check.
        int all = 0;
        for (const auto& entry : bySubject)
            all += entry.second;
        if (all > std::min(wug::kSlotCount, std::popcount(rules.sexAllowed))
            || (CAgeRule::Binds(rules.dayCap) && all > rules.dayCap * wug::kDayCount))
            continue;
        std::vector<std::pair<std::string, int>> list(bySubject.begin(), bySubject.end());
        std::vector<std::pair<Mask, int>> groups;
        for (const auto& [subject, lessons] : list)
            groups.emplace_back(AllowedFor(subject) & rules.sexAllowed, lessons);
        std::vector<std::size_t> crowd;
        if (FitsPeriods(groups, rules.dayCap, crowd))
            continue;
        Mask room = 0;
        int total = 0;
        std::vector<std::string> names;
        for (std::size_t i : crowd) {
            room |= groups[i].first;
            total += groups[i].second;
            names.push_back(list[i].first);
        }
        int capacity = 0;
        for (int d = 1; d <= wug::kDayCount; ++d)
            capacity += std::min(rules.dayCap, std::popcount(room & wug::DayMask(d)));
        const bool capBinds = CAgeRule::Binds(rules.dayCap) && capacity < std::popcount(room);
        const std::string why = capBinds
            ? CAgeRule::WeekWords(rules.age, rules.dayCap, capacity)
            : (room == 0 ? std::string("没有一个可排的节次") : "只能排在" + wug::check::PeriodList(room));
        // The age rule when its cap binds, and the period rules that
        // narrow the room it counts in.
        bool subjectNarrows = false;
        for (std::size_t i : crowd)
            subjectNarrows = subjectNarrows || AllowedFor(list[i].first) != kWeek;
        SNarrowing narrowing {subjectNarrows, rules.sexNarrows, (rules.blocked & rules.sexWeek) != 0};
        if (room == kWeek)
            narrowing = {}; // the cap alone
        Add(narrowing.Files(capBinds ? CAgeRule::FileName() : nullptr),
            wug::Format("教师%s: 只有%s能上的%s每周共%d节, 但%s", TeacherName(id).c_str(), Pronoun(id).c_str(),
                        wug::check::JoinNames(names).c_str(), total, why.c_str()));
    }
}

} // namespace

std::vector<SSchoolProblem> CheckPeriods(const CClass_Num& classes,
                                                 const CCourse_Num& lessons,
                                                 const CTecher& teachers,
                                                 const CTecher_Course& assignments,
                                                 const CPlacementRules& placement)
{
    return CPeriodCheck(classes, lessons, teachers, assignments, placement).Run();
}
