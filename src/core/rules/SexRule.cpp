/*
 * Turns the sex limits held by CPlacementRules into answers, clauses and messages. Allows and Week
 * pass the question on, and EncodeCell works from a mask such as Week returns.
 */
#include "rules/SexRule.h"

#include "constraints/Sex_Limit.h"
#include "foundation/TextRules.h"
#include "rules/ClauseSink.h"
#include "timetable/PlacementRules.h"

bool CSexRule::Allows(const CPlacementRules& rules, const std::string& teacherId, int day, int period,
                      int threshold)
{
    return rules.SexAllows(teacherId, day, period, threshold);
}

CSexRule::Mask CSexRule::Week(const CPlacementRules& rules, const std::string& teacherId, int threshold)
{
    return rules.SexWeek(teacherId, threshold);
}

void CSexRule::EncodeCell(IClauseSink& sink, int start, int slot, Mask allowed,
                          const std::function<int()>& periodSwitch)
{
    // Start implies the switch: the lesson can start here only if the switch is true.
    // `periodSwitch` is called for forbidden slots only, so an allowed cell asks for no switch.
    if (Forbids(allowed, slot))
        sink.Clause({-start, periodSwitch()});
}

SRuleSwitch CSexRule::SwitchOf(const std::string& sex)
{
    // Whatever differs from kMale, an empty text included, gets the women's switch.
    return {sex == CSex_Limit::kMale ? SRuleSwitch::EKind::MenPeriods : SRuleSwitch::EKind::WomenPeriods, -1};
}

const char* CSexRule::SexOf(SRuleSwitch::EKind kind)
{
    // Kinds other than MenPeriods read as female, so check IsSwitch first.
    return kind == SRuleSwitch::EKind::MenPeriods ? CSex_Limit::kMale : CSex_Limit::kFemale;
}

std::string CSexRule::Name(SRuleSwitch::EKind kind)
{
    return wug::Format("%s教师的%s", SexOf(kind), Words());
}

std::string CSexRule::Change(SRuleSwitch::EKind kind, const std::string& periods)
{
    return !periods.empty() ? wug::Format("在%s中允许%s教师在%s上课", Words(), SexOf(kind), periods.c_str())
                            : wug::Format("在%s中放开%s教师禁止上课的节次", Words(), SexOf(kind));
}

const char* CSexRule::FileName()
{
    return CSex_Limit::kFileName;
}
