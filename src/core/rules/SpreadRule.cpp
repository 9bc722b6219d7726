#include "rules/SpreadRule.h"

#include "rules/ClauseSink.h"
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

std::string CSpreadRule::MoveRefusal(const std::string& dayName, int lessons, const std::string& subject)
{
    static const char* const kCounts[] = {"", "一", "两", "三", "四", "五", "六", "七"};
    const std::string count = lessons >= 1 && lessons <= 7 ? kCounts[lessons] : std::to_string(lessons);
    return "这样" + dayName + "就有" + count + "节" + subject + " (" + Name() + ")";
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

namespace {

constexpr int kMostWeekly = CSpreadRule::kDays * wug::kPeriodCount;

std::vector<CSpreadRule::SPattern> ListSpreadPatterns(int weekly, bool hasDouble)
{
    constexpr int kDays = CSpreadRule::kDays;
    constexpr int kPeriods = wug::kPeriodCount;
    std::vector<CSpreadRule::SPattern> patterns;
    int counts[kDays] = {};
    auto visit = [&](auto& self, int day, int left) -> void {
        if (day == kDays - 1) {
            if (left > kPeriods)
                return;
            counts[day] = left;
            for (int doubleDay = hasDouble ? 0 : -1; doubleDay < (hasDouble ? kDays : 0); ++doubleDay) {
                if (doubleDay >= 0 && counts[doubleDay] < 2)
                    continue;
                if (CSpreadRule::Meets(counts, doubleDay))
                    patterns.push_back({std::vector<int>(counts, counts + kDays), doubleDay});
            }
            return;
        }
        for (int n = 0; n <= std::min(left, kPeriods); ++n) {
            counts[day] = n;
            self(self, day + 1, left - n);
        }
    };
    visit(visit, 0, weekly);
    return patterns;
}

} // namespace

const std::vector<CSpreadRule::SPattern>& CSpreadRule::Patterns(int weekly, bool hasDouble)
{
    static const std::vector<std::vector<SPattern>> table = [] {
        std::vector<std::vector<SPattern>> lists;
        for (const bool withDouble : {false, true})
            for (int count = 0; count <= kMostWeekly; ++count)
                lists.push_back(ListSpreadPatterns(count, withDouble));
        return lists;
    }();
    static const std::vector<SPattern> none;
    if (weekly < 0 || weekly > kMostWeekly)
        return none;
    return table[static_cast<std::size_t>((hasDouble ? kMostWeekly + 1 : 0) + weekly)];
}

void CSpreadRule::Encode(IClauseSink& sink, const SWeek& week)
{
    using PatternList = std::vector<SPattern>;
    const PatternList& patterns = Patterns(week.weekly, week.hasDouble);
    // With switches the week's count may be let go: then the patterns of a
    // lesson fewer hold, or none where so few lessons need no spread.
    const int relax = week.weekly - (week.hasDouble ? 2 : 0) > 0 ? week.relax() : 0;
    const bool fewerSpread = relax != 0 && CPlacementRules::IsSpread(week.weekly - 1);
    const PatternList& fewerPatterns = Patterns(fewerSpread ? week.weekly - 1 : -1, week.hasDouble);
    // Single lessons are counted by the day; the one double lesson is seen
    // by its day alone, its two periods taken out of the pattern's count.
    // The counts need to tell apart only the counts some pattern asks for.
    auto singlesOn = [](const SPattern& pattern, int day) {
        return pattern.counts[static_cast<std::size_t>(day)] - (day == pattern.doubleDay ? 2 : 0);
    };
    int mostADay = 0;
    for (const PatternList* list : {&patterns, &fewerPatterns})
        for (const auto& pattern : *list)
            for (int day = 0; day < kDays; ++day)
                mostADay = std::max(mostADay, singlesOn(pattern, day));
    std::vector<int> dayCount[kDays];
    for (int day = 0; day < kDays; ++day)
        dayCount[day] = sink.CountExactly(week.singles[day], mostADay + 1);
    // Without a double lesson the patterns are every week of `least` or
    // one more a day: said as such, with the days of one more counted.
    // A lesson fewer, where the week's count is let go, is then one fuller
    // day fewer, but where the count is a multiple of the days.
    const int least = week.weekly / kDays;
    const bool fewerAlike = fewerSpread && week.weekly % kDays != 0;
    if ((relax == 0 || fewerAlike) && !week.hasDouble && mostADay <= least + 1) {
        std::vector<int> fuller;
        for (const auto& out : dayCount) {
            const auto size = static_cast<int>(out.size());
            if (size < least) {
                sink.Require({}); // a day without room: no timetable
                return;
            }
            if (least >= 1)
                sink.Require({out[static_cast<std::size_t>(least - 1)]});
            if (size > least + 1)
                sink.Clause({-out[static_cast<std::size_t>(least + 1)]});
            if (size > least)
                fuller.push_back(out[static_cast<std::size_t>(least)]);
        }
        sink.Exactly(fuller, week.weekly - least * kDays, relax);
        return;
    }
    std::vector<int> choices;
    // One of the patterns; those of a lesson fewer only when the week's
    // count is let go.
    auto choose = [&](const PatternList& list, int relaxedBy) {
        for (const auto& pattern : list) {
            const int choice = sink.NewVar();
            choices.push_back(choice);
            if (relaxedBy != 0)
                sink.Clause({-choice, relaxedBy});
            for (int day = 0; day < kDays; ++day) {
                const auto& out = dayCount[day];
                const int k = singlesOn(pattern, day);
                if (k > static_cast<int>(out.size())) {
                    sink.Clause({-choice});
                    break;
                }
                if (k >= 1)
                    sink.Clause({-choice, out[static_cast<std::size_t>(k - 1)]});
                if (k < static_cast<int>(out.size()))
                    sink.Clause({-choice, -out[static_cast<std::size_t>(k)]});
            }
            // The double lesson is on its day (and, there being one, on no other).
            if (pattern.doubleDay >= 0) {
                std::vector<int> clause {-choice};
                const auto& starts = week.doubleStarts[pattern.doubleDay];
                clause.insert(clause.end(), starts.begin(), starts.end());
                sink.Clause(clause);
            }
        }
    };
    choose(patterns, 0);
    if (fewerSpread) {
        choose(fewerPatterns, relax);
    } else if (relax != 0) {
        const int unspread = sink.NewVar();
        sink.Clause({-unspread, relax});
        choices.push_back(unspread);
    }
    sink.Require(choices);
}
