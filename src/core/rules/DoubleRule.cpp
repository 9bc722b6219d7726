/*
 * Decides which neighbouring periods of a class form a double lesson, and turns that into grid
 * tests, solver clauses and fault texts. The constructors fold the permitted start periods into
 * one bit mask, which CanStartAt reads for the placement tests, the neighbour search and the day's
 * clauses alike, so they agree on what a pair is. The exact flag splits the behaviour: without it
 * the placement tests let everything through, EncodeDay writes nothing, and the grid scan looks
 * for the built-in subject alone. Grids are only read here, and callers pass in the wanted count,
 * usually got from Wanted.
 */
#include "rules/DoubleRule.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/PlacementRules.h"

#include <set>

// Keeps a pointer to the rules, not a copy, so they must outlive this object wherever Wanted is
// called. The mask and the exact flag are taken once, here: a later change in the rules does not
// reach them.
CDoubleRule::CDoubleRule(const CPlacementRules& rules)
    : m_rules(&rules)
    , m_exact(rules.DoublesFromTable())
{
    // The last period is left out because a double lesson needs the period after it.
    for (int p = 1; p < wug::kPeriodCount; ++p)
        if (rules.CanStartDoubleAt(p))
            m_starts |= 1u << p;
}

// Uses the static start test, so IsBreak is false for every period of such an object; with no
// rules held, Wanted answers 0 and the count is not exact.
CDoubleRule::CDoubleRule()
{
    for (int p = 1; p < wug::kPeriodCount; ++p)
        if (CPlacementRules::CanStartDouble(p))
            m_starts |= 1u << p;
}

int CDoubleRule::Wanted(const std::string& subject, int grade, bool liberalArts, int weekly) const
{
    return m_rules ? m_rules->DoubleLessons(subject, grade, liberalArts, weekly) : 0;
}

// The range test comes before the shift, so callers may pass 0 or the last period and simply get
// false. With bits 1 and 3 set (mask 10), periods 1 and 3 answer true and 2 answers false.
bool CDoubleRule::CanStartAt(int period) const
{
    return period >= 1 && period < wug::kPeriodCount && (m_starts & (1u << period)) != 0;
}

unsigned CDoubleRule::StartPeriods() const
{
    return m_starts;
}

// Two free cells have equal, empty teachers, so the test for an empty one keeps them from passing
// as a pair.
bool CDoubleRule::SameLesson(const CCourse_Element& grid, int day, int p, int q)
{
    const SCourseCell& a = grid.Cell(day, p);
    const SCourseCell& b = grid.Cell(day, q);
    return !a.TeacherId.empty() && a.Subject == b.Subject && a.TeacherId == b.TeacherId;
}

// CanStartAt must be asked first: it bounds the period, so that period + 1 is still a cell of the
// day.
bool CDoubleRule::IsDoubleAt(const CCourse_Element& grid, int day, int period) const
{
    return CanStartAt(period) && SameLesson(grid, day, period, period + 1);
}

// Scans the day from its first period and takes pairs greedily. With an exact count and every
// start allowed, a run over periods 1 to 3 gives {1}, and a run over 1 to 4 gives {1, 3}. Audit
// relies on this to tell separate pairs from overlapping ones.
std::vector<int> CDoubleRule::StartsOn(const CCourse_Element& grid, int day) const
{
    std::vector<int> starts;
    if (!m_exact) {
        // The built-in double: the first pair of 语文 lessons of the day.
        for (int p = 1; p < wug::kPeriodCount; ++p)
            if (IsDoubleAt(grid, day, p) && grid.Cell(day, p).Subject == CPlacementRules::kDoubleLessonSubject) {
                starts.push_back(p);
                break;
            }
        return starts;
    }
    for (int p = 1; p < wug::kPeriodCount; ++p)
        if (IsDoubleAt(grid, day, p)) {
            starts.push_back(p);
            ++p; // its second period starts none
        }
    return starts;
}

// Adds up what StartsOn finds, so with an exact count two separate pairs on one day count as two,
// while the built-in double gives one a day at the most.
int CDoubleRule::CountIn(const CCourse_Element& grid, const std::string& subject) const
{
    int count = 0;
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (const int p : StartsOn(grid, day))
            if (grid.Cell(day, p).Subject == subject)
                ++count;
    return count;
}

bool CDoubleRule::InDouble(const CCourse_Element& grid, int day, int period, int wanted) const
{
    // The built-in double goes by subject alone here: neither the teacher nor the permitted start
    // periods are looked at, unlike in IsDoubleAt.
    if (!m_exact) {
        constexpr const char* chinese = CPlacementRules::kDoubleLessonSubject;
        if (grid.Cell(day, period).Subject != chinese)
            return false;
        return (period > 1 && grid.Cell(day, period - 1).Subject == chinese)
            || (period < wug::kPeriodCount && grid.Cell(day, period + 1).Subject == chinese);
    }
    if (wanted <= 0)
        return false;
    // The cell may be the second half of a pair starting one period earlier or the first half of
    // one starting here, so both starts are tried.
    return (period > 1 && IsDoubleAt(grid, day, period - 1)) || (period < wug::kPeriodCount && IsDoubleAt(grid, day, period));
}

namespace {

bool Holds(const CCourse_Element& grid, int day, int period, const std::string& teacherId,
           const std::string& subject)
{
    const SCourseCell& cell = grid.Cell(day, period);
    return !teacherId.empty() && cell.TeacherId == teacherId && cell.Subject == subject;
}

} // namespace

bool CDoubleRule::AllowsSingle(const CCourse_Element& grid, const std::string& teacherId,
                               const std::string& subject, int day, int period, int wanted) const
{
    if (!m_exact || wanted <= 0 || !wug::IsSlot(day, period))
        return true;
    // The pair with the lesson before would start at period - 1, and the pair with the lesson
    // after at this period. Where a break bars that start, the two lessons may stand side by side.
    if (period > 1 && CanStartAt(period - 1) && Holds(grid, day, period - 1, teacherId, subject))
        return false;
    return !(period < wug::kPeriodCount && CanStartAt(period) && Holds(grid, day, period + 1, teacherId, subject));
}

// Does not look for the first half itself; the caller must have put it at period - 1.
bool CDoubleRule::AllowsSecond(const CCourse_Element& grid, const std::string& teacherId,
                               const std::string& subject, int day, int period, int wanted) const
{
    if (!m_exact || wanted <= 0 || !wug::IsSlot(day, period))
        return true;
    if (period < wug::kPeriodCount && CanStartAt(period) && Holds(grid, day, period + 1, teacherId, subject))
        return false;
    // The start at period - 1 is the pair being completed, so it is passed over. For a second half
    // going into period 4, a pair already starting at 2 (its second cell being the new first half)
    // or at 6 refuses it.
    for (const int p : StartsOn(grid, day))
        if (p != period - 1 && grid.Cell(day, p).Subject == subject)
            return false;
    return true;
}

int CDoubleRule::NeighbourSlot(int slot, bool later, int wanted) const
{
    if (!m_exact || wanted <= 0)
        return -1;
    // Slots count from 0 through the periods of each day in turn, so slot 0 is period 1 of the
    // first day. The period bounds below also keep slot + 1 and slot - 1 from crossing into
    // another day.
    const int period = slot % wug::kPeriodCount + 1;
    if (later)
        return period < wug::kPeriodCount && CanStartAt(period) ? slot + 1 : -1;
    return period > 1 && CanStartAt(period - 1) ? slot - 1 : -1;
}

// Compares the built-in start test with this rule's own mask: a period barred by both is no break,
// since letting a switch go would open nothing there.
bool CDoubleRule::IsBreak(int period) const
{
    return CPlacementRules::CanStartDouble(period) && !CanStartAt(period);
}

void CDoubleRule::EncodeDay(IClauseSink& sink,
                            const std::function<std::vector<int>(int period)>& cellsAt,
                            const std::function<int(int period)>& breakRelax) const
{
    if (!m_exact)
        return;
    // Each period's literals are asked for once and handed on as the window slides, so cellsAt is
    // called in period order.
    std::vector<int> next = cellsAt(1);
    for (int p = 1; p < wug::kPeriodCount; ++p) {
        const std::vector<int> here = std::move(next);
        next = cellsAt(p + 1);
        const int relax = IsBreak(p) && breakRelax ? breakRelax(p) : 0;
        // No pair can form across these two periods and no switch could open them, so lessons on
        // both sides are left free.
        if (!CanStartAt(p) && relax == 0)
            continue;
        for (const int a : here)
            for (const int b : next)
                if (a != b) { // one unit in both periods is the double lesson itself
                    // The switch is true when the break is let go. While it is kept this clause is
                    // already met, as no double lesson can span the break; once it is let go, two
                    // separate lessons are forbidden to stand there.
                    if (relax != 0)
                        sink.Clause({-a, -b, -relax});
                    else
                        sink.Clause({-a, -b});
                }
    }
}

std::string CDoubleRule::BreakRule(int period)
{
    return "连堂约束中" + wug::PeriodName(period) + "后的课间";
}

std::string CDoubleRule::BreakChange(int period)
{
    return wug::Format("在连堂约束中取消%s后的课间(连堂可以排在%s)", wug::PeriodName(period).c_str(),
                       wug::PeriodPairName(period, period + 1).c_str());
}

// Writes one clause for each pair of starts: three starts give three clauses, and fewer than two
// give none.
void CDoubleRule::EncodeOneADay(IClauseSink& sink, const std::vector<int>& starts)
{
    for (std::size_t i = 0; i < starts.size(); ++i)
        for (std::size_t j = i + 1; j < starts.size(); ++j)
            sink.Clause({-starts[i], -starts[j]});
}

std::string CDoubleRule::Audit(const CCourse_Element& grid, const std::string& name,
                               const std::string& subject, int wanted, bool complete,
                               bool& breaks) const
{
    breaks = false;
    if (!m_exact) {
        // Two 语文 lessons in a row, whoever gives them.
        if (wanted <= 0)
            return {};
        // Any one pair in the week is enough, and `breaks` stays false even when none is found.
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int p = 1; p < wug::kPeriodCount; ++p)
                if (CanStartAt(p) && grid.Cell(day, p).Subject == subject && grid.Cell(day, p + 1).Subject == subject)
                    return {};
        return name + ": 语文没有连堂课";
    }
    // A subject the table asks no double lesson of has no such rule.
    if (wanted <= 0)
        return {};
    int have = 0;
    int pairs = 0; // two periods in a row of one lesson, a run of three counting twice
    std::set<int> days;
    for (int day = 1; day <= wug::kDayCount; ++day) {
        for (const int p : StartsOn(grid, day))
            if (grid.Cell(day, p).Subject == subject) {
                ++have;
                days.insert(day);
            }
        for (int p = 1; p < wug::kPeriodCount; ++p)
            if (IsDoubleAt(grid, day, p) && grid.Cell(day, p).Subject == subject)
                ++pairs;
    }
    // More neighbouring pairs than separate double lessons means a run longer than two. Three in a
    // row with both starts allowed give 2 pairs but 1 double lesson, which is a fault whatever the
    // wanted count.
    if (pairs > have) {
        breaks = true;
        return wug::Format("%s: %s的单节课与连堂课相连, %s", name.c_str(), subject.c_str(), FaultWords());
    }
    if (have == wanted && static_cast<int>(days.size()) == have)
        return {};
    // Too few double lessons while lessons are still missing is reported without setting `breaks`,
    // provided those present stand on different days.
    if (have < wanted && !complete && static_cast<int>(days.size()) == have)
        return wug::Format("%s: %s每周应有%d次连堂, 课程表里有%d次", name.c_str(), subject.c_str(),
                           wanted, have);
    breaks = true;
    if (static_cast<int>(days.size()) < have)
        return wug::Format("%s: %s一天有两次连堂, %s", name.c_str(), subject.c_str(), FaultWords());
    return wug::Format("%s: %s每周应有%d次连堂, 课程表里有%d次, %s", name.c_str(), subject.c_str(),
                       wanted, have, FaultWords());
}

// Names only the subjects short of double lessons, not those with too many, and stays silent
// without an exact count or when the class has no timetable.
std::string CDoubleRule::SplitWords(const CCourse& course, int grade, int classNo)
{
    const CDoubleRule rule(course.Rules());
    const CCourse_Element* grid = nullptr;
    if (!rule.Exact() || !course.FindTimetable(grade, classNo, grid))
        return {};
    std::string subjects;
    for (int k = 0; k < course.LessonCounts().GetSubjectCount(); ++k) {
        std::string subject;
        if (!course.LessonCounts().GetSubjectName(k, subject) || subject.empty())
            continue;
        if (rule.CountIn(*grid, subject) < course.DoublesWanted(grade, classNo, subject))
            subjects += (subjects.empty() ? "" : "、") + subject;
    }
    return subjects.empty() ? std::string() : subjects + "的连堂课已拆开";
}

std::string CDoubleRule::MoveRefusal(const std::string& subject)
{
    return wug::Format("这样%s就有两节相连, 不是这个班要排的连堂课 (%s)", subject.c_str(), Name());
}
