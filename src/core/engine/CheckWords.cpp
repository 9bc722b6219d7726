/*
 * Puts periods, names and pronouns into the Chinese wording of the checks' reasons, each function
 * working from its arguments alone.
 */
#include "engine/CheckWords.h"

#include "constraints/Sex_Limit.h"
#include "foundation/TextRules.h"

#include <bit>

namespace wug::check {

namespace {

// More periods than this are given by their number.
constexpr int kMostListed = 8;

} // namespace

std::string PeriodList(WeekMask periods)
{
    const int count = std::popcount(periods);
    // Exactly 8 periods are still listed by name; 9 become "9个节次". An empty mask gives an empty
    // text.
    if (count > kMostListed)
        return wug::Format("%d个节次", count);
    std::string text;
    for (int d = 1; d <= kDayCount; ++d)
        for (int p = 1; p <= kPeriodCount; ++p)
            if (periods & SlotBit(d, p))
                text += (text.empty() ? "" : "、") + DayName(d) + PeriodName(p);
    return text;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    // The last separator is "和", the earlier ones "、"; a single name gets none.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : (i + 1 == names.size() ? "和" : "、")) + names[i];
    return text;
}

std::string Pronoun(const std::string& sex)
{
    return sex == CSex_Limit::kFemale ? "她" : "他";
}

} // namespace wug::check
