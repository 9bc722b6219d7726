#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class IClock;
class IRunViewer;
class IUserDialog;

// What a generation or optimisation run is asked to do, besides the data
// files: the same whoever starts it.
struct SRunOptions {
    int pauseMs = 10; // the pause between the steps of a run
    // A generation run whose walk has rolled back this many times without
    // reaching a deeper state than before hands the deepest state to the
    // completion stage (0: never).
    std::int64_t stallRollbacks = 10;
    // The time the completion stage may take once the walk has stalled,
    // in seconds (0: no limit).
    int timeLimitSeconds = 120;
    // The progress lines of the complete search also give the size of its
    // formula (variables, clauses).
    bool verbose = false;
};

// What a run works with, given by whoever starts it: the live log, the
// dialog of its messages and questions, its clock, and the stop flag it
// reads before every step (1 while it may go on: the caller sets it
// before the run and clears it to stop the run). None has a default: the
// desktop hands its run flag in, wug-cli its own, a test its own.
struct SRunContext {
    SRunContext(IUserDialog& dialog, IClock& clock, const std::atomic<int>& running,
                IRunViewer* viewer = nullptr)
        : dialog(dialog)
        , clock(clock)
        , running(running)
        , viewer(viewer)
    {
    }

    IUserDialog& dialog;
    IClock& clock;
    const std::atomic<int>& running;
    IRunViewer* viewer; // none: lines are dropped with a report

    bool KeepsRunning() const { return running.load() != 0; }
};

// Why a run did not start.
enum class ERunRefusal {
    None,
    UnreadData,       // a data file could not be read whole
    NowhereToSave,    // COURSE.txt is something no timetable can be written to
    Blocking,         // the school check found problems to fix (CRunStart)
    DamagedTimetable, // the timetable to optimise was read damaged
    UnfitTimetable    // the timetable to optimise breaks a rule of the data as it is now
};

// What a run did, for the caller's summary.
struct SRunResult {
    bool complete = false;  // every lesson of every subject was placed
    bool stopped = false;   // the run flag was cleared
    bool timedOut = false;  // the time limit ran out before the run was decided
    // The complete search proved that no complete timetable exists; `proof`
    // holds what it found to change ("最小的改动: …"), the first line of its reason.
    bool proven = false;
    std::string proof;
    bool refused = false;   // the data cannot be timetabled, or the timetable to optimise was
                            // read damaged: nothing was placed or written
    ERunRefusal refusal = ERunRefusal::None; // why, when refused
    bool saved = false;     // COURSE.txt was written
    bool saveFailed = false; // the save was asked for and did not happen
    bool saveRefused = false; // the save was asked for; the timetable broke a rule and was not written
    bool nothingToSave = false; // the timetable held no lesson: nothing asked, nothing written
    bool timetableRead = false; // COURSE.txt was read at the start (optimisation)
    int depth = 0;          // stack entries at the end of the walk
    int bestDepth = 0;      // the deepest state reached
    std::int64_t placed = 0;    // committed lessons
    std::int64_t rollbacks = 0; // rollbacks
    std::int64_t exchanges = 0; // exchanges of the optimiser
    bool completionRan = false;       // the walk stalled and the completion stage ran
    std::int64_t completionCells = 0; // lessons the completion stage added
    double completionSeconds = 0;     // its time
};
