#include "engine/CompletionPipeline.h"

#include "engine/CompleteSearch.h"
#include "engine/RepairSearch.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "foundation/Clock.h"

CCompletionPipeline::CCompletionPipeline(const CSchoolModel& model, const SRunSettings& settings, std::int64_t start)
    : m_model(model)
    , m_settings(settings)
    , m_start(start)
    , m_deadline(settings.timeLimitSeconds > 0 ? start + std::int64_t {settings.timeLimitSeconds} * 1000 : -1)
    , m_nextReport(start + wug::search::kProgressEveryMs)
{
}

double CCompletionPipeline::Elapsed() const
{
    return static_cast<double>(m_settings.clock->WallMilliseconds() - m_start) / 1000.0;
}

bool CCompletionPipeline::MayGoOn(std::int64_t now, SCompletionOutcome& outcome) const
{
    if (!m_settings.KeepsRunning()) {
        outcome.stopped = true;
        return false;
    }
    if (m_deadline >= 0 && now >= m_deadline) {
        outcome.timedOut = true;
        return false;
    }
    return true;
}

std::function<bool()> CCompletionPipeline::Searching(const std::string& stage, const std::string& missing,
                                                     std::function<std::string()> figures, const SWords& words,
                                                     SCompletionOutcome& outcome)
{
    return [this, stage, missing, figures = std::move(figures), &words, &outcome] {
        // The line first, so that a stop given while it shows is taken at once.
        const std::int64_t now = m_settings.clock->WallMilliseconds();
        if (now >= m_nextReport && (m_deadline < 0 || now < m_deadline) && m_settings.KeepsRunning()) {
            m_nextReport = now + wug::search::kProgressEveryMs;
            std::string line = wug::search::Progress(stage, Elapsed(), m_settings.timeLimitSeconds, missing);
            if (m_settings.verbose)
                line += figures();
            if (words.say)
                words.say(line);
        }
        return MayGoOn(now, outcome);
    };
}

SCompletionOutcome CCompletionPipeline::Run(EHandOver handOver, const SWords& words)
{
    IClock& clock = *m_settings.clock;
    SCompletionOutcome outcome;
    CRepairSearch repair(m_model, static_cast<std::uint64_t>(clock.CalendarSeconds()));
    const bool repaired = repair.Run(m_model.InitialPlacement(), [&](int cells) {
        const std::int64_t now = clock.WallMilliseconds();
        if (!MayGoOn(now, outcome))
            return false;
        if (repair.Stalled()) {
            outcome.stalled = true;
            return false;
        }
        if (now >= m_nextReport) {
            m_nextReport = now + wug::search::kProgressEveryMs;
            if (words.say && words.repairProgress)
                words.say(words.repairProgress(cells, repair.BestCells(), Elapsed()));
        }
        return true;
    });
    outcome.steps = repair.Steps();
    outcome.repairCells = repair.BestCells();
    outcome.placement = repair.Best();
    for (const auto& unit : m_model.Units())
        outcome.teachers.push_back(unit.teacher);
    outcome.unplaceable = repair.Unplaceable();
    if (repaired) {
        outcome.verdict = SCompletionOutcome::EVerdict::Repaired;
        return outcome;
    }
    const bool handedOver = handOver == EHandOver::WhenStalled
        ? outcome.stalled && outcome.unplaceable.empty()
        : MayGoOn(clock.WallMilliseconds(), outcome);
    if (!handedOver)
        return outcome;
    if (words.handingOver)
        words.handingOver(outcome);

    CExactSearch::EVerdict verdict = CExactSearch::EVerdict::Stopped;
    std::vector<int> proofClasses;
    {
        // Its formula goes before the one of the reason is written.
        CCompleteSearch exact(m_model);
        verdict = exact.Run(outcome.placement,
                            Searching("完整搜索", wug::search::StillMissing(m_model, outcome.placement),
                                      [&] { return wug::search::Figures(exact.Variables(), exact.Clauses()); },
                                      words, outcome));
        if (verdict == CExactSearch::EVerdict::Found) {
            outcome.placement = exact.Placement();
            outcome.teachers = exact.Teachers();
        }
        proofClasses = exact.ProofClasses();
    }
    if (verdict == CExactSearch::EVerdict::Found) {
        outcome.verdict = SCompletionOutcome::EVerdict::Found;
        return outcome;
    }
    if (verdict != CExactSearch::EVerdict::NoTimetable)
        return outcome;
    outcome.verdict = SCompletionOutcome::EVerdict::NoTimetable;
    if (words.proven)
        words.proven();
    // Why: the smallest change of the clerk's settings that makes a
    // timetable possible, in what is left of the time.
    CRelaxationSearch relaxation(m_model);
    outcome.why = relaxation.Run(Searching("找最小的改动", std::string(),
                                           [&] { return wug::search::Figures(relaxation.Variables(), relaxation.Clauses()); },
                                           words, outcome),
                                 outcome.placement, proofClasses);
    return outcome;
}
