#include "engine/SchoolCheck.h"

#include "constraints/Course_Limit.h"
#include "constraints/FixedLessons.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/Teacher_Time_Limit.h"
#include "engine/AssignmentCheck.h"
#include "engine/CheckWords.h"
#include "engine/DataSet.h"
#include "engine/DoubleLessonCheck.h"
#include "engine/ExclusiveTeachersCheck.h"
#include "engine/FixedLessonCheck.h"
#include "engine/PeriodCheck.h"
#include "engine/TeacherDayCheck.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/TeacherDayRule.h"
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

using ESeverity = SSchoolProblem::ESeverity;

constexpr int kWeekSlots = wug::kSlotCount;

int AllowedSlots(const CPlacementRules& rules, const std::string& subject)
{
    return std::popcount(rules.SubjectWeek(subject, wug::kBindingLevel));
}

// The files of a limit of classes at once: the limit's, and the subject
// periods' when they leave it fewer periods than the week.
std::string AtOnceFiles(int allowedSlots)
{
    return allowedSlots < kWeekSlots ? SSchoolProblem::FileList({COther_Limit::kFileName, CCourse_Limit::kFileName})
                                     : std::string(COther_Limit::kFileName);
}

// The conditions on the school as a whole, one function each, in the order
// the problems are told: each class's week and its 语文 double lesson, the
// lesson counts, the assignments no run reaches, each subject's periods,
// each teacher's week, the blocked periods of unknown teachers, and the
// classes at 体育 and 音乐 at once. What the classes need is tallied once,
// for the conditions that follow.
class CSchoolWideCheck {
public:
    CSchoolWideCheck(const CDataSet& data, const CPlacementRules& rules)
        : m_data(data)
        , m_rules(rules)
    {
    }

    std::vector<SSchoolProblem> Run()
    {
        TallyClasses();
        CheckLessonsAtAll();
        CheckUnreachedAssignments();
        CheckSubjectPeriods();
        CheckTeachers();
        CheckUnknownBlockedTeachers();
        CheckPEAtOnce();
        CheckMusicAtOnce();
        return std::move(m_problems);
    }

private:
    using Key = std::tuple<int, int, std::string>; // grade, class, subject
    using Assignments = std::vector<const CTecher_Course_Element*>;

    void Add(ESeverity severity, const std::string& file, int line, std::string text)
    {
        m_problems.push_back({severity, file, line, std::move(text)});
    }

    void TallyClasses();
    void CheckDoubleLessonTeacher(const std::string& className, const std::string& subject, int needed,
                                  const Assignments& list, int covered, bool hasPair);
    void CheckClassWeek(const std::string& className, int weekTotal);
    void CheckLessonsAtAll();
    void CheckUnreachedAssignments();
    void CheckSubjectPeriods();
    void CheckTeachers();
    void CheckTeacherWeek(const std::string& who, int forced, int assigned);
    void CheckTeacherSex(const std::string& id, const std::string& who, const std::string& sex, int forced);
    void CheckTeacherBlocked(const std::string& id, const std::string& who, const std::string& sex, int forced);
    void CheckTeacherAge(const std::string& id, const std::string& who, int forced);
    void CheckTeacherDayCaps(const std::string& id, const std::string& who, int forced);
    void CheckUnknownBlockedTeachers();
    void CheckPEAtOnce();
    void CheckMusicAtOnce();

    const CDataSet& m_data;
    const CPlacementRules& m_rules;
    std::set<std::string> m_subjects;
    std::map<std::string, int> m_forcedLessons;   // lessons only this teacher can give
    std::map<std::string, int> m_assignedLessons; // all lessons of existing classes
    std::map<std::string, int> m_mostPerClass;    // subject: most lessons of one class
    std::map<std::string, int> m_schoolTotal;     // subject: lessons of the whole school
    std::map<std::pair<int, std::string>, int> m_gradeTotal;
    std::set<Key> m_seen;
    int m_schoolWeek = 0; // the lessons of every class together
    std::map<std::string, int> m_firstRecordLine; // a teacher number's first record
    std::vector<SSchoolProblem> m_problems;
};

void CSchoolWideCheck::TallyClasses()
{
    const CCourse_Num& lessons = m_data.lessons;
    const CTecher_Course& assignments = m_data.assignments;
    // The assignments of every class and subject.
    std::map<Key, Assignments> byClass;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        byClass[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject}].push_back(a);
    }
    for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
        std::string name;
        lessons.GetSubjectName(k, name);
        m_subjects.insert(name);
    }
    for (const SClassRef& cls : m_data.classes.ListClasses()) {
        const int g = cls.grade;
        const int c = cls.classNo;
        const std::string className = cls.gradeName + std::to_string(c) + "班";
        int weekTotal = 0;
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            lessons.GetSubjectName(k, subject);
            int needed = 0;
            if (!lessons.GetLessonCount(subject, g, cls.liberal, needed) || needed < 0)
                needed = 0;
            weekTotal += needed;
            const Key key {g, c, subject};
            m_seen.insert(key);
            const auto found = byClass.find(key);
            static const Assignments none;
            const auto& list = found == byClass.end() ? none : found->second;
            int covered = 0;
            bool hasPair = false;
            for (const auto* a : list) {
                covered += std::max(0, a->m_nWeekly);
                m_assignedLessons[a->m_TeacherId] += std::max(0, a->m_nWeekly);
                hasPair = hasPair || a->m_nWeekly >= 2;
            }
            // Counts that differ from the lessons: CheckAssignments.
            if (needed == 0)
                continue;
            CheckDoubleLessonTeacher(className, subject, needed, list, covered, hasPair);
            for (const auto* a : list) {
                const int others = covered - std::max(0, a->m_nWeekly);
                m_forcedLessons[a->m_TeacherId] += std::max(0, needed - others);
            }
            m_mostPerClass[subject] = std::max(m_mostPerClass[subject], needed);
            m_schoolTotal[subject] += needed;
            m_gradeTotal[{g, subject}] += needed;
        }
        m_schoolWeek += weekTotal;
        CheckClassWeek(className, weekTotal);
    }
}

// The 语文 double lesson needs a teacher who gives the class two lessons.
void CSchoolWideCheck::CheckDoubleLessonTeacher(const std::string& className, const std::string& subject,
                                                int needed, const Assignments& list, int covered, bool hasPair)
{
    // (With a double lesson table its own check says which class lacks a
    // teacher for its double lessons.)
    if (!m_rules.DoublesFromTable() && subject == CPlacementRules::kDoubleLessonSubject && covered >= needed
        && !hasPair)
        Add(ESeverity::MustFix, CTecher_Course::kFileName, list.empty() ? 0 : list.front()->m_nFileLine,
            wug::Format("%s的语文要排一次连堂课, 须有一位教师在这个班至少教2节", className.c_str()));
}

void CSchoolWideCheck::CheckClassWeek(const std::string& className, int weekTotal)
{
    if (weekTotal > kWeekSlots)
        Add(ESeverity::Infeasible, CCourse_Num::kFileName, 0,
            wug::Format("%s每周共%d节课, 多于一周的%d个节次", className.c_str(), weekTotal, kWeekSlots));
}

// Lesson counts made empty (a file lost and made anew) would give an empty
// timetable, which a run must not put in the place of one.
void CSchoolWideCheck::CheckLessonsAtAll()
{
    if (m_schoolWeek == 0 && !m_data.classes.ListClasses().empty())
        Add(ESeverity::MustFix, CCourse_Num::kFileName, 0, "全校各班每周都没有一节课: 请先填好各科每周的课时");
}

// Assignments the walk never reaches, or that name what does not exist.
void CSchoolWideCheck::CheckUnreachedAssignments()
{
    const CTecher_Course& assignments = m_data.assignments;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        if (!m_subjects.count(a->m_Subject))
            Add(ESeverity::Warning, CTecher_Course::kFileName, a->m_nFileLine,
                wug::Format("科目(%s)不在科目表中, 这条任课不会被排", a->m_Subject.c_str()));
        else if (!m_seen.count({a->m_nGradeNo, a->m_nClassNo, a->m_Subject})) {
            std::string gradeName;
            m_data.classes.GetGradeName(a->m_nGradeNo, gradeName);
            Add(ESeverity::Warning, CTecher_Course::kFileName, a->m_nFileLine,
                wug::Format("%s没有%d班, 这条任课不会被排", gradeName.c_str(), a->m_nClassNo));
        }
    }
}

// Subjects with fewer allowed periods than one class needs.
void CSchoolWideCheck::CheckSubjectPeriods()
{
    for (const auto& [subject, most] : m_mostPerClass) {
        const int allowed = AllowedSlots(m_rules, subject);
        if (allowed < most)
            Add(ESeverity::Infeasible, CCourse_Limit::kFileName, 0,
                wug::Format("%s只允许排在%d个节次, 少于一个班每周的%d节",
                            subject.empty() ? "(无名科目)" : subject.c_str(), allowed, most));
    }
}

// Teachers: the week, the periods their sex may teach, their blocked
// periods, the age rule. A run knows a number by its first record only; so
// does the check.
void CSchoolWideCheck::CheckTeachers()
{
    const CTecher& teachers = m_data.teachers;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int birthYear = 0;
        teachers.GetTeacherAt(i, id, name, birthYear, sex);
        const int line = teachers.GetFileLineAt(i);
        const auto [first, isFirst] = m_firstRecordLine.emplace(id, line);
        if (!isFirst) {
            Add(ESeverity::Warning, CTecher::kFileName, line,
                wug::Format("教师编号%s与第%d行重复, 排课只用第%d行的教师(%s这一行不起作用), "
                            "请改用一个新编号或删去一行",
                            id.c_str(), first->second, first->second, name.c_str()));
            continue;
        }
        const int forced = m_forcedLessons.count(id) ? m_forcedLessons[id] : 0;
        const int assigned = m_assignedLessons.count(id) ? m_assignedLessons[id] : 0;
        const std::string who = name + "(" + id + ")";
        CheckTeacherWeek(who, forced, assigned);
        if (forced == 0)
            continue;
        CheckTeacherSex(id, who, sex, forced);
        CheckTeacherBlocked(id, who, sex, forced);
        CheckTeacherAge(id, who, forced);
        CheckTeacherDayCaps(id, who, forced);
    }
}

void CSchoolWideCheck::CheckTeacherWeek(const std::string& who, int forced, int assigned)
{
    if (forced > kWeekSlots)
        Add(ESeverity::Infeasible, CTecher_Course::kFileName, 0,
            wug::Format("教师%s每周至少要上%d节课, 多于一周的%d个节次", who.c_str(), forced, kWeekSlots));
    else if (assigned > kWeekSlots)
        Add(ESeverity::MustFix, CTecher_Course::kFileName, 0,
            wug::Format("教师%s每周安排了%d节课, 多于一周的%d个节次", who.c_str(), assigned, kWeekSlots));
}

void CSchoolWideCheck::CheckTeacherSex(const std::string& id, const std::string& who, const std::string& sex,
                                       int forced)
{
    const int sexSlots = std::popcount(m_rules.SexWeek(id, wug::kBindingLevel));
    if (forced > sexSlots && forced <= kWeekSlots)
        Add(ESeverity::Infeasible, CSex_Limit::kFileName, 0,
            wug::Format("教师%s每周至少要上%d节课, 性别约束只留给%s教师%d个节次", who.c_str(), forced,
                        sex.c_str(), sexSlots));
}

void CSchoolWideCheck::CheckTeacherBlocked(const std::string& id, const std::string& who, const std::string& sex,
                                           int forced)
{
    const int sexSlots = std::popcount(m_rules.SexWeek(id, wug::kBindingLevel));
    const int freeSlots = std::popcount(m_rules.TeacherWeek(id, wug::kBindingLevel));
    // The sex rule takes part when the blocked periods alone leave room.
    const bool sexTakesPart = forced <= wug::kSlotCount - std::popcount(m_rules.BlockedWeek(id, wug::kBindingLevel));
    if (forced > freeSlots && forced <= sexSlots)
        Add(ESeverity::Infeasible,
            sexTakesPart ? SSchoolProblem::FileList({CTeacher_Time_Limit::kFileName, CSex_Limit::kFileName})
                         : std::string(CTeacher_Time_Limit::kFileName),
            0,
            wug::Format("教师%s每周至少要上%d节课, 教师时间约束只留给%s%d个节次", who.c_str(), forced,
                        wug::check::Pronoun(sex).c_str(), freeSlots));
}

void CSchoolWideCheck::CheckTeacherAge(const std::string& id, const std::string& who, int forced)
{
    const int age = m_rules.AgeOf(id);
    const int perDay = CAgeRule::DayCap(m_rules, id, wug::kBindingLevel);
    if (CAgeRule::Binds(perDay) && forced > perDay * wug::kDayCount)
        Add(ESeverity::Infeasible, CAgeRule::FileName(), 0, CAgeRule::TooManyWords(who, age, perDay, forced));
}

// The teacher day caps: his fixed lessons within them on every day, and
// his week within what the caps leave of the periods he may teach.
void CSchoolWideCheck::CheckTeacherDayCaps(const std::string& id, const std::string& who, int forced)
{
    const CTeacherDayRule::SCaps caps = CTeacherDayRule::CapsOf(m_rules, id, wug::kBindingLevel);
    if (!caps.Bind())
        return;
    const wug::WeekMask open = m_rules.TeacherWeek(id, wug::kBindingLevel);
    std::vector<CTeacherDayRule::DayPeriods> fixed(static_cast<std::size_t>(wug::kDayCount) + 1, 0);
    for (const SFixedLesson& lesson : m_data.fixedLessons.Lessons())
        if (lesson.teacherId == id && wug::IsSlot(lesson.day, lesson.period) && lesson.grade > 0)
            fixed[static_cast<std::size_t>(lesson.day)] |= CTeacherDayRule::Bit(lesson.period);
    int room = 0;
    for (int d = 1; d <= wug::kDayCount; ++d) {
        const auto dayOpen = static_cast<CTeacherDayRule::DayPeriods>(
            (open >> ((d - 1) * wug::kPeriodCount)) & ((wug::WeekMask {1} << wug::kPeriodCount) - 1));
        const int most = CTeacherDayRule::DayRoom(dayOpen, fixed[static_cast<std::size_t>(d)], caps);
        if (most < 0) {
            Add(ESeverity::Infeasible, CTeacherDayRule::FileName(), 0,
                CTeacherDayRule::FixedTooManyWords(who, wug::DayName(d), caps));
            return;
        }
        room += most;
    }
    // A week too short without the caps is told by the checks of the periods.
    if (forced > room && forced <= std::popcount(open))
        Add(ESeverity::Infeasible, CTeacherDayRule::FileName(), 0,
            CTeacherDayRule::TooManyWords(who, caps, room, forced));
}

// Blocked periods of a number no teacher has.
void CSchoolWideCheck::CheckUnknownBlockedTeachers()
{
    for (const auto& section : m_data.teacherTimes.Sections())
        if (!m_firstRecordLine.count(section.teacherId))
            Add(ESeverity::Warning, CTeacher_Time_Limit::kFileName, section.line,
                wug::Format("教师编号%s不在教师档案中, 这一节的教师时间约束不起作用",
                            section.teacherId.c_str()));
}

// 体育 at the same time: the school's lessons against its limit, each
// grade's against the grade's.
void CSchoolWideCheck::CheckPEAtOnce()
{
    const COther_Limit& otherLimits = m_data.otherLimits;
    const std::string pe = CPlacementRules::kPESubject;
    if (otherLimits.GetPELevel() < wug::kBindingLevel || m_schoolTotal[pe] <= 0)
        return;
    const int slots = AllowedSlots(m_rules, pe);
    const std::string files = AtOnceFiles(slots);
    const int schoolMax = std::max(0, otherLimits.GetPESchoolMax());
    const int gradeMax = std::max(0, otherLimits.GetPEGradeMax());
    if (m_schoolTotal[pe] > schoolMax * slots)
        Add(ESeverity::Infeasible, files, 0,
            wug::Format("全校每周%d节体育课, 但%d个节次每节最多%d个班上体育课", m_schoolTotal[pe], slots,
                        schoolMax));
    for (int g = 1; g <= m_data.classes.GetGradeCount(); ++g) {
        const int total = m_gradeTotal[{g, pe}];
        std::string gradeName;
        m_data.classes.GetGradeName(g, gradeName);
        if (total > gradeMax * slots)
            Add(ESeverity::Infeasible, files, 0,
                wug::Format("%s每周%d节体育课, 但%d个节次每节一个年级最多%d个班上体育课", gradeName.c_str(),
                            total, slots, gradeMax));
    }
}

// 音乐 at the same time, against the school's limit.
void CSchoolWideCheck::CheckMusicAtOnce()
{
    const COther_Limit& otherLimits = m_data.otherLimits;
    const std::string music = CPlacementRules::kMusicSubject;
    if (otherLimits.GetMusicLevel() < wug::kBindingLevel || m_schoolTotal[music] <= 0)
        return;
    const int slots = AllowedSlots(m_rules, music);
    const int schoolMax = std::max(0, otherLimits.GetMusicSchoolMax());
    if (m_schoolTotal[music] > schoolMax * slots)
        Add(ESeverity::Infeasible, AtOnceFiles(slots), 0,
            wug::Format("全校每周%d节音乐课, 但%d个节次每节最多%d个班上音乐课", m_schoolTotal[music], slots,
                        schoolMax));
}

} // namespace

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

void CSchoolCheck::Append(std::vector<SSchoolProblem> problems)
{
    for (SSchoolProblem& problem : problems)
        m_problems.push_back(std::move(problem));
}

CSchoolCheck::CSchoolCheck(const CDataSet& data, int currentYear)
{
    const CPlacementRules rules(data.Tables(), currentYear);
    Append(CheckFixedLessons(data.classes, data.lessons, data.assignments, rules, data.fixedLessons));
    Append(CSchoolWideCheck(data, rules).Run());
    Append(CheckAssignments(data.classes, data.lessons, data.teachers, data.assignments));
    // What the periods the rules leave cannot hold.
    Append(CheckPeriods(data.classes, data.lessons, data.teachers, data.assignments, rules));
    // The days a teacher cannot cover all the classes that need him.
    Append(CheckTeacherDays(data.classes, data.lessons, data.teachers, data.assignments, rules,
                            &data.fixedLessons));
    // What keeps the double lessons the school asks for from their places.
    Append(CheckDoubleLessons(data.classes, data.lessons, data.assignments, rules, data.doubleLessons,
                              &data.fixedLessons));
    // What no timetable gives a pair of teachers who never teach at once.
    Append(CheckExclusiveTeachers(data.classes, data.lessons, data.teachers, data.assignments, rules,
                                  data.exclusiveTeachers, &data.fixedLessons));
}
