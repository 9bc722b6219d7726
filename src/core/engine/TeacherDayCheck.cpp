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
#include "rules/AgeRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/FixedLessonRule.h"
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
#include <map>

namespace {

using Mask = wug::WeekMask;

// The fewest lessons every day must hold in a week that meets the even
// spread: 0 for a subject that may leave a day without one.
int FewestEachDay(int weekly, int doubles)
{
    const bool anyDay[CSpreadRule::kDays] = {true, true, true, true, true};
    for (int fewest = 0; fewest <= wug::kPeriodCount; ++fewest) {
        const int most[CSpreadRule::kDays] = {fewest, wug::kPeriodCount, wug::kPeriodCount,
                                              wug::kPeriodCount, wug::kPeriodCount};
        if (CSpreadRule::Fits(weekly, doubles, most, anyDay))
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

// A teacher's day, as a flow of the classes' lessons into its periods.
struct SDay {
    int day = 0;
    std::vector<int> left;   // by need: lessons still to give that day
    std::vector<Mask> room;  // by need: the periods he may give them
    Mask ownFixed = 0;       // his fixed lessons that day, anywhere
    int total = 0;           // lessons in all
};

// The days a teacher cannot cover, one condition at a time: what each
// teacher must give every day, then each of his days, the reason told by
// the age rule or by the rules that narrow the day.
class CTeacherDayCheck {
public:
    CTeacherDayCheck(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher& teachers,
                     const CTecher_Course& assignments, const CPlacementRules& placement,
                     const CFixedLessons* fixedLessons)
        : m_teachers(teachers)
        , m_placement(placement)
    {
        TallyNeeds(classes, lessons, assignments);
        // The fixed lessons that stand inside the week.
        if (fixedLessons)
            for (const SFixedLesson& lesson : fixedLessons->Lessons())
                if (lesson.day >= 1 && lesson.day <= wug::kDayCount && lesson.period >= 1
                    && lesson.period <= wug::kPeriodCount && lesson.grade > 0)
                    m_fixed.push_back(&lesson);
    }

    std::vector<SSchoolProblem> Run()
    {
        for (const auto& [id, needs] : m_needsOf) {
            // A week too short for him is told by the school check.
            if (m_weekOf[id] > std::popcount(TeacherWeek(id)))
                continue;
            for (int d = 1; d <= wug::kDayCount; ++d)
                if (CheckDay(id, needs, d))
                    break;
        }
        return std::move(m_problems);
    }

private:
    // The periods he may teach: his sex's, but his blocked ones.
    Mask TeacherWeek(const std::string& id) const
    {
        return CSexRule::Week(m_placement, id, wug::kBindingLevel)
            & ~CBlockedPeriodRule::Blocked(m_placement, id, wug::kBindingLevel);
    }
    void TallyNeeds(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher_Course& assignments);
    // His day `d` for the classes that need him: its lessons, and each
    // class's room. False when a class alone is short that day (told with
    // the class) or nothing is needed.
    bool DayOf(const std::string& id, const std::vector<SNeed>& needs, int d, SDay& day) const;
    // True when the day is told: he cannot cover it.
    bool CheckDay(const std::string& id, const std::vector<SNeed>& needs, int d);
    // "教师…: …的…只有他教, 每天都要有课(…), 星期…他至少要上N节, 但"
    std::string Head(const std::string& id, const std::vector<SNeed>& needs, const SDay& day,
                     CMaxFlow& cut, Mask& shortRoom, Mask& subjectWeek) const;
    // "她" for a woman, "他" for any other teacher.
    std::string Pronoun(const std::string& id) const
    {
        std::string sex;
        m_teachers.GetSex(id, sex);
        return wug::check::Pronoun(sex);
    }
    // The age rule with his fixed lessons is the reason.
    void AddAgeReason(const std::string& id, const SDay& day, const std::string& head);
    // The rules that take periods of the day away from these classes.
    void AddNarrowingReason(const std::string& id, const SDay& day, Mask shortRoom, Mask subjectWeek,
                            const std::string& head);

    const CTecher& m_teachers;
    const CPlacementRules& m_placement;
    std::map<std::string, std::vector<SNeed>> m_needsOf;
    std::map<std::string, int> m_weekOf; // lessons no one else can give
    std::vector<const SFixedLesson*> m_fixed;
    std::vector<SSchoolProblem> m_problems;
};

void CTeacherDayCheck::TallyNeeds(const CClass_Num& classes, const CCourse_Num& lessons,
                                  const CTecher_Course& assignments)
{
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
                m_weekOf[a->m_TeacherId] += std::max(0, weekly - (covered - a->m_nWeekly));
            if (found->second.size() != 1 || !CPlacementRules::IsSpread(weekly))
                continue;
            const int eachDay = FewestEachDay(weekly, m_placement.DoubleLessons(subject, cls.grade, cls.liberal, weekly));
            if (eachDay > 0)
                m_needsOf[found->second.front()->m_TeacherId].push_back(
                    {cls.grade, cls.classNo, cls.name, subject, eachDay});
        }
}

bool CTeacherDayCheck::DayOf(const std::string& id, const std::vector<SNeed>& needs, int d, SDay& day) const
{
    const Mask teacherWeek = TeacherWeek(id);
    const Mask dayMask = wug::DayMask(d);
    day.day = d;
    for (const SNeed& need : needs)
        day.left.push_back(need.eachDay);
    for (const SFixedLesson* lesson : m_fixed)
        if (lesson->teacherId == id && lesson->day == d) {
            day.ownFixed |= wug::SlotBit(d, lesson->period);
            for (std::size_t i = 0; i < needs.size(); ++i)
                if (needs[i].grade == lesson->grade && needs[i].classNo == lesson->classNo
                    && needs[i].subject == lesson->subject)
                    day.left[i] = std::max(0, day.left[i] - 1);
        }
    // Each class's room: its subject's periods that he may teach, but his
    // fixed lessons and the class's own.
    bool toldByClass = false;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const Mask rules = CSubjectPeriodRule::Week(m_placement, needs[i].subject, wug::kBindingLevel) & teacherWeek & dayMask;
        // A day short for one class alone is told with the class.
        toldByClass = toldByClass || std::popcount(rules) < needs[i].eachDay;
        day.room.push_back(rules & ~day.ownFixed & ~m_placement.FixedWeek(needs[i].grade, needs[i].classNo));
        day.total += day.left[i];
    }
    return !toldByClass && day.total != 0;
}

bool CTeacherDayCheck::CheckDay(const std::string& id, const std::vector<SNeed>& needs, int d)
{
    SDay day;
    if (!DayOf(id, needs, d, day))
        return false;
    // Classes to periods of the day, a lesson a period, into what his day
    // cap leaves after his fixed lessons.
    const int needCount = static_cast<int>(needs.size());
    const int source = 0;
    const int firstSlot = 1 + needCount;
    const int gather = firstSlot + wug::kPeriodCount;
    const int sink = gather + 1;
    CMaxFlow flow(sink + 1);
    for (int i = 0; i < needCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        flow.AddArc(source, 1 + i, day.left[n]);
        for (int p = 1; p <= wug::kPeriodCount; ++p)
            if (day.room[n] & wug::SlotBit(d, p))
                flow.AddArc(1 + i, firstSlot + p - 1, 1);
    }
    for (int p = 1; p <= wug::kPeriodCount; ++p)
        flow.AddArc(firstSlot + p - 1, gather, 1);
    CMaxFlow uncapped = flow;
    const int dayCap = CAgeRule::DayCap(m_placement, id, wug::kBindingLevel);
    const int fixedToday = std::popcount(day.ownFixed);
    flow.AddArc(gather, sink, std::max(0, std::min(dayCap, CPlacementRules::kNoCap) - fixedToday));
    uncapped.AddArc(gather, sink, wug::kPeriodCount);
    if (flow.Run(source, sink) >= day.total)
        return false;
    const bool capIsWhy = uncapped.Run(source, sink) >= day.total;
    // His age alone is told with his week.
    if (capIsWhy && fixedToday == 0)
        return false;
    Mask shortRoom = 0;
    Mask subjectWeek = 0;
    const std::string head = Head(id, needs, day, capIsWhy ? flow : uncapped, shortRoom, subjectWeek);
    if (capIsWhy)
        AddAgeReason(id, day, head);
    else
        AddNarrowingReason(id, day, shortRoom, subjectWeek, head);
    return true;
}

std::string CTeacherDayCheck::Head(const std::string& id, const std::vector<SNeed>& needs, const SDay& day,
                                   CMaxFlow& cut, Mask& shortRoom, Mask& subjectWeek) const
{
    std::vector<std::string> shortClasses;
    std::vector<std::string> subjects;
    int shortNeed = 0;
    for (std::size_t n = 0; n < needs.size(); ++n) {
        if (!cut.OnSourceSide(1 + static_cast<int>(n)) || day.left[n] == 0)
            continue;
        shortClasses.push_back(needs[n].className);
        if (std::find(subjects.begin(), subjects.end(), needs[n].subject) == subjects.end())
            subjects.push_back(needs[n].subject);
        shortRoom |= day.room[n];
        subjectWeek |= CSubjectPeriodRule::Week(m_placement, needs[n].subject, wug::kBindingLevel) & wug::DayMask(day.day);
        shortNeed += day.left[n];
    }
    std::string name;
    if (!m_teachers.GetName(id, name))
        name = id;
    const std::string he = Pronoun(id);
    return wug::Format("教师%s(%s): %s的%s只有%s教, 每天都要有课(%s), %s%s至少要上%d节, 但", name.c_str(),
                       id.c_str(), wug::check::JoinNames(shortClasses).c_str(),
                       wug::check::JoinNames(subjects).c_str(), he.c_str(), CSpreadRule::Name(),
                       wug::DayName(day.day).c_str(), he.c_str(), shortNeed);
}

void CTeacherDayCheck::AddAgeReason(const std::string& id, const SDay& day, const std::string& head)
{
    // His fixed lessons and the age rule's cap, the fixed lessons first to move.
    const std::string files = SSchoolProblem::FileList({CFixedLessonRule::FileName(), CAgeRule::FileName()});
    m_problems.push_back({SSchoolProblem::ESeverity::Infeasible, files, 0,
                          head + wug::Format("%s%d岁, 每天最多上%d节, %s已有%s的%d节固定课程", Pronoun(id).c_str(),
                                             m_placement.AgeOf(id), CAgeRule::DayCap(m_placement, id, wug::kBindingLevel),
                                             wug::DayName(day.day).c_str(), Pronoun(id).c_str(),
                                             std::popcount(day.ownFixed))});
}

void CTeacherDayCheck::AddNarrowingReason(const std::string& id, const SDay& day, Mask shortRoom,
                                          Mask subjectWeek, const std::string& head)
{
    const int d = day.day;
    const Mask teacherWeek = TeacherWeek(id);
    const Mask sexWeek = CSexRule::Week(m_placement, id, wug::kBindingLevel) & subjectWeek;
    const bool subjectNarrows = subjectWeek != wug::DayMask(d);
    const bool sexNarrows = sexWeek != subjectWeek;
    const bool blockedNarrows = (CBlockedPeriodRule::Blocked(m_placement, id, wug::kBindingLevel) & sexWeek) != 0;
    const bool fixedNarrows = (sexWeek & teacherWeek & ~shortRoom) != 0;
    std::vector<std::string> rules;
    if (subjectNarrows)
        rules.push_back(CSubjectPeriodRule::Words());
    if (sexNarrows)
        rules.push_back(CSexRule::Words());
    if (blockedNarrows)
        rules.push_back(CBlockedPeriodRule::Words());
    if (fixedNarrows)
        rules.push_back(CFixedLessonRule::Words());
    // Every file whose rule takes periods away; a fixed lesson is the
    // clerk's own choice, the first to move.
    std::vector<std::string> files;
    if (fixedNarrows)
        files.emplace_back(CFixedLessonRule::FileName());
    if (blockedNarrows)
        files.emplace_back(CBlockedPeriodRule::FileName());
    if (sexNarrows)
        files.emplace_back(CSexRule::FileName());
    if (subjectNarrows || files.empty())
        files.emplace_back(CSubjectPeriodRule::FileName());
    const std::string file = SSchoolProblem::FileList(files);
    const std::string why = shortRoom == 0
        ? wug::Format("按%s%s%s没有一个节次能上这些课", wug::check::JoinNames(rules).c_str(), Pronoun(id).c_str(),
                      wug::DayName(d).c_str())
        : wug::Format("按%s%s%s只有%d个节次能上这些课(%s)", wug::check::JoinNames(rules).c_str(), Pronoun(id).c_str(),
                      wug::DayName(d).c_str(), std::popcount(shortRoom), wug::check::PeriodList(shortRoom).c_str());
    m_problems.push_back({SSchoolProblem::ESeverity::Infeasible, file, 0, head + why});
}

} // namespace

std::vector<SSchoolProblem> CheckTeacherDays(const CClass_Num& classes, const CCourse_Num& lessons,
                                             const CTecher& teachers, const CTecher_Course& assignments,
                                             const CPlacementRules& placement,
                                             const CFixedLessons* fixedLessons)
{
    return CTeacherDayCheck(classes, lessons, teachers, assignments, placement, fixedLessons).Run();
}
