/*
 * Weighs every teacher but the absent one for a lesson and sorts them, those who may take it
 * first. Rank gathers two tables once, the covers around the date and what each teacher teaches in
 * the weekly timetable, then asks Refusal about each teacher. An empty refusal is what makes a
 * candidate qualify. The rules are tested against the day passed in, while cover counts come from
 * the situation's records, so both must describe the same state.
 */
#include "engine/CoverRanking.h"

#include "engine/CoverSituation.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/TeacherDayRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/OnceRule.h"
#include "timetable/CoverDay.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace {

// The covers are weighed over the 4 weeks before the date.
constexpr int kRecentDays = 28;

// Counts are in records, one per period, so a covered double lesson adds two.
struct SCovers {
    int recent = 0;
    int week = 0;
    int month = 0;
};

// Every teacher's covers around the date, the records read once.
std::unordered_map<std::string, SCovers> CoversAround(const std::vector<SCoverRecord>& records,
                                                      const SSchoolDate& date)
{
    std::unordered_map<std::string, SCovers> covers;
    const long today = date.DayNumber();
    // Steps back to the week's Monday, which has weekday 1: on a Wednesday, weekday 3, two days
    // are taken off.
    const long monday = today - (date.Weekday() - 1);
    for (const SCoverRecord& record : records) {
        if (record.kind != ECoverKind::Substitute || record.coverId.empty())
            continue;
        const long day = record.date.DayNumber();
        SCovers& counts = covers[record.coverId];
        // The date itself is left out. For day number 1000 the window is 972 to 999, exactly 28
        // days. The week and month counts below do include the date, and later days too.
        if (day < today && day >= today - kRecentDays)
            ++counts.recent;
        if (day >= monday && day < monday + 7)
            ++counts.week;
        if (record.date.year == date.year && record.date.month == date.month)
            ++counts.month;
    }
    return covers;
}

// What each teacher teaches in the week of COURSE.txt, as the ranking asks.
struct STeaches {
    bool cls = false;
    bool subject = false;
    bool grade = false;
};

// Reads the regular weekly timetable, not the dated changes, so covering a class once does not
// make someone its teacher.
std::unordered_map<std::string, STeaches> TeachersOf(const CCourse& course, const SCoverLesson& lesson)
{
    std::unordered_map<std::string, STeaches> teaches;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        const bool sameGrade = element->m_nGradeNo == lesson.grade;
        const bool sameClass = sameGrade && element->m_nClassNo == lesson.classNo;
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                if (cell.TeacherId.empty())
                    continue;
                STeaches& entry = teaches[cell.TeacherId];
                // Flags only ever turn on, whatever the order of cells. The subject counts in any
                // class or grade, so a teacher can match the subject without matching the grade.
                entry.cls = entry.cls || sameClass;
                entry.grade = entry.grade || sameGrade;
                entry.subject = entry.subject || cell.Subject == lesson.subject;
            }
    }
    return teaches;
}

} // namespace

std::string SCoverCandidate::Words() const
{
    std::string words;
    auto add = [&](const std::string& part) { words += (words.empty() ? "" : " ") + part; };
    if (sameClass)
        add("✓ 本班");
    if (sameSubject)
        add("✓ 同科");
    add(wug::Format("本周代课 %d 节", weekCovers));
    add(wug::Format("本月 %d 节", monthCovers));
    return words;
}

CCoverRanking::CCoverRanking(const CCoverSituation& situation)
    : m_situation(situation)
{
}

std::string CCoverRanking::Refusal(const std::string& teacherId, const SCoverLesson& lesson,
                                   const CCoverDay& day) const
{
    // The tests run in a fixed order and the first that fails gives the reason, so a teacher who
    // is both absent and busy is reported as absent.
    const int threshold = CCoverSituation::Threshold();
    const CPlacementRules& rules = m_situation.Rules();
    const int own = day.ClassIndex(lesson.grade, lesson.classNo);
    if (!day.IsSchoolDay())
        return CCoverDay::kNoSchool;
    for (const int period : lesson.periods)
        if (m_situation.IsAbsent(teacherId, lesson.date, period))
            return CCoverSituation::kAbsentWords;
    for (const int period : lesson.periods)
        for (const int busy : day.ClassesOf(teacherId, period))
            if (busy != own)
                return COnceRule::BusyInPeriodWords(
                    period, m_situation.ClassWords(day.GradeAt(busy), day.ClassNoAt(busy)));
    for (const int period : lesson.periods)
        if (!CBlockedPeriodRule::Allows(rules, teacherId, day.TimetableDay(), period, threshold))
            return wug::Format("第%d节: ", period)
                + CBlockedPeriodRule::MoveRefusal(m_situation.TeacherWords(teacherId));
    // His lessons that day, the ones of this lesson he does not teach yet
    // added.
    const int already = day.LessonCount(teacherId);
    // With 3 lessons already and a double he does not teach yet, the rule is asked about 5, while
    // the refusal reports the 3 he has now.
    int lessons = already;
    for (const int period : lesson.periods)
        if (own < 0 || day.Cell(own, period).teacherId != teacherId)
            ++lessons;
    if (!CAgeRule::AllowsDay(rules, teacherId, lessons, threshold))
        return CAgeRule::MoveRefusal(m_situation.TeacherWords(teacherId), rules.AgeOf(teacherId),
                                     lesson.date.Text(), already, CAgeRule::DayCap(rules, teacherId, threshold));
    // A teacher's day caps, the lesson's periods he does not teach yet
    // added one by one.
    CTeacherDayRule::DayPeriods periods = day.PeriodSet(teacherId);
    for (const int period : lesson.periods) {
        if (periods & CTeacherDayRule::Bit(period))
            continue;
        std::string why;
        if (!CTeacherDayRule::AllowsOneMore(rules, teacherId, periods, period, m_situation.TeacherWords(teacherId),
                                            &why))
            return why;
        periods |= CTeacherDayRule::Bit(period);
    }
    return {};
}

bool CCoverRanking::RanksBefore(const SCoverCandidate& a, const SCoverCandidate& b)
{
    // The flags are negated because false sorts before true. They outweigh all counts: a teacher
    // of the class with 5 recent covers comes before an outsider with none. Equal keys fall to the
    // teacher's number, which keeps the order predictable.
    const auto key = [](const SCoverCandidate& c) {
        return std::tuple {!c.sameClass, !c.sameSubject, !c.sameGrade, c.recentCovers, c.dayLessons};
    };
    if (key(a) != key(b))
        return key(a) < key(b);
    return wug::TeacherNumberBefore(a.teacherId, b.teacherId);
}

std::vector<SCoverCandidate> CCoverRanking::Rank(const SCoverLesson& lesson) const
{
    const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), lesson.date);
    return Rank(lesson, day);
}

std::vector<SCoverCandidate> CCoverRanking::Rank(const SCoverLesson& lesson, const CCoverDay& day) const
{
    const auto covers = CoversAround(m_situation.Records(), lesson.date);
    const auto teaches = TeachersOf(m_situation.Course(), lesson);
    std::vector<SCoverCandidate> candidates;
    for (const std::string& id : m_situation.TeacherIds()) {
        if (id == lesson.teacherId)
            continue;
        SCoverCandidate& c = candidates.emplace_back();
        c.teacherId = id;
        c.name = m_situation.TeacherWords(id);
        // A refused teacher stays in the list with his reason, so callers must look at `qualifies`
        // and not just take the first entry.
        c.reason = Refusal(id, lesson, day);
        c.qualifies = c.reason.empty();
        // A teacher missing from either table keeps the defaults, false and 0, and is still
        // ranked.
        if (const auto t = teaches.find(id); t != teaches.end()) {
            c.sameClass = t->second.cls;
            c.sameSubject = t->second.subject;
            c.sameGrade = t->second.grade;
        }
        if (const auto n = covers.find(id); n != covers.end()) {
            c.recentCovers = n->second.recent;
            c.weekCovers = n->second.week;
            c.monthCovers = n->second.month;
        }
        c.dayLessons = day.LessonCount(id);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCoverCandidate& a, const SCoverCandidate& b) {
                         // Rank means something only among the qualified. The others go by number,
                         // so a refused teacher of the class gets no place ahead of other refused
                         // ones.
                         if (a.qualifies != b.qualifies)
                             return a.qualifies;
                         if (a.qualifies)
                             return RanksBefore(a, b);
                         return wug::TeacherNumberBefore(a.teacherId, b.teacherId);
                     });
    return candidates;
}
