#pragma once

#include "engine/RunSettings.h"

#include <cstdint>
#include <string>

class CCourse;
class CTecher_Course;

// What the completion stage did.
struct SCompletionResult {
    bool complete = false; // every lesson placed and the audit found nothing
    bool stopped = false;  // the run flag was cleared
    bool timedOut = false; // the time limit ran out
    bool proven = false;   // the complete search proved there is no complete timetable
    std::string proof;     // then the first line of its reason ("最小的改动: …")
    int cellsBefore = 0;   // lessons (cells) placed when it started
    int cells = 0;         // lessons placed in the grid it left
    int totalCells = 0;    // lessons the school needs
    std::int64_t steps = 0;
    double seconds = 0;
};

// The second stage of a generation run: takes the timetable in `course`
// (the deepest state the walk reached) and completes it by conflict-directed
// repair under the same placement rules, within the run's time limit and
// until the run flag is cleared; where the repair gets stuck, a complete
// search decides, and when it proves that no timetable exists, the smallest
// change of the clerk's settings that gives one is looked for in the time
// left. Logs one line when it starts, a progress line about every second,
// one closing line, and after a proof the change. The fullest timetable it
// found is left in `course`; a complete one is audited cell by cell first,
// and a fault found there is logged in red and leaves the result incomplete.
SCompletionResult CompleteTimetable(CCourse& course, const CTecher_Course& assignments,
                                    const SRunOptions& options, const SRunContext& context,
                                    const std::string& why);
