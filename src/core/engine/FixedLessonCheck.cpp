#include "engine/FixedLessonCheck.h"

#include "constraints/FixedLessons.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/AtOnceRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/PairRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/PlacementRules.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Where(const SFixedLesson& lesson)
{
    // The day and period in words, as every message has them; a number
    // outside the week as it stands in the file.
    const std::string day = wug::DayName(lesson.day).empty() ? wug::Format("星期%d", lesson.day) : wug::DayName(lesson.day);
    const std::string period =
        wug::PeriodName(lesson.period).empty() ? wug::Format("第%d节", lesson.period) : wug::PeriodName(lesson.period);
    return wug::Format("%s%d班%s%s的%s(教师%s)", lesson.gradeName.c_str(), lesson.classNo, day.c_str(),
                       period.c_str(), lesson.subject.c_str(), lesson.teacherId.c_str());
}

// The fixed lessons checked one condition at a time, in the order the
// problems are told: each lesson on its own (the first fault it has
// refuses it), then the lessons that stand together.
class CFixedLessonCheck {
public:
    CFixedLessonCheck(const CClass_Num& classes, const CCourse_Num& lessons,
                      const CTecher_Course& assignments, const CPlacementRules& rules)
        : m_classes(classes)
        , m_lessons(lessons)
        , m_rules(rules)
    {
        for (int i = 0; i < assignments.GetCount(); ++i) {
            const CTecher_Course_Element* a = nullptr;
            if (assignments.GetAssignmentAt(i, a))
                m_assigned[{a->m_TeacherId, a->m_nGradeNo, a->m_nClassNo, a->m_Subject}] += a->m_nWeekly;
        }
    }

    std::vector<SSchoolProblem> Run(const CFixedLessons& fixedLessons)
    {
        for (const SFixedLesson& lesson : fixedLessons.Lessons()) {
            std::string why = OutsideTheWeek(lesson);
            if (why.empty())
                why = OutsideTheSchool(lesson);
            if (why.empty())
                why = SlotTaken(lesson);
            if (why.empty())
                why = BeyondItsLessons(lesson);
            if (why.empty())
                why = ForbiddenByARule(lesson);
            if (why.empty())
                m_standing.push_back(&lesson);
            else
                Refuse(lesson, why);
        }
        CheckAtOnceLimits();
        CheckPair();
        CheckSpread();
        CheckRoomForTheDouble();
        return std::move(m_problems);
    }

private:
    // What the assignments give: (teacher, grade, class, subject).
    using Key = std::tuple<std::string, int, int, std::string>;

    void Refuse(const SFixedLesson& lesson, const std::string& text)
    {
        m_problems.push_back({SSchoolProblem::ESeverity::Infeasible, CFixedLessons::kFileName,
                              lesson.line, "固定课程" + Where(lesson) + ": " + text});
    }
    // Each a refusal's reason, empty when the lesson passes.
    std::string OutsideTheWeek(const SFixedLesson& lesson) const;
    std::string OutsideTheSchool(const SFixedLesson& lesson) const;
    std::string SlotTaken(const SFixedLesson& lesson);
    std::string BeyondItsLessons(const SFixedLesson& lesson);
    std::string ForbiddenByARule(const SFixedLesson& lesson);
    void CheckAtOnceLimits();
    void LimitAtOnce(const std::string& subject, int cap, bool byGrade);
    void CheckPair();
    void CheckSpread();
    void CheckRoomForTheDouble();

    const CClass_Num& m_classes;
    const CCourse_Num& m_lessons;
    const CPlacementRules& m_rules;
    std::map<Key, int> m_assigned;
    std::map<std::tuple<int, int, int, int>, const SFixedLesson*> m_classAt;     // grade, class, day, period
    std::map<std::tuple<std::string, int, int>, const SFixedLesson*> m_teacherAt; // teacher, day, period
    std::map<Key, int> m_fixedOf;
    std::map<std::tuple<int, int, std::string>, int> m_fixedInClass; // grade, class, subject
    std::map<std::tuple<std::string, int>, int> m_teacherDay;          // teacher, day
    std::vector<const SFixedLesson*> m_standing; // the lessons no other fault stops
    std::vector<SSchoolProblem> m_problems;
};

std::string CFixedLessonCheck::OutsideTheWeek(const SFixedLesson& lesson) const
{
    if (lesson.day < 1 || lesson.day > wug::kDayCount)
        return wug::Format("星期应为1至%d", wug::kDayCount);
    if (lesson.period < 1 || lesson.period > wug::kPeriodCount)
        return wug::Format("节次应为1至%d", wug::kPeriodCount);
    return {};
}

std::string CFixedLessonCheck::OutsideTheSchool(const SFixedLesson& lesson) const
{
    int classCount = 0;
    if (lesson.grade <= 0 || !m_classes.GetClassCount(lesson.grade, classCount))
        return "没有这个年级";
    if (lesson.classNo < 1 || lesson.classNo > classCount)
        return wug::Format("%s只有%d个班", lesson.gradeName.c_str(), classCount);
    if (m_rules.SubjectId(lesson.subject) < 0)
        return "没有这门科目";
    if (!m_rules.IsKnown(lesson.teacherId))
        return "没有这个编号的教师";
    return {};
}

// A class or a teacher twice in a period.
std::string CFixedLessonCheck::SlotTaken(const SFixedLesson& lesson)
{
    const auto cell = std::make_tuple(lesson.grade, lesson.classNo, lesson.day, lesson.period);
    if (const auto [at, fresh] = m_classAt.emplace(cell, &lesson); !fresh)
        return wug::Format("这个班这一节已有固定课程(第%d行)", at->second->line);
    const auto slot = std::make_tuple(lesson.teacherId, lesson.day, lesson.period);
    if (const auto [at, fresh] = m_teacherAt.emplace(slot, &lesson); !fresh)
        return wug::Format("这位教师这一节已在%s%d班上固定课程(第%d行)", at->second->gradeName.c_str(),
                           at->second->classNo, at->second->line);
    return {};
}

// More fixed lessons than the teacher's assignment, or than the class's
// lessons of the subject.
std::string CFixedLessonCheck::BeyondItsLessons(const SFixedLesson& lesson)
{
    const Key key {lesson.teacherId, lesson.grade, lesson.classNo, lesson.subject};
    const auto given = m_assigned.find(key);
    const int most = given == m_assigned.end() ? 0 : given->second;
    if (++m_fixedOf[key] > most)
        return most == 0 ? std::string("任课安排中这位教师不教这个班的这门课")
                         : wug::Format("超出任课安排(这位教师在这个班只有%d节)", most);
    const bool liberal = m_classes.IsLiberalArtsClass(lesson.grade, lesson.classNo);
    int weekly = 0;
    m_lessons.GetLessonCount(lesson.subject, lesson.grade, liberal, weekly);
    if (++m_fixedInClass[{lesson.grade, lesson.classNo, lesson.subject}] > weekly)
        return wug::Format("超出这个班这门课每周的课数(%d节)", weekly);
    return {};
}

// A period the subject's, the sex's or the teacher's own rule forbids, or
// a day beyond the age rule.
std::string CFixedLessonCheck::ForbiddenByARule(const SFixedLesson& lesson)
{
    if (!CSubjectPeriodRule::Allows(m_rules, lesson.subject, lesson.day, lesson.period, wug::kBindingLevel))
        return CSubjectPeriodRule::FixedLessonRefusal();
    if (!CSexRule::Allows(m_rules, lesson.teacherId, lesson.day, lesson.period, wug::kBindingLevel))
        return CSexRule::FixedLessonRefusal();
    if (!CBlockedPeriodRule::Allows(m_rules, lesson.teacherId, lesson.day, lesson.period, wug::kBindingLevel))
        return CBlockedPeriodRule::FixedLessonRefusal();
    const int today = ++m_teacherDay[{lesson.teacherId, lesson.day}];
    if (m_rules.DayLoadViolated(lesson.teacherId, today, wug::kBindingLevel))
        return CAgeRule::FixedLessonRefusal(m_rules.DayCap(lesson.teacherId, wug::kBindingLevel));
    return {};
}

void CFixedLessonCheck::CheckAtOnceLimits()
{
    using ELimit = CAtOnceRule::ELimit;
    const CAtOnceRule atOnce(m_rules, wug::kBindingLevel);
    LimitAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PESchool), false);
    // A grade never has more classes than the school.
    if (atOnce.Cap(ELimit::PEGrade) < atOnce.Cap(ELimit::PESchool))
        LimitAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PEGrade), true);
    LimitAtOnce(CPlacementRules::kMusicSubject, atOnce.Cap(ELimit::Music), false);
}

// No more classes at 体育 or 音乐 in one period than the other constraints
// allow, for the school and for one grade; the lesson beyond the limit is
// refused, with the lines of the others.
void CFixedLessonCheck::LimitAtOnce(const std::string& subject, int cap, bool byGrade)
{
    if (cap >= CPlacementRules::kNoCap)
        return;
    std::map<std::tuple<int, int, int>, std::vector<const SFixedLesson*>> atOnce; // grade, day, period
    for (const SFixedLesson* lesson : m_standing)
        if (lesson->subject == subject)
            atOnce[{byGrade ? lesson->grade : 0, lesson->day, lesson->period}].push_back(lesson);
    for (const auto& [when, together] : atOnce) {
        if (!CAtOnceRule::Exceeds(static_cast<int>(together.size()), cap))
            continue;
        std::string lines;
        for (std::size_t i = 0; i + 1 < together.size(); ++i)
            lines += (i == 0 ? "" : "、") + std::to_string(together[i]->line);
        const SFixedLesson& last = *together.back();
        Refuse(last, byGrade
                   ? wug::Format("这一节%s有%d个班上固定的%s课(还有第%s行), 其他约束每节一个年级最多%d个班上%s课",
                                 last.gradeName.c_str(), static_cast<int>(together.size()),
                                 subject.c_str(), lines.c_str(), cap, subject.c_str())
                   : wug::Format("这一节全校有%d个班上固定的%s课(还有第%s行), 其他约束每节最多%d个班上%s课",
                                 static_cast<int>(together.size()), subject.c_str(), lines.c_str(),
                                 cap, subject.c_str()));
    }
}

// One teacher does not hold both periods of the 4/5 pair in a class: the
// lesson of the second period is refused, naming the first's line.
void CFixedLessonCheck::CheckPair()
{
    if (const CPairRule pair(wug::kBindingLevel); pair.Binds())
        for (const auto& [cell, lesson] : m_classAt) {
            const int partner = CPairRule::Partner(lesson->period);
            if (partner != CPlacementRules::kPairSecond)
                continue;
            const auto other = m_classAt.find({lesson->grade, lesson->classNo, lesson->day, partner});
            if (other != m_classAt.end() && other->second->teacherId == lesson->teacherId)
                Refuse(*other->second, CPairRule::FixedLessonRefusal(lesson->line));
        }
}

// The even spread: the fixed lessons of a subject of five or more must
// leave a way to spread the rest over the week. (A subject with a
// double lesson is left to the search: which two fixed lessons make it
// is not known here.)
void CFixedLessonCheck::CheckSpread()
{
    if (!CPlacementRules::BuiltInRulesBind(wug::kBindingLevel))
        return;
    std::map<std::tuple<int, int, std::string>, std::vector<const SFixedLesson*>> bySubject;
    for (const auto& [cell, lesson] : m_classAt)
        bySubject[{lesson->grade, lesson->classNo, lesson->subject}].push_back(lesson);
    CSpreadRule spread;
    for (const auto& [what, fixed] : bySubject) {
        const auto& [grade, classNo, subject] = what;
        int weekly = 0;
        m_lessons.GetLessonCount(subject, grade, m_classes.IsLiberalArtsClass(grade, classNo), weekly);
        if (!CPlacementRules::IsSpread(weekly)
            || m_rules.DoubleLessons(subject, grade, m_classes.IsLiberalArtsClass(grade, classNo), weekly) > 0
            || static_cast<int>(fixed.size()) > weekly)
            continue;
        int counts[CSpreadRule::kDays] = {};
        for (const SFixedLesson* lesson : fixed)
            ++counts[lesson->day - 1];
        if (!spread.Completable(weekly, 0, counts, 0))
            Refuse(*fixed.back(), wug::Format("这个班每周%d节%s课须均匀排在五天里(%s), "
                                              "这门课的固定课程使之排不成",
                                              weekly, subject.c_str(), CSpreadRule::Name()));
    }
}

// Fixed single lessons of a subject with double lessons must leave room
// for them: two lessons for each double lesson not fixed.
void CFixedLessonCheck::CheckRoomForTheDouble()
{
    std::map<std::tuple<int, int, std::string>, const SFixedLesson*> lastOf;
    for (const auto& [cell, lesson] : m_classAt)
        if (m_rules.DoublesFromTable() || lesson->subject == CPlacementRules::kDoubleLessonSubject)
            lastOf[{lesson->grade, lesson->classNo, lesson->subject}] = lesson;
    for (const auto& [what, last] : lastOf) {
        const auto& [grade, classNo, subject] = what;
        int weekly = 0;
        m_lessons.GetLessonCount(subject, grade, m_classes.IsLiberalArtsClass(grade, classNo), weekly);
        const int fixedCount = m_fixedInClass[{grade, classNo, subject}];
        const int doubles
            = m_rules.DoubleLessons(subject, grade, m_classes.IsLiberalArtsClass(grade, classNo), weekly);
        if (doubles <= 0 || fixedCount <= weekly - 2 * doubles)
            continue;
        int fixedDoubles = 0;
        for (const auto& [cell, lesson] : m_classAt) {
            const auto next = m_classAt.find({grade, classNo, lesson->day, lesson->period + 1});
            if (lesson->grade == grade && lesson->classNo == classNo && lesson->subject == subject
                && m_rules.CanStartDoubleAt(lesson->period) && next != m_classAt.end()
                && next->second->subject == subject && next->second->teacherId == lesson->teacherId)
                ++fixedDoubles;
        }
        if (weekly - fixedCount < 2 * (doubles - std::min(fixedDoubles, doubles)))
            Refuse(*last, wug::Format("这个班的固定%s课没有给连堂课留下余地", subject.c_str()));
    }
}

} // namespace

std::vector<SSchoolProblem> CheckFixedLessons(const CClass_Num& classes, const CCourse_Num& lessons,
                                              const CTecher_Course& assignments,
                                              const CPlacementRules& rules,
                                              const CFixedLessons& fixedLessons)
{
    return CFixedLessonCheck(classes, lessons, assignments, rules).Run(fixedLessons);
}
