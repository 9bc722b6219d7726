/*
 * Keeps one teacher from holding both periods of the pair in one class on one day. Partner maps a
 * period to its opposite, and Allows and PartnerSlot build on it for a single lesson, while
 * EncodeDay states the same ban as clauses. Whether the rule binds is settled once, in the
 * constructor.
 */
#include "rules/PairRule.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/PlacementRules.h"

CPairRule::CPairRule(int threshold)
    : m_binds(CPlacementRules::BuiltInRulesBind(threshold))
{
}

int CPairRule::Partner(int period)
{
    constexpr int first = CPlacementRules::kPairFirst;
    constexpr int second = CPlacementRules::kPairSecond;
    return period == first ? second : (period == second ? first : 0);
}

bool CPairRule::Allows(const CCourse& course, const std::string& teacherId, int grade, int classNo,
                       int day, int period) const
{
    const int other = Partner(period);
    const CCourse_Element* element = nullptr;
    // FindTimetable fills `element`, so the cell may be read only after this test. A day outside
    // the week is allowed here, not refused.
    if (other == 0 || !m_binds || !course.FindTimetable(grade, classNo, element) || day < 1
        || day > wug::kDayCount)
        return true;
    return element->Cell(day, other).TeacherId != teacherId;
}

int CPairRule::PartnerSlot(int slot) const
{
    const int period = slot % wug::kPeriodCount + 1;
    const int other = Partner(period);
    if (other == 0 || !m_binds)
        return -1;
    // With the 4/5 pair and seven periods a day, slot 10 is period 4, so its partner is 10 + 5 - 4
    // = 11, on the same day.
    return slot + other - period;
}

void CPairRule::EncodeDay(IClauseSink& sink,
                          const std::function<std::vector<int>(int period)>& cellsAt) const
{
    if (!m_binds)
        return;
    const std::vector<int> first = cellsAt(CPlacementRules::kPairFirst);
    const std::vector<int> second = cellsAt(CPlacementRules::kPairSecond);
    // Equal literals are skipped because {-a, -a} would forbid that unit outright.
    for (const int a : first)
        for (const int b : second)
            if (a != b) // one unit in both periods would be a double lesson across them
                sink.Clause({-a, -b});
}

std::string CPairRule::Name()
{
    return wug::PeriodPairName(CPlacementRules::kPairFirst, CPlacementRules::kPairSecond);
}

std::string CPairRule::MoveRefusal(const std::string& teacher, int other)
{
    return wug::Format("%s已上这个班的%s, 同一位教师不能在一个班上%s", teacher.c_str(),
                       wug::PeriodName(other).c_str(), Name().c_str());
}

std::string CPairRule::FixedLessonRefusal(int line)
{
    return wug::Format("同一位教师不能在一个班上%s(第%d行)", Name().c_str(), line);
}
