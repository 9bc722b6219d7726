/*
 * Judges hand moves by asking CCourse::MoveRefusal for the rule that forbids a lesson in a cell
 * and turning that rule into words. The public checks first settle what needs no placement rule,
 * such as a bad slot, a missing timetable, a locked lesson or an occupied cell, and then call
 * MoveWords, which gets its reason from RuleWords. Exchanges and replacements are judged on the
 * live timetable with its cells changed for the moment, so the words must be made before the cells
 * are put back. An empty string means the move is allowed.
 */
#include "timetable/MoveJudge.h"

#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/AtOnceRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/DoubleRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"
#include "rules/PairRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"
#include "rules/TeacherDayRule.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/TrialPlacement.h"

#include <tuple>
#include <utility>

namespace {

// The threshold of the exchanges, as a run's.
constexpr int kMoveThreshold = wug::kBindingLevel;

// Also the answer when the class has no timetable, not just for a day or period out of range.
const char* const kNoSuchCell = "不能与指定节次交换";
const char* const kItself = "不能与自己交换";

} // namespace

// Keeps a reference, so the course must outlive the judge.
CMoveJudge::CMoveJudge(CCourse& course)
    : m_course(course)
{
}

std::string CMoveJudge::CellWords(int day, int period)
{
    return wug::DayName(day) + wug::PeriodName(period);
}

std::string CMoveJudge::TeacherWords(const CCourse& course, const std::string& teacherId)
{
    std::string name;
    // A record with an empty name is treated like a missing one, so the words still identify the
    // teacher by number.
    if (!course.Teachers().GetName(teacherId, name) || name.empty())
        return "教师(编号" + teacherId + ")";
    return name + "(" + teacherId + ")";
}

std::string CMoveJudge::ClassWords(const CCourse& course, int grade, int classNo)
{
    std::string gradeName;
    // Falls back to the grade's number, so grade 8, class 4 without a grade name reads "8(4)班".
    if (!course.ClassCounts().GetGradeName(grade, gradeName))
        gradeName = std::to_string(grade);
    return gradeName + "(" + std::to_string(classNo) + ")班";
}

std::string CMoveJudge::ExchangeRefusal(int grade, int classNo, int d1, int p1, int d2, int p2)
{
    CCourse_Element* element = nullptr;
    // The slots are tested before any Cell call, and element is used only once FindTimetable has
    // succeeded.
    if (!wug::IsSlot(d1, p1) || !wug::IsSlot(d2, p2) || !m_course.FindTimetable(grade, classNo, element))
        return kNoSuchCell;
    if (d1 == d2 && p1 == p2)
        return kItself;
    SCourseCell& first = element->Cell(d1, p1);
    SCourseCell& second = element->Cell(d2, p2);
    // Copies, because first and second refer to the very cells the trial changes, while both
    // judgements and the messages need the lessons as they stood.
    const std::string t1 = first.TeacherId, s1 = first.Subject;
    const std::string t2 = second.TeacherId, s2 = second.Subject;
    // A locked lesson stays in its cell, the one taken and the one it
    // would trade places with alike.
    for (const auto& [day, period, subject] :
         {std::tuple {d1, p1, s1}, std::tuple {d2, p2, s2}})
        if (CFixedLessonRule::Holds(m_course.Rules(), grade, classNo, day, period))
            return CFixedLessonRule::MoveRefusal(CellWords(day, period) + "的" + subject);
    // Equal teacher and subject on both sides also covers two free cells, where s1 is empty and
    // the words speak of 自习 instead of a teacher.
    if (t1 == t2 && s1 == s2)
        return CellWords(d2, p2) + ": "
            + (s1.empty() ? std::string("同是自习") : "同是" + TeacherWords(m_course, t1) + "的" + s1) + ", 交换后不变";

    // Nothing below writes the cells back by hand; the trial object has charge of both for the
    // rest of the function, through the early returns too.
    CTrialPlacement trial(first, second);
    // The first lesson into the second cell, the second lesson out of it.
    trial.SecondIntoFirst();
    std::string words = MoveWords(grade, classNo, d2, p2, t1, s1);
    if (!words.empty())
        return words;
    // The second lesson into the first cell, the first one standing in
    // the second cell.
    trial.FirstIntoSecond();
    // The target is now the first cell, so the words open with that cell's name. The return below
    // puts the second cell and its subject in front, to make clear that it is the other lesson
    // that cannot move.
    words = MoveWords(grade, classNo, d1, p1, t2, s2);
    if (!words.empty())
        return CellWords(d2, p2) + "的" + s2 + "换到" + words;
    return {};
}

std::string CMoveJudge::PlaceRefusal(int grade, int classNo, int day, int period,
                                     const std::string& teacherId, const std::string& subject)
{
    CCourse_Element* element = nullptr;
    if (!wug::IsSlot(day, period) || !m_course.FindTimetable(grade, classNo, element))
        return kNoSuchCell;
    const SCourseCell& cell = element->Cell(day, period);
    // A cell is free only when teacher and subject are both empty; either one alone makes it
    // taken.
    if (!cell.TeacherId.empty() || !cell.Subject.empty())
        return CellWords(day, period) + ": " + COnceRule::TakenWords(cell.Subject);
    return MoveWords(grade, classNo, day, period, teacherId, subject);
}

std::string CMoveJudge::ReplaceRefusal(int grade, int classNo, int day, int period,
                                       const std::string& teacherId, const std::string& subject)
{
    CCourse_Element* element = nullptr;
    if (!wug::IsSlot(day, period) || !m_course.FindTimetable(grade, classNo, element))
        return kNoSuchCell;
    // A reference to the live cell, since the lesson standing in it is taken out below.
    SCourseCell& cell = element->Cell(day, period);
    if (cell.TeacherId.empty() && cell.Subject.empty())
        return PlaceRefusal(grade, classNo, day, period, teacherId, subject);
    // Tested before the cell is emptied, as a locked lesson may not be displaced whatever the held
    // lesson's own rules say.
    if (CFixedLessonRule::Holds(m_course.Rules(), grade, classNo, day, period))
        return CFixedLessonRule::MoveRefusal(CellWords(day, period) + "的" + cell.Subject);
    // The cell's lesson out while the held one is judged, then back.
    const std::string standingTeacher = std::exchange(cell.TeacherId, std::string());
    const std::string standingSubject = std::exchange(cell.Subject, std::string());
    // Must run while the cell is empty: RuleWords counts lessons from the timetable, and the
    // displaced lesson would otherwise be counted against the held one.
    std::string words = MoveWords(grade, classNo, day, period, teacherId, subject);
    cell.TeacherId = standingTeacher;
    cell.Subject = standingSubject;
    return words;
}

bool CMoveJudge::MarkPlaces(int grade, int classNo, const std::string& teacherId,
                            const std::string& subject)
{
    CCourse_Element* element = nullptr;
    // Returns before any Mark is touched, so earlier marks stay as they were when there is no
    // timetable.
    if (!m_course.FindTimetable(grade, classNo, element))
        return false;
    // Each cell is written, 0 as well as 1, so marks left from another lesson do not survive.
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            element->Cell(day, period).Mark =
                PlaceRefusal(grade, classNo, day, period, teacherId, subject).empty() ? 1 : 0;
    return true;
}

std::string CMoveJudge::MoveWords(int grade, int classNo, int day, int period,
                                  const std::string& teacherId, const std::string& subject)
{
    // Yields a single rule, so a lesson that breaks several is explained by one reason at a time.
    const EPlacementRule rule =
        m_course.MoveRefusal(grade, classNo, day, period, teacherId, subject, kMoveThreshold);
    if (rule == EPlacementRule::None)
        return {};
    return CellWords(day, period) + ": "
        + RuleWords(rule, grade, classNo, day, period, teacherId, subject);
}

std::string CMoveJudge::RuleWords(EPlacementRule rule, int grade, int classNo, int day, int period,
                                  const std::string& teacherId, const std::string& subject) const
{
    const CPlacementRules& rules = m_course.Rules();
    // There is no default case: a new EPlacementRule value needs a case here, or it falls through
    // to the empty string at the end, which callers of RuleWords read as no refusal.
    switch (rule) {
    case EPlacementRule::None:
        break;
    case EPlacementRule::TeacherBusy: {
        // An index into the course's timetables, negative when no class is found; the words then
        // say "别的班" instead of naming one.
        const int at = COnceRule::BusyIn(m_course, teacherId, day, period);
        const CCourse_Element* busy = at >= 0 ? m_course.GetTimetableAt(at) : nullptr;
        return COnceRule::BusyWords(TeacherWords(m_course, teacherId),
                                    busy ? ClassWords(m_course, busy->m_nGradeNo, busy->m_nClassNo) : "别的班");
    }
    case EPlacementRule::PartnerBusy: {
        std::string partner;
        // Uses the same threshold as the refusal itself, so that the search for the busy partner
        // weighs the rules alike. The partner's number comes back through the last argument for
        // the message.
        const int at = CExclusiveTeachersRule::PartnerBusyIn(rules, m_course, teacherId, day, period, kMoveThreshold,
                                                             &partner);
        const CCourse_Element* busy = at >= 0 ? m_course.GetTimetableAt(at) : nullptr;
        return CExclusiveTeachersRule::MoveRefusal(
            TeacherWords(m_course, teacherId), TeacherWords(m_course, partner),
            busy ? ClassWords(m_course, busy->m_nGradeNo, busy->m_nClassNo) : "别的班");
    }
    case EPlacementRule::SubjectPeriod:
        return CSubjectPeriodRule::MoveRefusal(subject);
    case EPlacementRule::Sex: {
        std::string sex;
        m_course.Teachers().GetSex(teacherId, sex);
        return CSexRule::MoveRefusal(sex, TeacherWords(m_course, teacherId));
    }
    case EPlacementRule::BlockedPeriod:
        return CBlockedPeriodRule::MoveRefusal(TeacherWords(m_course, teacherId));
    case EPlacementRule::Age: {
        // Counted from the timetable, which does not hold the lesson being judged.
        int lessons = 0;
        m_course.CountTeacherDay(teacherId, day, lessons);
        return CAgeRule::MoveRefusal(TeacherWords(m_course, teacherId), rules.AgeOf(teacherId), wug::DayName(day),
                                     lessons, CAgeRule::DayCap(rules, teacherId, kMoveThreshold));
    }
    case EPlacementRule::TeacherDay: {
        const CTeacherDayRule::SCaps caps = CTeacherDayRule::CapsOf(rules, teacherId, kMoveThreshold);
        // The judged lesson is not in the timetable yet, so its period is added to the teacher's
        // set: lessons in periods 1 and 2 and a move to 3 give 1, 2 and 3.
        const CTeacherDayRule::DayPeriods periods =
            CTeacherDayRule::TeacherDay(m_course, teacherId, day) | CTeacherDayRule::Bit(period);
        return CTeacherDayRule::MoveRefusal(TeacherWords(m_course, teacherId), wug::DayName(day), periods, caps);
    }
    case EPlacementRule::AtOnce: {
        std::string gradeName;
        if (!m_course.ClassCounts().GetGradeName(grade, gradeName))
            gradeName = std::to_string(grade);
        return CAtOnceRule::MoveRefusal(rules, m_course, grade, gradeName, day, period, subject,
                                        kMoveThreshold);
    }
    case EPlacementRule::Spread: {
        const CCourse_Element* element = nullptr;
        // Starts at 1 for the incoming lesson: two cells of the subject already on that day give
        // 3. The lesson must be out of its old cell, or a move within the day would count it
        // twice.
        int today = 1; // the lesson moved there
        if (m_course.FindTimetable(grade, classNo, element))
            for (int p = 1; p <= wug::kPeriodCount; ++p)
                today += element->Cell(day, p).Subject == subject ? 1 : 0;
        return CSpreadRule::MoveRefusal(wug::DayName(day), today, subject);
    }
    case EPlacementRule::Pair:
        return CPairRule::MoveRefusal(TeacherWords(m_course, teacherId), CPairRule::Partner(period));
    case EPlacementRule::DoubleLesson:
        return CDoubleRule::MoveRefusal(subject);
    }
    return {};
}
