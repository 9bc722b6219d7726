#pragma once

#include "engine/ExactSearch.h"
#include "engine/RuleSwitch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSchoolModel;

// What the search for a reason found.
struct SRelaxationResult {
    enum class EOutcome {
        TimetableExists, // with every rule kept there is a timetable after all
        Changes,         // `changes` lists the smallest changes found
        NoSingleStep,    // every rule of `related` loosened by one step still leaves none
        Unchangeable,    // the proof rests on no rule the clerk can change
        Unfinished,      // stopped first; `related` holds what was known by then
    };
    EOutcome outcome = EOutcome::Unfinished;
    // Each a way to get a timetable: the rules to loosen together. The
    // single rules first; otherwise the smallest sets found.
    std::vector<std::vector<SRuleChange>> changes;
    // The rules the proof rests on, kept all together.
    std::vector<SRuleSwitch> related;
    bool relatedMinimal = false; // none of `related` can be left out of the proof
    // The classes the search worked on: a school of only these has no
    // timetable either (empty when not known).
    std::vector<int> classes;
};

// Finds the smallest change to the clerk's settings that would make a
// timetable possible, for a school the complete search proved has none.
// The search works on the classes the proof rests on, as if the school
// had only those: the formula with a switch for every rule the clerk can
// change, solved under all of them kept. A change found for them is tried
// on the whole school; where the other classes still leave no timetable,
// the classes of that proof join and the search goes again. The rules the proof rests on are narrowed down
// one by one to a set that all matter; then each is let go on its own,
// then a count let go by more than one step (still one edit), and where
// none is enough, pairs and at last a set grown rule by rule.
// Every search asks the caller's keep-going function, so that a stop or
// the run's time limit ends it with what is known.
class CRelaxationSearch {
public:
    using KeepGoing = CExactSearch::KeepGoing;
    // Ways to a timetable named at most.
    static constexpr std::size_t kMostChanges = 3;
    // Pairs of rules tried at most before a set is grown instead.
    static constexpr std::size_t kMostPairsTried = 64;
    // Conflicts of the first proof (every rule kept) before single rules
    // are tried instead, each for this many conflicts, this many at most.
    static constexpr int kFirstProofConflicts = 200000;
    static constexpr int kProbeConflicts = 20000;
    static constexpr std::size_t kMostProbes = 64;

    explicit CRelaxationSearch(const CSchoolModel& model);

    // `hint`: the fullest timetable known (a period per unit, -1 where
    // none), which the searches for a timetable start from.
    // `proofClasses`: the classes a proof for the whole school rests on
    // (CExactSearch::ProofClasses); when empty, the proof is made first.
    SRelaxationResult Run(const KeepGoing& keepGoing, const std::vector<int>& hint = {},
                          const std::vector<int>& proofClasses = {});

    // The formula being searched.
    int Variables() const { return m_formula.variables; }
    std::int64_t Clauses() const { return m_formula.clauses; }

private:
    using Indices = std::vector<std::size_t>;
    // Each rule of `rules` let go on its own, briefly: the ones enough
    // alone go into `result`; false when none is found.
    bool ProbeSingleRules(SRelaxationResult& result, Indices rules);
    // The age rule of each sex among `rules` let go by more than one
    // lesson a day, still one edit of its count: the fewest steps that
    // give the classes of `part` a timetable go into `result`; false when
    // none is found.
    bool ProbeLargerSteps(SRelaxationResult& result, const Indices& rules, const std::vector<char>& part,
                          const std::vector<int>& hint);
    // The smallest changes for the classes of `part`.
    SRelaxationResult RunOnPart(const std::vector<char>& part, const std::vector<int>& hint);
    // Whether the whole school has a timetable with `changes` made; with
    // NoTimetable, the classes of that proof go into `proofClasses`.
    // First the classes around `part` are searched, the others standing
    // where the hint has them, when it has them all.
    CExactSearch::EVerdict TryOnSchool(const std::vector<SRuleChange>& changes, const std::vector<int>& hint,
                                       const std::vector<char>& part, std::vector<int>& proofClasses);
    // Searches with every switch kept but those of `relaxed`, or only
    // those of `kept`; the failed switches, after NoTimetable, in `failed`.
    CExactSearch::EVerdict SolveRelaxing(const Indices& relaxed, Indices& failed);
    CExactSearch::EVerdict SolveKeeping(const Indices& kept, Indices& failed);
    CExactSearch::EVerdict Solve(const std::vector<char>& held, Indices& failed);
    // The changes of `relaxed`, with the periods the timetable just found
    // needs from the period rules.
    std::vector<SRuleChange> ChangesOf(const Indices& relaxed) const;
    // The same after a timetable was found with `relaxed` let go, the
    // periods a period rule must open narrowed to those it cannot do
    // without, one closed after another as long as a timetable remains.
    std::vector<SRuleChange> NarrowedChanges(const Indices& relaxed);
    std::vector<SRuleSwitch> RulesOf(const Indices& indices) const;
    // A correction found: kept unless one already found covers it.
    static void AddCorrection(SRelaxationResult& result, std::vector<SRuleChange> changes);

    const CSchoolModel& m_model;
    std::unique_ptr<CExactSearch> m_search; // of the part
    SFormulaSize m_formula; // of the search going on
    KeepGoing m_keepGoing;  // the caller's, for the searches of a Run
};
