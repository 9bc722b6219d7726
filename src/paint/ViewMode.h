#pragma once

// What the view draws (its display mode), by the numbers the window and
// the run send it: the progress log (1), a query before its choice (20, 30),
// every class of the school (21) or of a grade (22), one class (23), every
// teacher of the school (31) or of a grade (32), one teacher (33), the
// adjustment page of one class (40), or the live log of a run (100).
enum class EViewMode : int {
    None = 0,
    Log = 1,
    ClassQuery = 20,
    AllClasses = 21,
    GradeClasses = 22,
    Class = 23,
    TeacherQuery = 30,
    AllTeachers = 31,
    GradeTeachers = 32,
    Teacher = 33,
    Adjust = 40,
    LiveLog = 100,
};

// The mode of a number sent to the view; None for a number that is none.
constexpr EViewMode ViewModeOf(int value)
{
    switch (value) {
    case 1: case 20: case 21: case 22: case 23: case 30: case 31: case 32: case 33: case 40:
    case 100:
        return static_cast<EViewMode>(value);
    default:
        return EViewMode::None;
    }
}
