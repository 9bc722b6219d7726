#include "rules/SpreadRule.h"

#include "timetable/PlacementRules.h"

#include <algorithm>

namespace {

// Whether every day but `day` holds at least `rest` lessons.
bool OtherDaysHold(const int counts[CSpreadRule::kDays], int day, int rest)
{
    if (rest <= 0)
        return true;
    for (int d = 0; d < CSpreadRule::kDays; ++d)
        if (d != day && counts[d] < rest)
            return false;
    return true;
}

} // namespace

bool CSpreadRule::Binds(int weekly, int threshold)
{
    return CPlacementRules::IsSpread(weekly) && CPlacementRules::BuiltInRulesBind(threshold);
}

bool CSpreadRule::AllowsOneMore(const int counts[kDays], int day)
{
    // The new lesson taken out again leaves what the day holds now.
    return OtherDaysHold(counts, day, counts[day]);
}

bool CSpreadRule::Meets(const int counts[kDays], int doubleDay)
{
    // Every other day must hold at least what remains on a lesson's day
    // when the lesson is taken out.
    auto othersAtLeast = [&](int day, int rest) { return OtherDaysHold(counts, day, rest); };
    for (int d = 0; d < kDays; ++d) {
        const int singles = counts[d] - (d == doubleDay ? 2 : 0);
        if (d == doubleDay && !othersAtLeast(d, counts[d] - 2))
            return false;
        if (singles > 0 && !othersAtLeast(d, counts[d] - 1))
            return false;
    }
    return true;
}

namespace {

// The weeks whose days each hold one of three counts: 3 to the days.
constexpr int WeeksOfThree()
{
    int weeks = 1;
    for (int d = 0; d < CSpreadRule::kDays; ++d)
        weeks *= 3;
    return weeks;
}

// Calls `accept` with every week of `weekly` lessons that keeps each day
// within two of the least filled one (every week that meets the rule does),
// each day between low[d] and high[d]; true as soon as it accepts one.
template <class Accept>
bool AnyWeek(int weekly, const int low[CSpreadRule::kDays], const int high[CSpreadRule::kDays],
             Accept accept)
{
    constexpr int kDays = CSpreadRule::kDays;
    const int least = weekly / kDays;
    for (int base = std::max(0, least - 2); base <= least; ++base)
        for (int code = 0; code < WeeksOfThree(); ++code) {
            int f[kDays];
            int rest = code;
            int sum = 0;
            bool inside = true;
            for (int d = 0; d < kDays; ++d) {
                f[d] = base + rest % 3;
                rest /= 3;
                sum += f[d];
                inside = inside && f[d] >= low[d] && f[d] <= high[d];
            }
            if (inside && sum == weekly && accept(f))
                return true;
        }
    return false;
}

} // namespace

bool CSpreadRule::Fits(int weekly, bool hasDouble, const int most[kDays],
                       const bool doubleDays[kDays])
{
    const int none[kDays] = {};
    return AnyWeek(weekly, none, most, [&](const int f[kDays]) {
        if (!hasDouble)
            return Meets(f, -1);
        for (int d = 0; d < kDays; ++d)
            if (doubleDays[d] && f[d] >= 2 && Meets(f, d))
                return true;
        return false;
    });
}

bool CSpreadRule::Search(int weekly, bool hasDouble, const int counts[kDays], int doubleDay) const
{
    int placed = 0;
    for (int d = 0; d < kDays; ++d)
        placed += counts[d];
    if (placed > weekly)
        return false;
    int day[kDays];
    std::fill(day, day + kDays, wug::kPeriodCount);
    return AnyWeek(weekly, counts, day, [&](const int f[kDays]) {
        if (!hasDouble)
            return Meets(f, -1);
        if (doubleDay >= 0)
            return f[doubleDay] >= 2 && Meets(f, doubleDay);
        for (int d = 0; d < kDays; ++d)
            if (f[d] - counts[d] >= 2 && Meets(f, d))
                return true;
        return false;
    });
}

bool CSpreadRule::Completable(int weekly, bool hasDouble, const int counts[kDays], int doubleDay)
{
    std::uint32_t key = static_cast<std::uint32_t>(std::min(weekly, 63));
    key = key << 1 | (hasDouble ? 1U : 0U);
    key = key << 3 | static_cast<std::uint32_t>(doubleDay + 1);
    for (int d = 0; d < kDays; ++d)
        key = key << 3 | static_cast<std::uint32_t>(std::clamp(counts[d], 0, wug::kPeriodCount));
    const auto found = m_memo.find(key);
    if (found != m_memo.end())
        return found->second;
    const bool result = Search(weekly, hasDouble, counts, doubleDay);
    m_memo.emplace(key, result);
    return result;
}
