#pragma once

#include <string>
#include <vector>

class CCourse;
class CDataFingerprint;
class CTecher_Course;
struct SRunResult;
struct SRunContext;

// The one way the timetable of a run or of the manual adjustment reaches
// COURSE.txt: audited first against the tables of the course and the
// teaching assignments (AuditRules). A timetable that breaks a rule is not
// written; one that only lacks lessons is. Then CCourse::Save, whose
// failures are reported through the course's dialog.
class CTimetableSave {
public:
    enum class EOutcome {
        Saved,
        Broken, // breaks a rule: nothing written, `faults` tells what
        Failed  // could not be written or audited (reported)
    };

    // `byHand`: a double lesson split by the adjustment does not stop it.
    static EOutcome Save(CCourse& course, const CTecher_Course& assignments, bool backupOld,
                         std::vector<std::string>& faults, bool byHand = false);
    // The same against the teaching assignments as JSRKWH.txt holds them
    // now, for the adjustment, which keeps none; when they cannot be read
    // whole nothing is written. A double lesson split by hand is written.
    static EOutcome Save(CCourse& course, bool backupOld, std::vector<std::string>& faults);

    // The end of a run that was told to save: nothing when its data files
    // changed under it (said through the dialog), else Save with a
    // numbered copy of the old file, every fault it would break logged.
    // `result` tells what became of it. A failed write is logged, or, for
    // a run whose failures are told in a box, reported.
    enum class EFailure { Logged, Reported };
    static void SaveAfterRun(const SRunContext& context, const CDataFingerprint& fingerprint,
                             CCourse& course, const CTecher_Course& assignments, EFailure failure,
                             SRunResult& result);

    // "课程表有N处不符合排课规则, 未存盘"
    static std::string Refusal(std::size_t faults);
    // The same for a message box, with the first faults named.
    static std::string RefusalReport(const std::vector<std::string>& faults);
};
