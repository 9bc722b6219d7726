#include "engine/RelaxationSearch.h"

#include "engine/CompleteSearch.h"
#include "engine/SchoolModel.h"
#include "rules/AgeRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/SexRule.h"
#include "rules/SubjectPeriodRule.h"

#include <algorithm>
#include <optional>

namespace {

using EVerdict = CExactSearch::EVerdict;

} // namespace

CRelaxationSearch::CRelaxationSearch(const CSchoolModel& model)
    : m_model(model)
{
}

CExactSearch::EVerdict CRelaxationSearch::Solve(const std::vector<char>& held, Indices& failed)
{
    failed.clear();
    const EVerdict verdict = m_search->Solve(held, m_keepGoing);
    if (verdict == EVerdict::NoTimetable)
        for (std::size_t i = 0; i < held.size(); ++i)
            if (held[i] && m_search->Failed(i))
                failed.push_back(i);
    return verdict;
}

CExactSearch::EVerdict CRelaxationSearch::SolveRelaxing(const Indices& relaxed, Indices& failed)
{
    std::vector<char> held(m_search->Switches().size(), 1);
    for (std::size_t i : relaxed)
        held[i] = 0;
    return Solve(held, failed);
}

CExactSearch::EVerdict CRelaxationSearch::SolveKeeping(const Indices& kept, Indices& failed)
{
    std::vector<char> held(m_search->Switches().size(), 0);
    for (std::size_t i : kept)
        held[i] = 1;
    return Solve(held, failed);
}

std::vector<SRuleSwitch> CRelaxationSearch::RulesOf(const Indices& indices) const
{
    std::vector<SRuleSwitch> rules;
    for (std::size_t i : indices)
        rules.push_back(m_search->Switches()[i]);
    return rules;
}

std::vector<SRuleChange> CRelaxationSearch::ChangesOf(const Indices& relaxed) const
{
    std::vector<SRuleChange> changes;
    const auto& units = m_model.Units();
    const auto& placement = m_search->Placement();
    const auto& teachers = m_search->Teachers();
    for (std::size_t i : relaxed) {
        SRuleChange change {m_search->Switches()[i], 0};
        if (change.rule.IsPeriodRule())
            for (std::size_t u = 0; u < units.size() && u < placement.size(); ++u) {
                if (placement[u] < 0)
                    continue;
                const int teacher = teachers[u];
                const auto& who = m_model.Teachers()[static_cast<std::size_t>(teacher)];
                // The cells of the timetable found that break the rule.
                for (int k = 0; k < units[u].size; ++k) {
                    const int slot = placement[u] + k;
                    bool breaks = false;
                    if (change.rule.kind == CSubjectPeriodRule::kSwitch)
                        breaks = change.rule == CSubjectPeriodRule::SwitchOf(units[u].subject)
                            && CSubjectPeriodRule::Forbids(m_model.SubjectAllowed(units[u].subject), slot);
                    else if (change.rule.kind == CBlockedPeriodRule::kSwitch)
                        breaks = change.rule == CBlockedPeriodRule::SwitchOf(teacher)
                            && CBlockedPeriodRule::Forbids(who.blocked, slot);
                    else
                        breaks = change.rule == CSexRule::SwitchOf(who.sex) && CSexRule::Forbids(who.sexAllowed, slot);
                    if (breaks)
                        change.periods |= CSchoolModel::Bit(slot);
                }
            }
        changes.push_back(change);
    }
    return changes;
}

std::vector<SRuleChange> CRelaxationSearch::NarrowedChanges(const Indices& relaxed)
{
    std::vector<SRuleChange> changes = ChangesOf(relaxed);
    std::vector<char> held(m_search->Switches().size(), 1);
    for (std::size_t i : relaxed)
        held[i] = 0;
    // The periods no timetable found so far used stay closed from the start.
    std::vector<CExactSearch::ClosedPeriod> closed;
    std::vector<CExactSearch::ClosedPeriod> open;
    for (std::size_t k = 0; k < relaxed.size(); ++k)
        if (changes[k].rule.IsPeriodRule())
            for (int slot = 0; slot < CSchoolModel::kSlots; ++slot)
                (changes[k].periods & CSchoolModel::Bit(slot) ? open : closed).emplace_back(relaxed[k], slot);
    if (open.size() <= 1)
        return changes;
    for (const auto& period : open) {
        closed.push_back(period);
        const EVerdict verdict = m_search->Solve(held, m_keepGoing, closed);
        if (verdict == EVerdict::Found)
            changes = ChangesOf(relaxed);
        else
            closed.pop_back();
        if (verdict == EVerdict::Stopped)
            break;
    }
    return changes;
}

void CRelaxationSearch::AddCorrection(SRelaxationResult& result, std::vector<SRuleChange> changes)
{
    for (const auto& known : result.changes) {
        const bool covered = std::all_of(known.begin(), known.end(), [&](const SRuleChange& k) {
            return std::any_of(changes.begin(), changes.end(),
                               [&](const SRuleChange& c) { return c.rule == k.rule; });
        });
        if (covered)
            return;
    }
    result.changes.push_back(std::move(changes));
}

SRelaxationResult CRelaxationSearch::Run(const KeepGoing& keepGoing, const std::vector<int>& hint,
                                         const std::vector<int>& proofClasses)
{
    m_keepGoing = keepGoing;
    std::vector<int> classes = proofClasses;
    if (classes.empty()) {
        CExactSearch whole(m_model);
        whole.Prepare();
        m_formula = {whole.Variables(), whole.Clauses()};
        const EVerdict verdict = whole.Run(hint, keepGoing);
        m_formula = {};
        SRelaxationResult result;
        if (verdict == EVerdict::Found)
            result.outcome = SRelaxationResult::EOutcome::TimetableExists;
        if (verdict != EVerdict::NoTimetable)
            return result;
        classes = whole.ProofClasses();
    }
    std::vector<char> part(m_model.Classes().size(), 0);
    for (;;) {
        for (const int cls : classes)
            part[static_cast<std::size_t>(cls)] = 1;
        SRelaxationResult result = RunOnPart(part, hint);
        result.classes.clear();
        for (std::size_t c = 0; c < part.size(); ++c)
            if (part[c])
                result.classes.push_back(static_cast<int>(c));
        m_formula = {};
        m_search.reset();
        const bool whole = std::all_of(part.begin(), part.end(), [](char in) { return in != 0; });
        if (result.outcome != SRelaxationResult::EOutcome::Changes || whole)
            return result;
        // What the part needs may not be enough for the other classes:
        // every change is tried on the whole school.
        std::vector<std::vector<SRuleChange>> enough;
        classes.clear();
        for (const auto& changes : result.changes) {
            std::vector<int> more;
            const EVerdict verdict = TryOnSchool(changes, hint, part, more);
            if (verdict == EVerdict::Found)
                enough.push_back(changes);
            classes.insert(classes.end(), more.begin(), more.end());
            if (verdict == EVerdict::Stopped) {
                result.changes = std::move(enough);
                if (result.changes.empty())
                    result.outcome = SRelaxationResult::EOutcome::Unfinished;
                return result;
            }
        }
        if (!enough.empty()) {
            result.changes = std::move(enough);
            return result;
        }
        const bool grows = std::any_of(classes.begin(), classes.end(),
                                       [&](int cls) { return !part[static_cast<std::size_t>(cls)]; });
        if (!grows) {
            // Cannot be: a change the part takes and the school does not
            // has a proof beyond the part. Said as unknown, not as wrong.
            result.changes.clear();
            result.outcome = SRelaxationResult::EOutcome::Unfinished;
            return result;
        }
    }
}

CExactSearch::EVerdict CRelaxationSearch::TryOnSchool(const std::vector<SRuleChange>& changes,
                                                      const std::vector<int>& hint, const std::vector<char>& part,
                                                      std::vector<int>& proofClasses)
{
    SSearchScope scope;
    scope.everyRule = false;
    // A count let go by several steps is a school with the count raised;
    // the others are switches.
    std::optional<CSchoolModel> raised;
    for (const SRuleChange& change : changes) {
        if (change.steps > 1 && CAgeRule::IsSwitch(change.rule))
            raised = (raised ? *raised : m_model).WithDayCapRaised(change.rule, change.steps);
        else
            scope.rules[change.rule] = change.periods;
    }
    const CSchoolModel& model = raised ? *raised : m_model;
    auto tryScope = [&](SSearchScope tried, int conflicts) {
        CExactSearch search(model, CExactSearch::EEncoding::WithSwitches, std::move(tried));
        search.LimitConflicts(conflicts);
        search.Hint(hint);
        const SFormulaSize partFormula = m_formula;
        m_formula = {search.Variables(), search.Clauses()};
        const EVerdict verdict = search.Solve(std::vector<char>(search.Switches().size(), 0), m_keepGoing);
        m_formula = partFormula;
        if (verdict == EVerdict::NoTimetable)
            proofClasses = search.ProofClasses();
        return verdict;
    };
    // Around the part, with the rest of the school frozen: a small formula
    // that often finds a timetable, but proves nothing when it finds none.
    std::vector<char> around = CCompleteSearch::WithNeighbours(m_model, part);
    const std::vector<char> gap = CCompleteSearch::ShortOf(m_model, hint);
    for (std::size_t c = 0; c < around.size(); ++c)
        around[c] = around[c] || gap[c];
    // The classes the hint leaves short are among them, so the others
    // stand whole; where there are none, it is the whole school anyway.
    if (std::find(around.begin(), around.end(), 0) != around.end()) {
        SSearchScope local = scope;
        local.classes = around;
        local.frozen = hint;
        const EVerdict verdict = tryScope(std::move(local), CCompleteSearch::kPartConflicts);
        proofClasses.clear(); // a proof with the rest frozen names nothing
        if (verdict == EVerdict::Found || verdict == EVerdict::Stopped)
            return verdict;
    }
    return tryScope(std::move(scope), -1);
}

bool CRelaxationSearch::ProbeLargerSteps(SRelaxationResult& result, const Indices& rules,
                                         const std::vector<char>& part, const std::vector<int>& hint)
{
    for (const std::size_t k : rules) {
        const SRuleSwitch rule = m_search->Switches()[k];
        if (!CAgeRule::IsSwitch(rule))
            continue;
        int dayCap = CSchoolModel::kNoCap; // the same for every older teacher of the sex
        for (const auto& teacher : m_model.Teachers())
            if (CAgeRule::Binds(teacher.dayCap) && CAgeRule::SwitchOf(teacher.sex) == rule)
                dayCap = teacher.dayCap;
        // Two lessons a day more, then three, …: the fewest that are enough.
        for (int steps = 2; dayCap + steps <= CSchoolModel::kPeriods; ++steps) {
            const CSchoolModel raised = m_model.WithDayCapRaised(rule, steps);
            SSearchScope scope;
            scope.everyRule = false;
            scope.classes = part;
            CExactSearch search(raised, CExactSearch::EEncoding::WithSwitches, std::move(scope));
            search.Hint(hint);
            const SFormulaSize partFormula = m_formula;
            m_formula = {search.Variables(), search.Clauses()};
            const EVerdict verdict = search.Solve(std::vector<char>(search.Switches().size(), 0), m_keepGoing);
            m_formula = partFormula;
            if (verdict == EVerdict::Stopped)
                return !result.changes.empty();
            if (verdict == EVerdict::Found) {
                AddCorrection(result, {SRuleChange {rule, 0, steps}});
                break;
            }
        }
    }
    return !result.changes.empty();
}

bool CRelaxationSearch::ProbeSingleRules(SRelaxationResult& result, Indices order)
{
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_search->Switches()[a] < m_search->Switches()[b]; });
    m_search->LimitConflicts(kProbeConflicts);
    std::size_t tried = 0;
    for (const std::size_t rule : order) {
        if (result.changes.size() >= kMostChanges || ++tried > kMostProbes)
            break;
        Indices failed;
        const EVerdict verdict = SolveRelaxing({rule}, failed);
        if (verdict == EVerdict::Found)
            AddCorrection(result, NarrowedChanges({rule}));
        else if (verdict == EVerdict::Stopped)
            break;
    }
    m_search->LimitConflicts(-1);
    if (result.changes.empty())
        return false;
    result.outcome = SRelaxationResult::EOutcome::Changes;
    return true;
}

SRelaxationResult CRelaxationSearch::RunOnPart(const std::vector<char>& part, const std::vector<int>& hint)
{
    SSearchScope scope;
    scope.classes = part;
    m_search = std::make_unique<CExactSearch>(m_model, CExactSearch::EEncoding::WithSwitches, std::move(scope));
    SRelaxationResult result;
    m_search->Prepare();
    m_formula = {m_search->Variables(), m_search->Clauses()};
    m_search->Hint(hint);
    const std::size_t count = m_search->Switches().size();
    auto unfinished = [&](const Indices& known) {
        result.outcome = result.changes.empty() ? SRelaxationResult::EOutcome::Unfinished
                                                : SRelaxationResult::EOutcome::Changes;
        result.related = RulesOf(known);
        return result;
    };

    // The proof with every rule kept comes first, for the rules it rests
    // on. Where it is slow (it is a harder proof than the rules' own
    // formula makes), each rule is first let go on its own for a while:
    // one that is enough alone is as small a change as there is.
    Indices core;
    m_search->LimitConflicts(kFirstProofConflicts);
    EVerdict verdict = SolveRelaxing({}, core);
    m_search->LimitConflicts(-1);
    if (verdict == EVerdict::OutOfConflicts) {
        Indices every(count);
        for (std::size_t i = 0; i < count; ++i)
            every[i] = i;
        if (ProbeSingleRules(result, every))
            return result;
        verdict = SolveRelaxing({}, core);
    }
    if (verdict == EVerdict::Found) {
        result.outcome = SRelaxationResult::EOutcome::TimetableExists;
        return result;
    }
    if (verdict == EVerdict::Stopped)
        return unfinished({});
    if (core.empty()) {
        result.outcome = SRelaxationResult::EOutcome::Unchangeable;
        result.relatedMinimal = true;
        return result;
    }

    // A rule that is enough alone is in every proof, this one's too: its
    // rules are tried on their own first, briefly, before the narrowing
    // down, whose proofs can be slow.
    if (ProbeSingleRules(result, core)) {
        result.related = RulesOf(core);
        return result;
    }

    // Narrow the proof down: a rule it can do without is left out. The
    // first `needed` rules are known to matter.
    for (std::size_t needed = 0; needed < core.size();) {
        Indices kept = core;
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(needed));
        Indices failed;
        verdict = SolveKeeping(kept, failed);
        if (verdict == EVerdict::Stopped)
            return unfinished(core);
        if (verdict == EVerdict::Found) {
            ++needed;
            continue;
        }
        // A rule that matters to a larger set matters to any part of it,
        // so the first `needed` stay.
        Indices narrower;
        for (std::size_t i : core)
            if (std::find(failed.begin(), failed.end(), i) != failed.end())
                narrower.push_back(i);
        core = narrower;
    }
    // The clerk's limits and periods before his fixed lessons and lesson
    // counts: the order of the rule kinds.
    auto byKind = [&](std::size_t a, std::size_t b) { return m_search->Switches()[a] < m_search->Switches()[b]; };
    std::sort(core.begin(), core.end(), byKind);
    result.related = RulesOf(core);
    result.relatedMinimal = true;

    // A single rule let go, all the others kept. Only the rules of the
    // proof can be enough on their own.
    std::vector<Indices> stillFailing(core.size());
    for (std::size_t k = 0; k < core.size() && result.changes.size() < kMostChanges; ++k) {
        verdict = SolveRelaxing({core[k]}, stillFailing[k]);
        if (verdict == EVerdict::Stopped)
            return unfinished(core);
        std::sort(stillFailing[k].begin(), stillFailing[k].end(), byKind);
        if (verdict == EVerdict::Found)
            AddCorrection(result, NarrowedChanges({core[k]}));
    }
    // A count let go by more than one step is still one edit: it comes
    // before any pair.
    if (!result.changes.empty() || ProbeLargerSteps(result, core, part, hint)) {
        result.outcome = SRelaxationResult::EOutcome::Changes;
        return result;
    }

    // Pairs: a rule of the proof, and one of the proof that remains
    // without it; a school whose proof rests on many rules gets to the
    // set below before its time is spent on pairs.
    std::size_t pairsTried = 0;
    for (std::size_t k = 0; k < core.size() && result.changes.size() < kMostChanges; ++k)
        for (std::size_t other : stillFailing[k]) {
            if (result.changes.size() >= kMostChanges || ++pairsTried > kMostPairsTried)
                break;
            Indices failed;
            verdict = SolveRelaxing({core[k], other}, failed);
            if (verdict == EVerdict::Stopped)
                return unfinished(core);
            if (verdict == EVerdict::Found)
                AddCorrection(result, NarrowedChanges({core[k], other}));
        }
    if (!result.changes.empty()) {
        result.outcome = SRelaxationResult::EOutcome::Changes;
        return result;
    }

    // A set grown one rule of each remaining proof at a time, then
    // trimmed of the rules it can do without.
    Indices relaxed;
    for (;;) {
        Indices failed;
        verdict = SolveRelaxing(relaxed, failed);
        if (verdict == EVerdict::Stopped)
            return unfinished(core);
        if (verdict == EVerdict::Found)
            break;
        if (failed.empty() || relaxed.size() >= count) {
            result.outcome = SRelaxationResult::EOutcome::NoSingleStep;
            return result;
        }
        // The clerk's limits and periods before his lesson counts.
        relaxed.push_back(*std::min_element(failed.begin(), failed.end(), byKind));
    }
    for (std::size_t k = relaxed.size(); k-- > 0;) {
        Indices fewer = relaxed;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
        Indices failed;
        verdict = SolveRelaxing(fewer, failed);
        if (verdict == EVerdict::Stopped)
            return unfinished(core);
        if (verdict == EVerdict::Found)
            relaxed = fewer;
    }
    Indices failed;
    if (SolveRelaxing(relaxed, failed) != EVerdict::Found)
        return unfinished(core);
    AddCorrection(result, NarrowedChanges(relaxed));
    result.outcome = SRelaxationResult::EOutcome::Changes;
    return result;
}
