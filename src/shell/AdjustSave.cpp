/*
 * Runs the guarded save of a course, reports its faults and calls the take-back if nothing was
 * saved.
 */
#include "AdjustSave.h"

#include "engine/TimetableSave.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"

#include <string>
#include <vector>

bool CAdjustSave::SaveOrTakeBack(CCourse& course, const Guard& guard, const std::function<void()>& takeBack)
{
    std::vector<std::string> faults;
    const auto save = [&course, &faults] {
        return CTimetableSave::Save(course, false, faults) == CTimetableSave::EOutcome::Saved;
    };
    const bool saved = guard ? guard(save) : save();
    // A guard may refuse without running the save; faults is then empty, but takeBack still runs.
    if (!faults.empty())
        course.Dialog().Report(CTimetableSave::RefusalReport(faults));
    if (!saved)
        takeBack();
    return saved;
}
