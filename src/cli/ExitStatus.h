#pragma once

// What the exit status of a run or a deep check tells a script apart: a
// proof that no timetable exists is not a run that ran out of time.
enum class EExitStatus {
    Done = 0,      // a complete timetable, or one is known to exist
    Failed = 1,    // refused, proved impossible, or problems found
    Unread = 2,    // a file could not be read, or the command line is wrong
    Undecided = 3, // stopped or out of time before it was decided
};

inline int ExitCode(EExitStatus status)
{
    return static_cast<int>(status);
}
