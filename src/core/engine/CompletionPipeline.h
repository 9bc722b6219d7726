#pragma once

#include "engine/RelaxationSearch.h"
#include "engine/RunSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRunStop;
class IClock;
class CSchoolModel;

// What the pipeline found.
struct SCompletionOutcome {
    enum class EVerdict {
        Repaired,    // the repair placed every lesson
        Found,       // the complete search found a timetable
        NoTimetable, // the complete search proved there is none; `why` holds the reason
        Undecided,   // stopped, out of time, or the repair left it short and no search was made
    };
    EVerdict verdict = EVerdict::Undecided;
    // The timetable found, else the repair's fullest: the first slot of
    // every unit (-1 when unplaced) and its teacher.
    std::vector<int> placement;
    std::vector<int> teachers;
    std::int64_t steps = 0;       // the repair's
    int repairCells = 0;          // the most lessons (cells) the repair placed
    bool stalled = false;         // the repair got no further and stopped
    std::vector<int> unplaceable; // the units the repair found no period for
    bool stopped = false;         // the run flag was cleared
    bool timedOut = false;        // the time limit ran out
    SRelaxationResult why;        // with NoTimetable: the smallest change found
};

// The repair, the complete search where the repair gets nowhere, and the
// search for the reason where the complete search proves that no
// timetable exists: the road of the generation run's completion stage and
// of the deep check. Every search asks the same keep-going test, the
// stage's CRunStop: the stop flag, the time limit, and a progress line
// about every second.
class CCompletionPipeline {
public:
    // When the repair hands the school to the complete search.
    enum class EHandOver {
        // When it stalls with every lesson placeable somewhere: a lesson
        // without any period is named, not proved.
        WhenStalled,
        // Whenever it ends short within the time.
        WhenShort,
    };
    // What the caller says along the way; an empty one says nothing.
    struct SWords {
        // Every line said: the progress lines.
        std::function<void(const std::string&)> say;
        // The repair's progress line, with the lessons (cells) placed now
        // and at most, and the seconds used.
        std::function<std::string(int cells, int best, double seconds)> repairProgress;
        // Before the complete search, with the repair's fullest timetable.
        std::function<void(const SCompletionOutcome&)> handingOver;
        // After the complete search proved there is no timetable, before
        // the reason is looked for.
        std::function<void()> proven;
    };

    // The repair's random numbers are seeded by `clock`.
    CCompletionPipeline(const CSchoolModel& model, const SRunOptions& options, IClock& clock, CRunStop& stop);

    SCompletionOutcome Run(EHandOver handOver, const SWords& words);

private:
    // The progress line of a search at `stage` from now on (with the
    // verbose option the size of its formula, by `figures`).
    void SayProgress(const std::string& stage, const std::string& missing, std::function<std::string()> figures,
                     const SWords& words);
    // What ended the searches, noted in `outcome`.
    SCompletionOutcome& Noted(SCompletionOutcome& outcome) const;

    const CSchoolModel& m_model;
    const SRunOptions& m_options;
    IClock& m_clock;
    CRunStop& m_stop;
};
