#pragma once

#include "foundation/Vocabulary.h"

#include <string>
#include <vector>

// The words the checks before a run use in their reasons.
namespace wug::check {

// "星期一第五节、星期三第五节", or the number of periods when there are many.
std::string PeriodList(WeekMask periods);
// "甲", "甲和乙", "甲、乙和丙".
std::string JoinNames(const std::vector<std::string>& names);
// "她" for a woman teacher (the sex on record, 女), "他" for any other.
std::string Pronoun(const std::string& sex);

} // namespace wug::check
