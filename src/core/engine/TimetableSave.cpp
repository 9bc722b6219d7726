#include "engine/TimetableSave.h"

#include "engine/DataFingerprint.h"
#include "engine/RunSettings.h"
#include "engine/TimetableAudit.h"
#include "foundation/LogLine.h"
#include "foundation/UserDialog.h"
#include "foundation/ReadingWatch.h"
#include "foundation/SystemClock.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"

CTimetableSave::EOutcome CTimetableSave::Save(CCourse& course, const CTecher_Course& assignments,
                                              bool backupOld, std::vector<std::string>& faults,
                                              bool byHand)
{
    faults = byHand ? AuditRulesByHand(course, assignments) : AuditRules(course, assignments);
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
    return Save(course, assignments, backupOld, faults, true);
}

void CTimetableSave::SaveAfterRun(const SRunContext& context, const CDataFingerprint& fingerprint,
                                  CCourse& course, const CTecher_Course& assignments,
                                  EFailure failure, SRunResult& result)
{
    const auto log = [&](const std::string& text) {
        wug::LogLine(context.viewer, context.dialog, text, wug::colour::kError);
    };
    if (!fingerprint.AllowsSave(context.dialog)) {
        result.saveFailed = true;
        return;
    }
    std::vector<std::string> faults;
    switch (Save(course, assignments, true, faults)) {
    case EOutcome::Saved:
        result.saved = true;
        return;
    case EOutcome::Broken:
        for (const std::string& fault : faults)
            log("不符合排课规则: " + fault);
        log(Refusal(faults.size()));
        result.saveRefused = true;
        break;
    case EOutcome::Failed:
        if (failure == EFailure::Logged)
            log("存盘失败");
        else
            context.dialog.Report("存盘失败");
        break;
    }
    result.saveFailed = true;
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
