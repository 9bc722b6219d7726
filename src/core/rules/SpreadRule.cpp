#include "rules/SpreadRule.h"

#include "rules/ClauseSink.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <bit>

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

bool CSpreadRule::Meets(const int counts[kDays], DayMask doubleDays)
{
    // Every other day must hold at least what remains on a lesson's day
    // when the lesson is taken out.
    auto othersAtLeast = [&](int day, int rest) { return OtherDaysHold(counts, day, rest); };
    for (int d = 0; d < kDays; ++d) {
        const bool hasDouble = (doubleDays & DayBit(d)) != 0;
        const int singles = counts[d] - (hasDouble ? 2 : 0);
        if (hasDouble && !othersAtLeast(d, counts[d] - 2))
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

// Calls `accept` with every set of `doubles` days, in ascending order of
// their bits, that holds `within`; true as soon as it accepts one.
template <class Accept>
bool AnyDays(int doubles, CSpreadRule::DayMask within, Accept accept)
{
    constexpr CSpreadRule::DayMask kEvery = (1u << CSpreadRule::kDays) - 1;
    for (CSpreadRule::DayMask days = 0; days <= kEvery; ++days)
        if (std::popcount(days) == doubles && (days & ~within) == 0 && accept(days))
            return true;
    return false;
}

} // namespace

bool CSpreadRule::Fits(int weekly, int doubles, const int most[kDays],
                       const bool doubleDays[kDays])
{
    const int none[kDays] = {};
    DayMask allowed = 0;
    for (int d = 0; d < kDays; ++d)
        if (doubleDays[d])
            allowed |= DayBit(d);
    return AnyWeek(weekly, none, most, [&](const int f[kDays]) {
        DayMask room = 0;
        for (int d = 0; d < kDays; ++d)
            if (f[d] >= 2)
                room |= DayBit(d);
        return AnyDays(doubles, allowed & room, [&](DayMask days) { return Meets(f, days); });
    });
}

bool CSpreadRule::Search(int weekly, int doubles, const int counts[kDays], DayMask doubleDays) const
{
    int placed = 0;
    for (int d = 0; d < kDays; ++d)
        placed += counts[d];
    if (placed > weekly || std::popcount(doubleDays) > doubles)
        return false;
    int day[kDays];
    std::fill(day, day + kDays, wug::kPeriodCount);
    return AnyWeek(weekly, counts, day, [&](const int f[kDays]) {
        // The double lessons still to come on days with two more lessons.
        DayMask room = doubleDays;
        for (int d = 0; d < kDays; ++d)
            if (f[d] - counts[d] >= 2)
                room |= DayBit(d);
        return AnyDays(doubles, room, [&](DayMask days) {
            return (days & doubleDays) == doubleDays && Meets(f, days);
        });
    });
}

bool CSpreadRule::Completable(int weekly, int doubles, const int counts[kDays], DayMask doubleDays)
{
    std::uint32_t key = static_cast<std::uint32_t>(std::min(weekly, 63));
    key = key << 3 | static_cast<std::uint32_t>(std::clamp(doubles, 0, kDays));
    key = key << kDays | (doubleDays & ((1u << kDays) - 1));
    for (int d = 0; d < kDays; ++d)
        key = key << 3 | static_cast<std::uint32_t>(std::clamp(counts[d], 0, wug::kPeriodCount));
    const auto found = m_memo.find(key);
    if (found != m_memo.end())
        return found->second;
    const bool result = Search(weekly, doubles, counts, doubleDays);
    m_memo.emplace(key, result);
    return result;
}

namespace {

constexpr int kMostWeekly = CSpreadRule::kDays * wug::kPeriodCount;

std::vector<CSpreadRule::SPattern> ListSpreadPatterns(int weekly, int doubles)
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
            CSpreadRule::DayMask room = 0;
            for (int d = 0; d < kDays; ++d)
                if (counts[d] >= 2)
                    room |= CSpreadRule::DayBit(d);
            AnyDays(doubles, room, [&](CSpreadRule::DayMask days) {
                if (CSpreadRule::Meets(counts, days))
                    patterns.push_back({std::vector<int>(counts, counts + kDays), days});
                return false;
            });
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

const std::vector<CSpreadRule::SPattern>& CSpreadRule::Patterns(int weekly, int doubles)
{
    // Listed for every count and number of double lessons on first use.
    static const std::vector<std::vector<SPattern>> table = [] {
        std::vector<std::vector<SPattern>> lists;
        for (int withDoubles = 0; withDoubles <= kDays; ++withDoubles)
            for (int count = 0; count <= kMostWeekly; ++count)
                lists.push_back(ListSpreadPatterns(count, withDoubles));
        return lists;
    }();
    static const std::vector<SPattern> none;
    if (weekly < 0 || weekly > kMostWeekly || doubles < 0 || doubles > kDays)
        return none;
    return table[static_cast<std::size_t>(doubles * (kMostWeekly + 1) + weekly)];
}

void CSpreadRule::Encode(IClauseSink& sink, const SWeek& week)
{
    using PatternList = std::vector<SPattern>;
    const PatternList& patterns = Patterns(week.weekly, week.doubles);
    // With switches the week's count may be let go: then the patterns of a
    // lesson fewer hold, or none where so few lessons need no spread.
    const int relax = week.weekly - 2 * week.doubles > 0 ? week.relax() : 0;
    const bool fewerSpread = relax != 0 && CPlacementRules::IsSpread(week.weekly - 1);
    const PatternList& fewerPatterns = Patterns(fewerSpread ? week.weekly - 1 : -1, week.doubles);
    const int fewerDoubles = week.doubles > 0 && week.fewerDoubles ? week.fewerDoubles() : 0;
    const PatternList& splitPatterns = Patterns(fewerDoubles != 0 ? week.weekly : -1, week.doubles - 1);
    // Single lessons are counted by the day; a double lesson is seen by its
    // day alone, its two periods taken out of the pattern's count.
    // The counts need to tell apart only the counts some pattern asks for.
    auto singlesOn = [](const SPattern& pattern, int day) {
        return pattern.counts[static_cast<std::size_t>(day)] - ((pattern.doubleDays & DayBit(day)) ? 2 : 0);
    };
    int mostADay = 0;
    for (const PatternList* list : {&patterns, &fewerPatterns, &splitPatterns})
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
    if ((relax == 0 || fewerAlike) && week.doubles == 0 && mostADay <= least + 1) {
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
            // A double lesson on each of its days (and, there being as many
            // as the days, on no other).
            for (int day = 0; day < kDays; ++day)
                if (pattern.doubleDays & DayBit(day)) {
                    std::vector<int> clause {-choice};
                    const auto& starts = week.doubleStarts[day];
                    clause.insert(clause.end(), starts.begin(), starts.end());
                    sink.Clause(clause);
                }
        }
    };
    choose(patterns, 0);
    if (fewerDoubles != 0)
        choose(splitPatterns, fewerDoubles);
    if (fewerSpread) {
        choose(fewerPatterns, relax);
    } else if (relax != 0) {
        const int unspread = sink.NewVar();
        sink.Clause({-unspread, relax});
        choices.push_back(unspread);
    }
    sink.Require(choices);
}
