#pragma once

// What the selectors of the main window are for (its frame mode).
enum class EFrameMode : int {
    None = 0,
    Generating = 1,
    ClassQuery = 2,
    TeacherQuery = 3,
    Adjusting = 4,
    Optimising = 33,
};

// Which selectors the view asks the window to show: the stop button of a
// run, the grade and class lists, the grade and teacher lists; everything
// hidden at the end of a run.
enum class ESelectors : int {
    Run = 1,
    ClassQuery = 2,
    TeacherQuery = 3,
    Adjust = 4,
    RunEnded = 91,
};
