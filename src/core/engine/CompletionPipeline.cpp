/*
 * Runs up to three searches over one school model, going on to the next only when the verdict
 * before it calls for that, and gathers what they find into one outcome. The repair's fullest
 * placement serves as the complete search's hint; after a proof, that placement and the proof's
 * classes feed the search for the smallest change. The searches share the stop object, whose
 * progress callback refers to locals of Run, so each return goes through Noted, which clears it
 * first.
 */
#include "engine/CompletionPipeline.h"

#include "engine/CompleteSearch.h"
#include "engine/RepairSearch.h"
#include "engine/RunStop.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "foundation/Clock.h"

CCompletionPipeline::CCompletionPipeline(const CSchoolModel& model, const SRunOptions& options, IClock& clock,
                                         CRunStop& stop)
    : m_model(model)
    , m_options(options)
    , m_clock(clock)
    , m_stop(stop)
{
}

// Returns the reference it was given, so a return of Noted(outcome) copies the outcome while Run's
// locals are still alive.
SCompletionOutcome& CCompletionPipeline::Noted(SCompletionOutcome& outcome) const
{
    m_stop.OnProgress(nullptr); // the line names what was being searched
    outcome.stopped = m_stop.Stopped();
    outcome.timedOut = m_stop.TimedOut();
    return outcome;
}

void CCompletionPipeline::SayProgress(const std::string& stage, const std::string& missing,
                                      std::function<std::string()> figures, const SWords& words)
{
    // The stage, the missing lessons and the figures are held by value because the arguments end
    // with this call; words is held by reference and must outlive the search.
    m_stop.OnProgress([this, stage, missing, figures = std::move(figures), &words] {
        std::string line = wug::search::Progress(stage, m_stop.ElapsedSeconds(), m_options.timeLimitSeconds, missing);
        if (m_options.verbose)
            line += figures();
        if (words.say)
            words.say(line);
    });
}

SCompletionOutcome CCompletionPipeline::Run(EHandOver handOver, const SWords& words)
{
    SCompletionOutcome outcome;
    CRepairSearch repair(m_model, static_cast<std::uint64_t>(m_clock.CalendarSeconds()));
    int cellsNow = 0;
    m_stop.OnProgress([&] {
        if (words.say && words.repairProgress)
            words.say(words.repairProgress(cellsNow, repair.BestCells(), m_stop.ElapsedSeconds()));
    });
    // The inner test ends the repair once it stalls, and outcome.stalled keeps that apart from a
    // stop or a time-out, which the hand-over below depends on.
    const bool repaired = repair.Run(m_model.InitialPlacement(), [&](int cells) {
        cellsNow = cells;
        return m_stop.KeepGoing([&] {
            outcome.stalled = repair.Stalled();
            return !outcome.stalled;
        });
    });
    outcome.steps = repair.Steps();
    outcome.repairCells = repair.BestCells();
    outcome.placement = repair.Best();
    for (const auto& unit : m_model.Units())
        outcome.teachers.push_back(unit.teacher);
    outcome.unplaceable = repair.Unplaceable();
    if (repaired) {
        outcome.verdict = SCompletionOutcome::EVerdict::Repaired;
        return Noted(outcome);
    }
    // Under WhenStalled, a repair that ended without stalling, or that names a unit without a
    // period, returns Undecided with its fullest placement.
    const bool handedOver = handOver == EHandOver::WhenStalled
        ? outcome.stalled && outcome.unplaceable.empty()
        : m_stop.MayGoOn();
    if (!handedOver)
        return Noted(outcome);
    if (words.handingOver)
        words.handingOver(outcome);

    CExactSearch::EVerdict verdict = CExactSearch::EVerdict::Stopped;
    std::vector<int> proofClasses;
    {
        // Its formula goes before the one of the reason is written.
        CCompleteSearch exact(m_model);
        SayProgress("完整搜索", wug::search::StillMissing(m_model, outcome.placement),
                    [&] { return wug::search::Figures(exact.Variables(), exact.Clauses()); }, words);
        verdict = exact.Run(outcome.placement, m_stop.Test());
        // The figures callback holds exact by reference, so it has to go before the block destroys
        // exact.
        m_stop.OnProgress(nullptr); // it names the search, which ends here
        if (verdict == CExactSearch::EVerdict::Found) {
            outcome.placement = exact.Placement();
            outcome.teachers = exact.Teachers();
        }
        proofClasses = exact.ProofClasses();
    }
    if (verdict == CExactSearch::EVerdict::Found) {
        outcome.verdict = SCompletionOutcome::EVerdict::Found;
        return Noted(outcome);
    }
    // A complete search cut short proves nothing: the verdict stays Undecided and the placement
    // stays the repair's.
    if (verdict != CExactSearch::EVerdict::NoTimetable)
        return Noted(outcome);
    outcome.verdict = SCompletionOutcome::EVerdict::NoTimetable;
    if (words.proven)
        words.proven();
    // Why: the smallest change of the clerk's settings that makes a
    // timetable possible, in what is left of the time.
    CRelaxationSearch relaxation(m_model);
    SayProgress("找最小的改动", std::string(),
                [&] { return wug::search::Figures(relaxation.Variables(), relaxation.Clauses()); }, words);
    // The verdict is already set, so a stop or time-out in this search leaves the proof standing
    // and affects just the reason.
    outcome.why = relaxation.Run(m_stop.Test(), outcome.placement, proofClasses);
    return Noted(outcome);
}
