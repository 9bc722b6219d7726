/*
 * Finds requests for double lessons that cannot be met, by counting the days and teachers the
 * rules leave for them. CheckSubject narrows step by step: the subject's name, then for each
 * column the weekly count, the breaks and the subject's periods, then for each class its teachers,
 * their periods and the fixed lessons. Later steps rely on earlier ones having passed, so a
 * failure ends the chain for its subject, column or class. Slots travel as week masks, which
 * DoubleDays turns into days to set against the doubles asked for. Each class and subject is
 * judged alone, so passing does not prove that a timetable exists.
 */
#include "engine/DoubleLessonCheck.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/FixedLessons.h"
#include "constraints/Sex_Limit.h"
#include "constraints/Teacher_Time_Limit.h"
#include "engine/CheckWords.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Mask = wug::WeekMask;
using SLine = CDoubleLessons::SSubject;
using Assignments = std::vector<const CTecher_Course_Element*>;
using Problems = std::vector<SSchoolProblem>;

// What every condition reads, gathered once.
struct SInputs {
    const CClass_Num& classes;
    const CCourse_Num& lessons;
    const CPlacementRules& rules;
    // Keyed by grade, class number and subject; teachers who share a subject in one class stand in
    // the same list.
    std::map<CTecher_Course::ClassSubject, Assignments> giving;
    // The fixed lessons that stand inside the week in a known grade.
    std::vector<const SFixedLesson*> fixed;
};

// One column's classes asked for doubles of one subject.
struct SColumnAsk {
    const SLine& line;
    int column = 0;
    // Greater than zero once the checks run, as CheckSubject skips columns that ask for none.
    int doubles = 0; // a week, in each class
    int weekly = 0;  // lessons of the subject a week, in each class
    std::vector<SClassRef> classes;
};

void Refuse(Problems& problems, const SLine& line, std::string text)
{
    // The conditions all report through here, so each problem is infeasible and points at the
    // subject's own line in the file.
    problems.push_back({SSchoolProblem::ESeverity::Infeasible, CDoubleLessons::kFileName, line.line,
                        std::move(text)});
}

// "第二、三节" for the periods p and p + 1.
std::string PeriodPair(int period)
{
    return wug::PeriodPairName(period, period + 1);
}

// "(第二、三节之间和第四、五节之间不算连堂)": the periods in a row that
// are not a double lesson's.
std::string NotADouble(const CPlacementRules& rules)
{
    std::vector<std::string> gaps;
    for (int p = 1; p < wug::kPeriodCount; ++p)
        if (!rules.CanStartDoubleAt(p))
            gaps.push_back(PeriodPair(p) + "之间");
    return "(" + wug::check::JoinNames(gaps) + "不算连堂)";
}

// The days on which one of the masks holds periods p and p + 1 where a
// double lesson may start.
std::vector<int> DoubleDays(const CPlacementRules& rules, const std::vector<Mask>& masks)
{
    // Takes one mask per teacher, not their union: one teacher gives both halves, so period 2 free
    // for one and period 3 free for another make no double. A day counts once however many pairs
    // it holds, because a class has at most one double of the subject a day. With periods 1 to 3
    // of Monday open and doubles allowed to start at 1 and 2, the result is Monday alone.
    std::vector<int> days;
    for (int d = 1; d <= wug::kDayCount; ++d) {
        bool found = false;
        // Stops one short of the last period so that p + 1 still lies in the day.
        for (int p = 1; p < wug::kPeriodCount && !found; ++p) {
            if (!rules.CanStartDoubleAt(p))
                continue;
            const Mask pair = wug::SlotBit(d, p) | wug::SlotBit(d, p + 1);
            // Both bits must be in the same mask; testing for a nonzero overlap would accept a
            // single free period.
            found = std::any_of(masks.begin(), masks.end(),
                                [&](Mask m) { return (m & pair) == pair; });
        }
        if (found)
            days.push_back(d);
    }
    return days;
}

// ", 只有星期一和星期三有两节相连的节次可排" or ", 没有一天…".
std::string DaysLeft(const std::vector<int>& days)
{
    if (days.empty())
        return "没有一天有两节相连的节次可排";
    std::vector<std::string> names;
    for (int d : days)
        names.push_back(wug::DayName(d));
    return "只有" + wug::check::JoinNames(names) + "有两节相连的节次可排";
}

// The assignments of the class's subject with two lessons or more: the
// teachers a double lesson may have.
Assignments PairTeachers(const Assignments& list)
{
    Assignments pair;
    // A teacher with one weekly lesson in the class cannot give both halves, and would otherwise
    // add days that no double can use.
    for (const auto* a : list)
        if (a->m_nWeekly >= 2)
            pair.push_back(a);
    return pair;
}

// --- the subject and its counts ---

bool IsKnownSubject(const CCourse_Num& lessons, const std::string& subject)
{
    for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
        std::string name;
        // Empty names in the table are passed over, so a line with an empty subject is never taken
        // as known.
        if (lessons.GetSubjectName(k, name) && !name.empty() && name == subject)
            return true;
    }
    return false;
}

bool CheckSubjectKnown(const SInputs& in, const SLine& line, Problems& problems)
{
    if (IsKnownSubject(in.lessons, line.name))
        return true;
    Refuse(problems, line,
           wug::Format("科目(%s)不在课时表(%s)中, 不能排连堂: 改成课时表中的科目, 或删去这一行",
                       line.name.c_str(), CCourse_Num::kFileName));
    return false;
}

// Two periods in a row somewhere in a day, whatever the breaks.
bool CheckBreaksLeaveAPair(const SInputs& in, const SLine& line, Problems& problems)
{
    // One usable start is enough here; how many days remain is judged later by DoubleDays.
    for (int p = 1; p < wug::kPeriodCount; ++p)
        if (in.rules.CanStartDoubleAt(p))
            return true;
    Refuse(problems, line,
           wug::Format("%s要排连堂, 但<break>所列的课间把每天的节次都隔开了, 没有两节相连的节次%s",
                       line.name.c_str(), NotADouble(in.rules).c_str()));
    return false;
}

// "KSWH.txt 第5行", or the file alone when the line is not known.
std::string LessonLine(const CCourse_Num& lessons, const std::string& subject)
{
    const int line = lessons.GetFileLine(subject);
    return std::string(CCourse_Num::kFileName) + (line > 0 ? " 第" + std::to_string(line) + "行" : "");
}

// The column's count against the weekly lessons and the week's days.
bool CheckCount(const SInputs& in, const SColumnAsk& ask, Problems& problems)
{
    // The tests run from the most basic cause to the finest, and the first that fails gives the
    // only message for the column.
    const std::string& column = wug::LessonColumnLabels()[static_cast<std::size_t>(ask.column)];
    const char* subject = ask.line.name.c_str();
    if (ask.weekly <= 0) {
        Refuse(problems, ask.line,
               wug::Format("%s没有%s课(%s), 却要排%d次连堂: 把%s的连堂改为0", column.c_str(), subject,
                           LessonLine(in.lessons, ask.line.name).c_str(), ask.doubles, column.c_str()));
        return false;
    }
    // Integer division drops the odd lesson: 5 lessons a week hold 2 doubles, and 1 lesson holds
    // none, which has its own message below.
    const int byLessons = ask.weekly / 2;
    if (byLessons == 0) {
        Refuse(problems, ask.line,
               wug::Format("%s的%s每周只有%d节, 排不了连堂", column.c_str(), subject, ask.weekly));
        return false;
    }
    // Names the tighter of two limits. When the lessons would allow as many doubles as the week's
    // most or more, this test is passed over and the next one blames the week's limit; asking for
    // too many fails in one of the two either way.
    if (ask.doubles > byLessons && byLessons < CDoubleLessons::kMostPerWeek) {
        Refuse(problems, ask.line,
               wug::Format("%s的%s每周%d节, 最多排%d次连堂, 这里却是%d次", column.c_str(), subject,
                           ask.weekly, byLessons, ask.doubles));
        return false;
    }
    if (ask.doubles > CDoubleLessons::kMostPerWeek) {
        Refuse(problems, ask.line,
               wug::Format("%s的%s这里是%d次连堂, 一周最多排%d次(每天至多一次)", column.c_str(),
                           subject, ask.doubles, CDoubleLessons::kMostPerWeek));
        return false;
    }
    return true;
}

// The subject's own periods, the same for every class of the column.
bool CheckSubjectPeriods(const SInputs& in, const SColumnAsk& ask, Problems& problems)
{
    // No teacher enters this mask, so a shortage is told once for the column instead of again for
    // each class.
    const Mask allowed = in.rules.SubjectWeek(ask.line.name, wug::kBindingLevel);
    // Days are compared with doubles directly, since each double needs a day of its own.
    const std::vector<int> days = DoubleDays(in.rules, {allowed});
    if (static_cast<int>(days.size()) >= ask.doubles)
        return true;
    const std::string& column = wug::LessonColumnLabels()[static_cast<std::size_t>(ask.column)];
    Refuse(problems, ask.line,
           wug::Format("%s的%s要排%d次连堂, 但按科目节次约束(%s), %s%s", column.c_str(),
                       ask.line.name.c_str(), ask.doubles, CCourse_Limit::kFileName,
                       DaysLeft(days).c_str(), NotADouble(in.rules).c_str()));
    return false;
}

// --- one class ---

// Enough teachers with two lessons each for the class's doubles.
bool CheckTeachers(const SColumnAsk& ask, const SClassRef& cls, const Assignments& list,
                   Problems& problems)
{
    // Halves are taken per teacher before adding up. Two teachers with 3 and 1 lessons give 1 + 0
    // = 1 double, although the class's 4 lessons would pass CheckCount for 2. The max keeps a
    // negative count from lowering the sum.
    int held = 0;
    for (const auto* a : list)
        held += std::max(0, a->m_nWeekly) / 2;
    if (held >= ask.doubles)
        return true;
    const char* subject = ask.line.name.c_str();
    // With no teacher holding two lessons the remedy is a different one, so the message says what
    // is needed instead of how many doubles fit.
    Refuse(problems, ask.line,
           held == 0 ? wug::Format("%s的%s要排%d次连堂, 须有一位教师在这个班至少教2节(%s)",
                                   cls.name.c_str(), subject, ask.doubles, CTecher_Course::kFileName)
                     : wug::Format("%s的%s要排%d次连堂, 每次由一位教师连上两节, 但按任课(%s)这个班的%s"
                                   "教师只够排%d次",
                                   cls.name.c_str(), subject, ask.doubles, CTecher_Course::kFileName,
                                   subject, held));
    return false;
}

// The periods the subject allows and its teachers may teach.
bool CheckTeacherPeriods(const SInputs& in, const SColumnAsk& ask, const SClassRef& cls,
                         const Assignments& pair, Problems& problems)
{
    const Mask allowed = in.rules.SubjectWeek(ask.line.name, wug::kBindingLevel);
    // Two masks are kept for each teacher: one with all the rules, which decides, and one without
    // the blocked periods, which serves only to find the rule to name.
    std::vector<Mask> teaching, bySex;
    bool sexNarrows = false;
    bool blockedNarrows = false;
    for (const auto* a : pair) {
        const Mask sex = in.rules.SexWeek(a->m_TeacherId, wug::kBindingLevel);
        const Mask blocked = in.rules.BlockedWeek(a->m_TeacherId, wug::kBindingLevel);
        sexNarrows = sexNarrows || sex != wug::kWholeWeek;
        blockedNarrows = blockedNarrows || blocked != 0;
        bySex.push_back(allowed & sex);
        teaching.push_back(allowed & sex & ~blocked);
    }
    // The masks stay apart by teacher, but the days add up over them: one teacher free for a
    // double on Monday and another on Tuesday give two days.
    const std::vector<int> days = DoubleDays(in.rules, teaching);
    if (static_cast<int>(days.size()) >= ask.doubles)
        return true;
    // The rules that take the periods away: the blocked ones only when the
    // sex rule alone would leave enough.
    const bool bySexAlone = static_cast<int>(DoubleDays(in.rules, bySex).size()) < ask.doubles;
    // The list is not left empty. CheckSubjectPeriods has shown that the subject's periods alone
    // give enough days, so the shortage comes either from the sex rule or, when that alone leaves
    // enough, from the blocked periods.
    std::vector<std::string> why;
    if (allowed != wug::kWholeWeek)
        why.push_back(std::string("科目节次约束(") + CCourse_Limit::kFileName + ")");
    if (sexNarrows && bySexAlone)
        why.push_back(std::string("教师性别约束(") + CSex_Limit::kFileName + ")");
    if (blockedNarrows && !bySexAlone)
        why.push_back(std::string("教师时间约束(") + CTeacher_Time_Limit::kFileName + ")");
    std::vector<std::string> names;
    for (const auto* a : pair)
        names.push_back(a->m_TeacherName + "(" + a->m_TeacherId + ")");
    Refuse(problems, ask.line,
           wug::Format("%s的%s要排%d次连堂, 但按%s, 能上这个班连堂的%s%s%s", cls.name.c_str(),
                       ask.line.name.c_str(), ask.doubles, wug::check::JoinNames(why).c_str(),
                       wug::check::JoinNames(names).c_str(), DaysLeft(days).c_str(),
                       NotADouble(in.rules).c_str()));
    return false;
}

// The days the fixed lessons leave: a period of a double is taken when
// the class has a fixed lesson of another subject or teacher there, or
// the teacher one in another class.
bool CheckFixedDays(const SInputs& in, const SColumnAsk& ask, const SClassRef& cls,
                    const Assignments& pair, Problems& problems)
{
    // This step looks only for periods lost to fixed lessons, so without them it has nothing to
    // tell.
    if (in.fixed.empty())
        return true;
    const Mask allowed = in.rules.SubjectWeek(ask.line.name, wug::kBindingLevel);
    std::vector<Mask> free;
    for (const auto* a : pair) {
        // Built afresh for each teacher, because the same fixed lesson may block one teacher and
        // leave another free.
        Mask taken = 0;
        for (const SFixedLesson* lesson : in.fixed) {
            const bool inClass = lesson->grade == cls.grade && lesson->classNo == cls.classNo;
            const bool ofTeacher = lesson->teacherId == a->m_TeacherId;
            // A fixed lesson of this subject by this teacher in this class can itself be one half
            // of the double, so its period stays open. If it stands on Monday in period 2, Monday
            // 2 and 3 can still be the pair; the same teacher's lesson in another class takes the
            // period away.
            const bool half = lesson->subject == ask.line.name && ofTeacher;
            if ((inClass && !half) || (!inClass && ofTeacher))
                taken |= wug::SlotBit(lesson->day, lesson->period);
        }
        free.push_back(in.rules.TeacherWeek(a->m_TeacherId, wug::kBindingLevel) & allowed & ~taken);
    }
    const std::vector<int> days = DoubleDays(in.rules, free);
    if (static_cast<int>(days.size()) >= ask.doubles)
        return true;
    Refuse(problems, ask.line,
           wug::Format("%s的%s要排%d次连堂, 但固定课程(%s)占去了节次, %s%s", cls.name.c_str(),
                       ask.line.name.c_str(), ask.doubles, CFixedLessons::kFileName,
                       DaysLeft(days).c_str(), NotADouble(in.rules).c_str()));
    return false;
}

// Reports at most one problem for the class, from the first condition that fails.
void CheckClass(const SInputs& in, const SColumnAsk& ask, const SClassRef& cls, Problems& problems)
{
    const auto found = in.giving.find({cls.grade, cls.classNo, ask.line.name});
    if (found == in.giving.end())
        return; // told as a missing assignment
    if (!CheckTeachers(ask, cls, found->second, problems))
        return;
    // Not empty at this point: CheckTeachers found at least one double's worth of lessons, which
    // takes a teacher with two or more. The later checks count on that.
    const Assignments pair = PairTeachers(found->second);
    if (!CheckTeacherPeriods(in, ask, cls, pair, problems))
        return;
    CheckFixedDays(in, ask, cls, pair, problems);
}

void CheckSubject(const SInputs& in, const SLine& line, Problems& problems)
{
    if (!CheckSubjectKnown(in, line, problems))
        return;
    // The breaks are the same for every column, so their message is given once for the subject.
    // Later columns still go through CheckCount, whose faults are their own.
    bool breaksTold = false;
    for (int column = 0; column < CDoubleLessons::kColumns; ++column) {
        // The weekly count starts at zero and is filled in below, once a class of the column is
        // known.
        SColumnAsk ask {line, column, line.counts[static_cast<std::size_t>(column)], 0, {}};
        if (ask.doubles <= 0)
            continue;
        for (const SClassRef& cls : in.classes.ListClasses())
            if (CDoubleLessons::ColumnOf(cls.grade, cls.liberal) == column)
                ask.classes.push_back(cls);
        if (ask.classes.empty())
            continue; // a column without classes asks nothing
        // The count is looked up by grade and the liberal flag, which also decide the column, so
        // the first class speaks for the others.
        const SClassRef& first = ask.classes.front();
        // A failed lookup is set to zero, so that CheckCount reports the subject as not taught
        // there.
        if (!in.lessons.GetLessonCount(line.name, first.grade, first.liberal, ask.weekly))
            ask.weekly = 0;
        if (!CheckCount(in, ask, problems))
            continue;
        // The order of the two operands matters: once the breaks have been told, the check is not
        // called again and cannot repeat its message.
        if (breaksTold || !CheckBreaksLeaveAPair(in, line, problems)) {
            breaksTold = true;
            continue;
        }
        if (!CheckSubjectPeriods(in, ask, problems))
            continue;
        // Classes are judged independently, so one column can bring a problem for each of them.
        for (const SClassRef& cls : ask.classes)
            CheckClass(in, ask, cls, problems);
    }
}

} // namespace

std::vector<SSchoolProblem> CheckDoubleLessons(const CClass_Num& classes,
                                                       const CCourse_Num& lessons,
                                                       const CTecher_Course& assignments,
                                                       const CPlacementRules& rules,
                                                       const CDoubleLessons& doubleLessons,
                                                       const CFixedLessons* fixedLessons)
{
    Problems problems;
    // Returns before the assignments are gathered, so a school without binding doubles skips that
    // work.
    if (!doubleLessons.Binds())
        return problems;
    SInputs in {classes, lessons, rules, assignments.GivingByClass(), {}};
    // A null pointer means no fixed lessons to consider. The filter keeps SlotBit from being given
    // a day or period outside the week, and drops lessons whose grade is not known, which could
    // not be matched to a class.
    if (fixedLessons)
        for (const SFixedLesson& lesson : fixedLessons->Lessons())
            if (wug::IsSlot(lesson.day, lesson.period) && lesson.grade > 0)
                in.fixed.push_back(&lesson);
    // Problems come out in the order of the subjects, then of the columns, then of the classes.
    for (const SLine& line : doubleLessons.Subjects())
        CheckSubject(in, line, problems);
    return problems;
}
