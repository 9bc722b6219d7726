#include "engine/TimetableSave.h"

#include "engine/TimetableAudit.h"
#include "foundation/ReadingWatch.h"
#include "foundation/SystemClock.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"

CTimetableSave::EOutcome CTimetableSave::Save(CCourse& course, const CTecher_Course& assignments,
                                              bool backupOld, std::vector<std::string>& faults)
{
    faults = AuditRules(course, assignments);
    if (!faults.empty())
        return EOutcome::Broken;
    return course.Save(backupOld) ? EOutcome::Saved : EOutcome::Failed;
}

CTimetableSave::EOutcome CTimetableSave::Save(CCourse& course, bool backupOld,
                                              std::vector<std::string>& faults)
{
    faults.clear();
    CReadingWatch watch(course.Dialog());
    CSystemClock clock;
    const CTecher_Course assignments(watch, clock);
    if (!assignments.IsValid() || !watch.Problems().empty())
        return EOutcome::Failed;
    return Save(course, assignments, backupOld, faults);
}

std::string CTimetableSave::Refusal(std::size_t faults)
{
    return "课程表有" + std::to_string(faults) + "处不符合排课规则, 未存盘";
}

std::string CTimetableSave::RefusalReport(const std::vector<std::string>& faults)
{
    constexpr std::size_t kNamedAtMost = 10;
    std::string text = Refusal(faults.size());
    for (std::size_t i = 0; i < faults.size() && i < kNamedAtMost; ++i)
        text += "\r\n" + faults[i];
    if (faults.size() > kNamedAtMost)
        text += "\r\n……";
    return text;
}
