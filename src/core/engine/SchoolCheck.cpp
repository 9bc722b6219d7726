#include "engine/SchoolCheck.h"

#include "constraints/Course_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/Teacher_Time_Limit.h"
#include "engine/AssignmentCheck.h"
#include "engine/DataSet.h"
#include "engine/FixedLessonCheck.h"
#include "engine/PeriodCheck.h"
#include "engine/TeacherDayCheck.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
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
#include <tuple>

namespace {

constexpr int kWeekSlots = wug::kDayCount * wug::kPeriodCount;

int AllowedSlots(const CPlacementRules& rules, const std::string& subject)
{
    return std::popcount(rules.SubjectWeek(subject, wug::kBindingLevel));
}

} // namespace

void CSchoolCheck::Add(ESeverity severity, const std::string& file, int line, std::string text)
{
    m_problems.push_back({severity, file, line, std::move(text)});
}

bool CSchoolCheck::HasInfeasible() const
{
    return std::any_of(m_problems.begin(), m_problems.end(),
                       [](const SSchoolProblem& p) { return p.severity == ESeverity::Infeasible; });
}

bool CSchoolCheck::HasBlocking() const
{
    return std::any_of(m_problems.begin(), m_problems.end(),
                       [](const SSchoolProblem& p) { return p.Blocks(); });
}

CSchoolCheck::CSchoolCheck(const CDataSet& data, int currentYear)
{
    const CClass_Num& classes = data.classes;
    const CCourse_Num& lessons = data.lessons;
    const CTecher& teachers = data.teachers;
    const CTecher_Course& assignments = data.assignments;
    const COther_Limit& otherLimits = data.otherLimits;
    const CTeacher_Time_Limit* teacherTimes = &data.teacherTimes;
    const CFixedLessons* fixedLessons = &data.fixedLessons;
    const CPlacementRules rules(data.Tables(), currentYear);
    if (fixedLessons)
        for (SSchoolProblem& problem : CheckFixedLessons(classes, lessons, assignments, rules, *fixedLessons))
            m_problems.push_back(std::move(problem));
    // The assignments of every class and subject.
    using Key = std::tuple<int, int, std::string>; // grade, class, subject
    std::map<Key, std::vector<const CTecher_Course_Element*>> byClass;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        byClass[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject}].push_back(a);
    }

    std::set<std::string> subjects;
    for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
        std::string name;
        lessons.GetSubjectName(k, name);
        subjects.insert(name);
    }

    std::map<std::string, int> forcedLessons;   // lessons only this teacher can give
    std::map<std::string, int> assignedLessons; // all lessons of existing classes
    std::map<std::string, int> mostPerClass;    // subject: most lessons of one class
    std::map<std::string, int> schoolTotal;     // subject: lessons of the whole school
    std::map<std::pair<int, std::string>, int> gradeTotal;
    std::set<Key> seen;
    int schoolWeek = 0; // the lessons of every class together

    for (const SClassRef& cls : classes.ListClasses()) {
        const int g = cls.grade;
        const int c = cls.classNo;
        const bool liberal = cls.liberal;
        const std::string& gradeName = cls.gradeName;
        const std::string className = gradeName + std::to_string(c) + "班";
        int weekTotal = 0;
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            lessons.GetSubjectName(k, subject);
            int needed = 0;
            if (!lessons.GetLessonCount(subject, g, liberal, needed) || needed < 0)
                needed = 0;
            weekTotal += needed;
            const Key key {g, c, subject};
            seen.insert(key);
            const auto found = byClass.find(key);
            static const std::vector<const CTecher_Course_Element*> none;
            const auto& list = found == byClass.end() ? none : found->second;
            int covered = 0;
            bool hasPair = false;
            for (const auto* a : list) {
                covered += std::max(0, a->m_nWeekly);
                assignedLessons[a->m_TeacherId] += std::max(0, a->m_nWeekly);
                hasPair = hasPair || a->m_nWeekly >= 2;
            }
            // Counts that differ from the lessons: CheckAssignments.
            if (needed == 0)
                continue;
            if (subject == CPlacementRules::kDoubleLessonSubject && covered >= needed && !hasPair)
                Add(ESeverity::MustFix, CTecher_Course::kFileName, list.empty() ? 0 : list.front()->m_nFileLine,
                    wug::Format("%s的语文要排一次连堂课, 须有一位教师在这个班至少教2节",
                                className.c_str()));
            for (const auto* a : list) {
                const int others = covered - std::max(0, a->m_nWeekly);
                forcedLessons[a->m_TeacherId] += std::max(0, needed - others);
            }
            mostPerClass[subject] = std::max(mostPerClass[subject], needed);
            schoolTotal[subject] += needed;
            gradeTotal[{g, subject}] += needed;
        }
        schoolWeek += weekTotal;
        if (weekTotal > kWeekSlots)
            Add(ESeverity::Infeasible, CCourse_Num::kFileName, 0,
                wug::Format("%s每周共%d节课, 多于一周的%d个节次", className.c_str(), weekTotal,
                            kWeekSlots));
    }

    // Lesson counts made empty (a file lost and made anew) would give an
    // empty timetable, which a run must not put in the place of one.
    if (schoolWeek == 0 && !classes.ListClasses().empty())
        Add(ESeverity::MustFix, CCourse_Num::kFileName, 0,
            "全校各班每周都没有一节课: 请先填好各科每周的课时");

    // Assignments the walk never reaches, or that name what does not exist.
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        if (!subjects.count(a->m_Subject))
            Add(ESeverity::Warning, CTecher_Course::kFileName, a->m_nFileLine,
                wug::Format("科目(%s)不在科目表中, 这条任课不会被排", a->m_Subject.c_str()));
        else if (!seen.count({a->m_nGradeNo, a->m_nClassNo, a->m_Subject})) {
            std::string gradeName;
            classes.GetGradeName(a->m_nGradeNo, gradeName);
            Add(ESeverity::Warning, CTecher_Course::kFileName, a->m_nFileLine,
                wug::Format("%s没有%d班, 这条任课不会被排", gradeName.c_str(), a->m_nClassNo));
        }
    }

    // Subjects with fewer allowed periods than one class needs.
    for (const auto& [subject, most] : mostPerClass) {
        const int allowed = AllowedSlots(rules, subject);
        if (allowed < most)
            Add(ESeverity::Infeasible, CCourse_Limit::kFileName, 0,
                wug::Format("%s只允许排在%d个节次, 少于一个班每周的%d节",
                            subject.empty() ? "(无名科目)" : subject.c_str(), allowed, most));
    }

    // Teachers: the week, the periods their sex may teach, the age rule.
    // A run knows a number by its first record only; so does the check.
    std::map<std::string, int> firstRecordLine;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int birthYear = 0;
        teachers.GetTeacherAt(i, id, name, birthYear, sex);
        const int line = teachers.GetFileLineAt(i);
        const auto [first, isFirst] = firstRecordLine.emplace(id, line);
        if (!isFirst) {
            Add(ESeverity::Warning, CTecher::kFileName, line,
                wug::Format("教师编号%s与第%d行重复, 排课只用第%d行的教师(%s这一行不起作用), "
                            "请改用一个新编号或删去一行",
                            id.c_str(), first->second, first->second, name.c_str()));
            continue;
        }
        const int forced = forcedLessons.count(id) ? forcedLessons[id] : 0;
        const int assigned = assignedLessons.count(id) ? assignedLessons[id] : 0;
        const std::string who = name + "(" + id + ")";
        if (forced > kWeekSlots)
            Add(ESeverity::Infeasible, CTecher_Course::kFileName, 0,
                wug::Format("教师%s每周至少要上%d节课, 多于一周的%d个节次", who.c_str(), forced,
                            kWeekSlots));
        else if (assigned > kWeekSlots)
            Add(ESeverity::MustFix, CTecher_Course::kFileName, 0,
                wug::Format("教师%s每周安排了%d节课, 多于一周的%d个节次", who.c_str(), assigned,
                            kWeekSlots));
        if (forced == 0)
            continue;
        const int sexSlots = std::popcount(rules.SexWeek(id, wug::kBindingLevel));
        if (forced > sexSlots && forced <= kWeekSlots)
            Add(ESeverity::Infeasible, CSex_Limit::kFileName, 0,
                wug::Format("教师%s每周至少要上%d节课, 性别约束只留给%s教师%d个节次", who.c_str(),
                            forced, sex.c_str(), sexSlots));
        const int freeSlots = std::popcount(rules.TeacherWeek(id, wug::kBindingLevel));
        if (forced > freeSlots && forced <= sexSlots)
            Add(ESeverity::Infeasible, CTeacher_Time_Limit::kFileName, 0,
                wug::Format("教师%s每周至少要上%d节课, 教师时间约束只留给他%d个节次", who.c_str(),
                            forced, freeSlots));
        const int age = rules.AgeOf(id);
        const int perDay = rules.DayCap(id, wug::kBindingLevel);
        if (perDay < CPlacementRules::kNoCap) {
            if (forced > perDay * wug::kDayCount)
                Add(ESeverity::Infeasible, COther_Limit::kFileName, 0,
                    wug::Format("教师%s(%d岁)每天最多只能上%d节课, 每周却至少要上%d节",
                                who.c_str(), age, perDay, forced));
        }
    }

    // Blocked periods of a number no teacher has.
    if (teacherTimes)
        for (const auto& section : teacherTimes->Sections())
            if (!firstRecordLine.count(section.teacherId))
                Add(ESeverity::Warning, CTeacher_Time_Limit::kFileName, section.line,
                    wug::Format("教师编号%s不在教师档案中, 这一节的教师时间约束不起作用",
                                section.teacherId.c_str()));

    // Physical education and music at the same time.
    const std::string pe = CPlacementRules::kPESubject;
    const std::string music = CPlacementRules::kMusicSubject;
    if (otherLimits.GetPELevel() >= wug::kBindingLevel && schoolTotal[pe] > 0) {
        const int slots = AllowedSlots(rules, pe);
        const int schoolMax = std::max(0, otherLimits.GetPESchoolMax());
        const int gradeMax = std::max(0, otherLimits.GetPEGradeMax());
        if (schoolTotal[pe] > schoolMax * slots)
            Add(ESeverity::Infeasible, COther_Limit::kFileName, 0,
                wug::Format("全校每周%d节体育课, 但%d个节次每节最多%d个班上体育课",
                            schoolTotal[pe], slots, schoolMax));
        for (int g = 1; g <= classes.GetGradeCount(); ++g) {
            const int total = gradeTotal[{g, pe}];
            std::string gradeName;
            classes.GetGradeName(g, gradeName);
            if (total > gradeMax * slots)
                Add(ESeverity::Infeasible, COther_Limit::kFileName, 0,
                    wug::Format("%s每周%d节体育课, 但%d个节次每节一个年级最多%d个班上体育课",
                                gradeName.c_str(), total, slots, gradeMax));
        }
    }
    if (otherLimits.GetMusicLevel() >= wug::kBindingLevel && schoolTotal[music] > 0) {
        const int slots = AllowedSlots(rules, music);
        const int schoolMax = std::max(0, otherLimits.GetMusicSchoolMax());
        if (schoolTotal[music] > schoolMax * slots)
            Add(ESeverity::Infeasible, COther_Limit::kFileName, 0,
                wug::Format("全校每周%d节音乐课, 但%d个节次每节最多%d个班上音乐课",
                            schoolTotal[music], slots, schoolMax));
    }

    for (SSchoolProblem& problem : CheckAssignments(classes, lessons, teachers, assignments))
        m_problems.push_back(std::move(problem));

    // What the periods the rules leave cannot hold.
    for (SSchoolProblem& problem : CheckPeriods(classes, lessons, teachers, assignments, rules))
        m_problems.push_back(std::move(problem));
    // The days a teacher cannot cover all the classes that need him.
    for (SSchoolProblem& problem :
         CheckTeacherDays(classes, lessons, teachers, assignments, rules, fixedLessons))
        m_problems.push_back(std::move(problem));
}
