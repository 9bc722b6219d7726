/*
 * Puts a subject's period questions to CPlacementRules, adds a clause for a cell the subject may
 * not use, and builds the texts that name the rule or the change that loosens it; it keeps no
 * state.
 */
#include "rules/SubjectPeriodRule.h"

#include "constraints/Course_Limit.h"
#include "foundation/TextRules.h"
#include "rules/ClauseSink.h"
#include "timetable/PlacementRules.h"

bool CSubjectPeriodRule::Allows(const CPlacementRules& rules, const std::string& subject, int day,
                                int period, int threshold)
{
    return rules.SubjectAllows(subject, day, period, threshold);
}

CSubjectPeriodRule::Mask CSubjectPeriodRule::Week(const CPlacementRules& rules, const std::string& subject,
                                                  int threshold)
{
    return rules.SubjectWeek(subject, threshold);
}

void CSubjectPeriodRule::EncodeCell(IClauseSink& sink, int start, int slot, Mask allowed,
                                    const std::function<int()>& periodSwitch)
{
    // An allowed slot adds no clause and never asks for the switch. With only slot 3 allowed (mask
    // 8), slot 4 gives "not start, or the switch".
    if (Forbids(allowed, slot))
        sink.Clause({-start, periodSwitch()});
}

std::string CSubjectPeriodRule::Name(const std::string& subject)
{
    return subject + "的" + Words();
}

std::string CSubjectPeriodRule::Change(const std::string& subject, const std::string& periods)
{
    return !periods.empty() ? wug::Format("在%s中允许%s排在%s", Words(), subject.c_str(), periods.c_str())
                            : wug::Format("在%s中放开%s可排的节次", Words(), subject.c_str());
}

const char* CSubjectPeriodRule::FileName()
{
    return CCourse_Limit::kFileName;
}
