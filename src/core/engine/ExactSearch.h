#pragma once

#include "engine/TimetableFormula.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CaDiCaL {
class Solver;
}

// The size of a formula, for the progress lines.
struct SFormulaSize {
    int variables = 0;
    std::int64_t clauses = 0;
};

// Completes a timetable by a complete search: the school's formula
// (CTimetableFormula) is handed to the CaDiCaL SAT solver. Slower to start
// than the repair search, but it either finds a timetable, proves that
// none exists under the rules, or is stopped. This is the search: the
// solver, sized before the formula is written into it, its phases and
// assumptions, and the model it finds decoded into a placement.
//
// The search starts around the hint, whose lessons it keeps class by
// class, lets go the classes in the way, and ends with the whole school,
// which proves when there is no timetable.
class CExactSearch {
public:
    // OutOfConflicts: undecided within the bound of LimitConflicts.
    enum class EVerdict { Found, NoTimetable, Stopped, OutOfConflicts };
    // Asked now and then while the solver works; false stops it.
    using KeepGoing = std::function<bool()>;

    using EEncoding = CTimetableFormula::EEncoding;

    explicit CExactSearch(const CSchoolModel& model, EEncoding encoding = EEncoding::Rules, SSearchScope scope = {});
    ~CExactSearch();
    CExactSearch(const CExactSearch&) = delete;
    CExactSearch& operator=(const CExactSearch&) = delete;

    // Searches; `hint` (first slot by unit, -1 when unplaced) is where the
    // solver tries first.
    EVerdict Run(const std::vector<int>& hint, const KeepGoing& keepGoing);
    // Bounds the last search of Run and Solve, the one not around the hint,
    // by conflicts (the default, -1, is no bound): beyond it they end with
    // OutOfConflicts. Conflicts, not time, so that a seed gives the same
    // timetable on any machine.
    void LimitConflicts(int conflicts) { m_conflictLimit = conflicts; }

    // With Found: the first slot of every unit, and its teacher (the
    // model's, or the one chosen where the assignments leave a choice);
    // -1 for the units of classes left out, and a frozen class's units
    // where they stand.
    const std::vector<int>& Placement() const { return m_placement; }
    const std::vector<int>& Teachers() const { return m_teachers; }
    int Variables() const { return m_vars; }
    std::int64_t Clauses() const { return m_clauses; }

    // Writes the formula, once; Run and Solve do it themselves.
    void Prepare();
    // A timetable, full or not (a period per unit, -1 where none), that
    // Solve starts from: the lessons it has are tried first where they
    // stand.
    void Hint(const std::vector<int>& hint);
    // With WithSwitches, after Prepare: the rules that have a switch.
    const std::vector<SRuleSwitch>& Switches() const { return m_formula.Switches().Rules(); }
    // A period (slot) that a period rule's switch, by index in Switches(),
    // keeps closed although the rule is let go.
    using ClosedPeriod = CFormulaSwitches::ClosedPeriod;
    // Searches again, with the rules of the switches `held` marks (by
    // index in Switches()) kept, the others let go but in the `closed`
    // periods. Can be asked many times; the solver keeps what it learnt.
    EVerdict Solve(const std::vector<char>& held, const KeepGoing& keepGoing,
                   const std::vector<ClosedPeriod>& closed = {});
    // After NoTimetable from Solve: whether the proof rests on the rule of
    // that held switch.
    bool Failed(std::size_t switchIndex) const;
    // After NoTimetable: the classes the proof rests on, in class order. A
    // school of only these has no timetable either (under the rules held).
    const std::vector<int>& ProofClasses() const { return m_proofClasses; }

    // A long search goes on in slices of conflicts; between two, where the
    // solver holds more learnt clauses than `atMost`, it starts again with
    // a fresh solver that keeps only the short ones, so that its memory
    // stays bounded however long it searches. By conflicts and clauses,
    // not time or bytes, so that a seed gives the same timetable on any
    // machine.
    static constexpr int kSliceConflicts = 20000;
    static constexpr std::int64_t kLearntClausesAtMost = 200000;
    void BoundLearntClauses(std::int64_t atMost, int sliceConflicts = kSliceConflicts)
    {
        m_learntAtMost = atMost;
        m_sliceConflicts = sliceConflicts;
    }
    // How often a long search started again with a fresh solver to keep
    // its memory bounded.
    int Renewals() const { return m_renewals; }

private:
    using SGroup = CTimetableFormula::SGroup;
    class CStopper;
    class CLearntClauses;

    // A solver with this search's options, the formula not yet in it.
    void NewSolver();
    void WriteFormula();
    // The solver's phase of a variable, noted to be given to a fresh one.
    void Phase(int lit);
    void Unphase(int lit);
    // A fresh solver with the formula, the short learnt clauses and the
    // phases.
    void Renew(CStopper& stopper);
    // Solves in slices of conflicts (within LimitConflicts), the
    // assumptions made by `assume` before each, renewing the solver
    // between two where it holds too many learnt clauses.
    int SolveInSlices(CStopper& stopper, const std::function<void()>& assume);

    void TakePlacement();
    // The variables of the hint's lessons: (class, variable); after Prepare.
    std::vector<std::pair<int, int>> HintedVariables(const std::vector<int>& hint) const;
    // Assumes the selectors of every class in the scope.
    void AssumeClasses();
    // Solves, first around the hint (class, variable of a hinted lesson),
    // then the whole school, with the rules' assumptions `assumeRules`
    // makes before each try; the solver's answer: 10 found, 20 none, 0
    // stopped.
    int SolveAroundHint(const std::vector<std::pair<int, int>>& hinted, CStopper& stopper,
                        const std::function<void()>& assumeRules);
    // The search from the hint's lessons (phases, then SolveAroundHint),
    // with the rules' assumptions; the placement taken when found.
    EVerdict SearchFrom(const std::vector<std::pair<int, int>>& hinted, const KeepGoing& keepGoing,
                        const std::function<void()>& assumeRules);

    const CSchoolModel& m_model;
    CTimetableFormula m_formula;
    std::vector<int> m_proofClasses;
    bool m_prepared = false;
    // Before the solver, which refers to it, so that it goes after it.
    std::unique_ptr<CLearntClauses> m_learnt;
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    std::vector<int> m_phases; // by variable: the phase given to the solver, 0 for none
    int m_renewals = 0;
    std::int64_t m_learntAtMost = kLearntClausesAtMost;
    int m_sliceConflicts = kSliceConflicts;
    std::vector<int> m_placement;
    std::vector<std::pair<int, int>> m_hinted; // (class, variable): where Solve starts
    std::vector<int> m_teachers;
    int m_vars = 0;
    std::int64_t m_clauses = 0;
    int m_conflictLimit = -1;
};
