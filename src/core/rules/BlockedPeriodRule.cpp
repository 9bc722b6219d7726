#include "rules/BlockedPeriodRule.h"

#include "constraints/Teacher_Time_Limit.h"
#include "foundation/TextRules.h"
#include "rules/ClauseSink.h"
#include "timetable/PlacementRules.h"

bool CBlockedPeriodRule::Allows(const CPlacementRules& rules, const std::string& teacherId, int day,
                                int period, int threshold)
{
    return !rules.IsBlocked(teacherId, day, period, threshold);
}

CBlockedPeriodRule::Mask CBlockedPeriodRule::Blocked(const CPlacementRules& rules, const std::string& teacherId,
                                                     int threshold)
{
    return rules.BlockedWeek(teacherId, threshold);
}

void CBlockedPeriodRule::EncodeCell(IClauseSink& sink, int start, int slot, Mask blocked,
                                    const std::function<int()>& periodSwitch)
{
    if (Forbids(blocked, slot))
        sink.Clause({-start, periodSwitch()});
}

std::string CBlockedPeriodRule::Name(const std::string& teacherName)
{
    return teacherName + "的" + Words();
}

std::string CBlockedPeriodRule::Change(const std::string& teacherName, const std::string& periods)
{
    return !periods.empty() ? wug::Format("在%s中允许%s在%s上课", Words(), teacherName.c_str(), periods.c_str())
                            : wug::Format("在%s中取消%s禁止上课的节次", Words(), teacherName.c_str());
}

const char* CBlockedPeriodRule::FileName()
{
    return CTeacher_Time_Limit::kFileName;
}
