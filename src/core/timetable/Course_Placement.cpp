// The placement rules of the timetable: where one lesson may go.
#include "timetable/Course.h"


#include "foundation/Clock.h"
#include "foundation/CrtRandom.h"
#include "foundation/TextRules.h"
#include "rules/AgeRule.h"
#include "rules/AtOnceRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/DoubleRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/OnceRule.h"
#include "rules/PairRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"
#include "rules/TeacherDayRule.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSlotCount = CPlacementRules::kSlots;
constexpr int kScanAfterMs = 120000;

bool Contains(const std::vector<int>& list, int key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

} // namespace

// Takes a key apart as day * 8 + period: 19 gives "2,3", day 2 and period 3.
std::string CCourse::SlotText(int key)
{
    return std::to_string(key / 8) + "," + std::to_string(key % 8);
}

std::vector<std::string> CCourse::GetSlotBlacklist() const
{
    std::vector<std::string> texts;
    for (int key : m_SlotBlacklist)
        texts.push_back(SlotText(key));
    return texts;
}

std::vector<std::string> CCourse::GetRejectedSlots() const
{
    std::vector<std::string> texts;
    for (int key : m_RejectedSlots)
        texts.push_back(SlotText(key));
    return texts;
}

void CCourse::BlacklistSlot(int day, int period)
{
    m_SlotBlacklist.push_back(SlotKey(day, period));
}

bool CCourse::IsSlotBlacklisted(int day, int period) const
{
    return Contains(m_SlotBlacklist, SlotKey(day, period));
}

// Kept apart from the blacklist, which ChooseSlot empties at every call. A slot in this list is
// merged into each blacklist built there, so it stays refused for as long as it is listed.
void CCourse::RejectSlot(int day, int period)
{
    m_RejectedSlots.push_back(SlotKey(day, period));
}

// Adds the slots closed to this teacher and class by going through the cells of all timetables,
// not just the class's own, since the teacher may be teaching elsewhere. It does not empty the
// list first; ChooseSlot does that before the call.
void CCourse::BuildSlotBlacklist(const std::string& teacherId, int grade, int classNo)
{
    const wug::CTextKey teacher(teacherId);
    // The periods his partners of 教师互斥 teach in are not his either.
    const std::vector<std::string>& partners = m_Rules.PartnersOf(teacherId, wug::kBindingLevel);
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Element>(i);
        const bool isClass = element->m_nGradeNo == grade && element->m_nClassNo == classNo;
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const std::string& cellTeacher = element->Cell(day, period).TeacherId;
                // The once rule is told whether the cell's teacher is the one being placed and
                // whether the cell belongs to the class being placed, so both kinds of clash are
                // judged in one walk.
                const bool busy = COnceRule::Takes(teacher.Matches(cellTeacher), cellTeacher, isClass)
                    || (!partners.empty() && CExclusiveTeachersRule::IsPartner(partners, cellTeacher));
                // Several classes can close the same slot; it is entered once, because ChooseSlot
                // compares the length of the list with the number of slots.
                if (busy && !IsSlotBlacklisted(day, period))
                    BlacklistSlot(day, period);
            }
    }
}

// Gives a number from 1 to n, where n must be above zero. The counter is added to the clock's
// seconds so that draws within the same second start from different seeds; it goes back to 0 on
// reaching 32000.
int CCourse::DrawValue(int n)
{
    ++m_nRandomCounter;
    if (m_nRandomCounter >= 32000)
        m_nRandomCounter = 0;
    const auto seed = static_cast<std::uint32_t>(m_clock.CalendarSeconds() + m_nRandomCounter);
    const int m = std::abs(CCrtRandom::FirstValue(seed)) % n;
    // A remainder of 0 stands for n: with n = 5, a value of 10 gives 5 and a value of 12 gives 2.
    return m == 0 ? n : m;
}

// Looks for a slot by random draws, and after kScanAfterMs by an ordered scan. day and period are
// written only when it returns true. The slot is merely not blacklisted and, for a double, a
// permitted start; the other placement rules are left to CheckPlacement and CheckDoubleSecond.
bool CCourse::ChooseSlot(const std::string& teacherId, int grade, int classNo, int& day,
                         int& period, bool doubleLesson, const std::atomic<int>& running)
{
    CCourse_Element* element = nullptr;
    if (!FindTimetable(grade, classNo, element))
        TimetableFor(grade, classNo);
    ClearSlotBlacklist();
    BuildSlotBlacklist(teacherId, grade, classNo);
    for (int key : m_RejectedSlots)
        if (!Contains(m_SlotBlacklist, key))
            m_SlotBlacklist.push_back(key);

    // Shared by the draws and the scan, so both accept the same slots. A double needs its start
    // allowed and both periods open; the start is tested before p + 1 is looked at.
    auto acceptable = [&](int d, int p) {
        if (!doubleLesson)
            return !IsSlotBlacklisted(d, p);
        return m_Rules.CanStartDoubleAt(p) && !IsSlotBlacklisted(d, p)
            && !IsSlotBlacklisted(d, p + 1);
    };

    const std::int64_t start = m_clock.Milliseconds();
    for (;;) {
        if (static_cast<int>(m_SlotBlacklist.size()) >= kSlotCount)
            return false;
        // Draws that miss may go on for up to two minutes before the
        // ordered scan: a stop must not wait for them.
        if (running.load(std::memory_order_relaxed) == 0)
            return false;
        if (m_clock.Milliseconds() - start > kScanAfterMs) {
            // The scan tries every slot once, by day and then period, so coming out of it without
            // a hit proves that no slot is acceptable.
            for (int d = 1; d <= wug::kDayCount; ++d)
                for (int p = 1; p <= wug::kPeriodCount; ++p)
                    if (acceptable(d, p)) {
                        day = d;
                        period = p;
                        return true;
                    }
            return false;
        }
        const int d = DrawValue(wug::kDayCount);
        const int p = DrawValue(wug::kPeriodCount);
        if (doubleLesson && !m_Rules.CanStartDoubleAt(p)) {
            BlacklistSlot(d, p);
            continue;
        }
        // A draw refused here is not recorded; the loop simply draws again, and the time limit
        // above ends a long run of misses.
        if (acceptable(d, p)) {
            day = d;
            period = p;
            return true;
        }
    }
}

// True also for any subject other than kDoubleLessonSubject, as no double is asked of it here. Two
// neighbouring periods with the same subject count as a double if the first may start one; their
// teachers are not compared.
bool CCourse::HasDoubleLesson(int grade, int classNo, const std::string& subject) const
{
    if (subject != CPlacementRules::kDoubleLessonSubject)
        return true;
    const CCourse_Element* element = nullptr;
    if (!FindTimetable(grade, classNo, element))
        return false;
    // Stops one short of the last period, because each step also reads period + 1.
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period < wug::kPeriodCount; ++period)
            if (CPlacementRules::CanStartDouble(period) && element->Cell(day, period).Subject == subject
                && element->Cell(day, period + 1).Subject == subject)
                return true;
    return false;
}

int CCourse::DoublesWanted(int grade, int classNo, const std::string& subject) const
{
    const bool liberal = m_ClassNum.IsLiberalArtsClass(grade, classNo);
    int weekly = 0;
    // Without a known lesson count the rule is asked with 0 lessons a week, whatever the failed
    // lookup left in the variable.
    if (!m_CourseNum.GetLessonCount(subject, grade, liberal, weekly))
        weekly = 0;
    return CDoubleRule(m_Rules).Wanted(subject, grade, liberal, weekly);
}

// Works in two ways. Without exact double counts, one double of kDoubleLessonSubject is enough and
// other subjects need none. With them, the doubles already placed are counted against those
// wanted: 1 of 2 gives true, 2 of 2 gives false.
bool CCourse::NeedsDouble(int grade, int classNo, const std::string& subject) const
{
    const CDoubleRule rule(m_Rules);
    if (!rule.Exact())
        return !HasDoubleLesson(grade, classNo, subject);
    const CCourse_Element* element = nullptr;
    // A class without a timetable has no doubles yet, so it counts as 0.
    const int have = FindTimetable(grade, classNo, element) ? rule.CountIn(*element, subject) : 0;
    return have < DoublesWanted(grade, classNo, subject);
}

// For a single lesson or the first period of a double: the spread rule is applied, and the double
// rule judges the lesson as a single.
bool CCourse::CheckPlacement(int grade, int classNo, int day, int period,
                             const std::string& teacherId, const std::string& subject,
                             int threshold)
{
    return FirstRefusal(grade, classNo, day, period, teacherId, subject, threshold, true)
        == EPlacementRule::None;
}

// For the second period of a double. The spread rule is left out, since the lesson is meant to
// share its day with the first period, and AllowsSecond replaces AllowsSingle.
bool CCourse::CheckDoubleSecond(int grade, int classNo, int day, int period,
                                const std::string& teacherId, const std::string& subject,
                                int threshold)
{
    return FirstRefusal(grade, classNo, day, period, teacherId, subject, threshold, false)
        == EPlacementRule::None;
}

// Does not ask whether the teacher is free in the slot. MoveRefusal tests that before calling
// here, and ChooseSlot covers it through the blacklist. Changing the order of the tests changes
// the reason reported when several rules refuse, though not whether the lesson may go there.
EPlacementRule CCourse::FirstRefusal(int grade, int classNo, int day, int period,
                                     const std::string& teacherId, const std::string& subject,
                                     int threshold, bool spreadRule)
{
    // The rules in the order of the walk's tests: the first that refuses
    // decides, and the adjustment names it (CMoveJudge).
    const CPlacementRules& rules = m_Rules;
    if (!CSubjectPeriodRule::Allows(rules, subject, day, period, threshold))
        return EPlacementRule::SubjectPeriod;
    if (!CSexRule::Allows(rules, teacherId, day, period, threshold))
        return EPlacementRule::Sex;
    if (!CBlockedPeriodRule::Allows(rules, teacherId, day, period, threshold))
        return EPlacementRule::BlockedPeriod;
    if (!CAgeRule::Allows(rules, *this, teacherId, day, threshold))
        return EPlacementRule::Age;
    if (!CTeacherDayRule::Allows(rules, *this, teacherId, day, period, threshold))
        return EPlacementRule::TeacherDay;
    if (!CAtOnceRule::Allows(rules, *this, grade, day, period, subject, threshold))
        return EPlacementRule::AtOnce;
    if (spreadRule
        && !CheckOver5Rule(subject, grade, classNo, m_ClassNum.IsLiberalArtsClass(grade, classNo),
                           day, period, threshold))
        return EPlacementRule::Spread;
    if (!Check45Rule(teacherId, grade, classNo, day, period, threshold))
        return EPlacementRule::Pair;
    // With a double lesson table, no lesson of a subject the class has
    // double lessons of makes a double lesson it is not (spreadRule: a
    // single lesson, or the first period of a double).
    const CDoubleRule doubles(rules);
    const CCourse_Element* element = nullptr;
    // Without exact counts, below the binding level or with no timetable to look in, there is no
    // double to guard against, and the placement passes.
    if (!doubles.Exact() || !CPlacementRules::BuiltInRulesBind(threshold) || !FindTimetable(grade, classNo, element))
        return EPlacementRule::None;
    const int wanted = DoublesWanted(grade, classNo, subject);
    const bool allows = spreadRule ? doubles.AllowsSingle(*element, teacherId, subject, day, period, wanted)
                                   : doubles.AllowsSecond(*element, teacherId, subject, day, period, wanted);
    return allows ? EPlacementRule::None : EPlacementRule::DoubleLesson;
}

bool CCourse::Check45Rule(const std::string& teacherId, int grade, int classNo, int day,
                          int period, int threshold) const
{
    return CPairRule(threshold).Allows(*this, teacherId, grade, classNo, day, period);
}

// Passes when the rule has nothing to judge: no lesson count, a rule that does not bind, no
// timetable, or a day outside the week. The day test also protects the index day - 1 used below.
bool CCourse::CheckOver5Rule(const std::string& subject, int grade, int classNo, bool liberalArts,
                             int day, int /*period*/, int threshold) const
{
    int weekly = 0;
    const CCourse_Element* element = nullptr;
    if (!m_CourseNum.GetLessonCount(subject, grade, liberalArts, weekly)
        || !CSpreadRule::Binds(weekly, threshold) || !FindTimetable(grade, classNo, element)
        || day < 1 || day > wug::kDayCount)
        return true;
    int counts[CSpreadRule::kDays] = {};
    // Counts the subject's lessons on each day as the timetable stands, with day 1 in counts[0];
    // the rule then decides whether the asked day may take one more.
    for (int d = 1; d <= wug::kDayCount; ++d)
        for (int p = 1; p <= wug::kPeriodCount; ++p)
            if (element->Cell(d, p).Subject == subject)
                ++counts[d - 1];
    return CSpreadRule::AllowsOneMore(counts, day - 1);
}

bool CCourse::CheckMove(int grade, int classNo, int day, int period, const std::string& teacherId,
                        const std::string& subject, int threshold)
{
    return MoveRefusal(grade, classNo, day, period, teacherId, subject, threshold)
        == EPlacementRule::None;
}

// Adds to FirstRefusal what a lesson changing its place needs: its teacher, and his partners under
// the exclusive rule, must be free in the new slot. The lesson is judged as a single one.
EPlacementRule CCourse::MoveRefusal(int grade, int classNo, int day, int period,
                                    const std::string& teacherId, const std::string& subject,
                                    int threshold)
{
    // A free period may go anywhere. It has to pass before the rules below, which all judge a
    // teacher or a subject.
    if (teacherId.empty())
        return EPlacementRule::None;
    if (!COnceRule::TeacherFree(*this, teacherId, day, period))
        return EPlacementRule::TeacherBusy;
    if (!CExclusiveTeachersRule::Allows(m_Rules, *this, teacherId, day, period, threshold))
        return EPlacementRule::PartnerBusy;
    return FirstRefusal(grade, classNo, day, period, teacherId, subject, threshold, true);
}
