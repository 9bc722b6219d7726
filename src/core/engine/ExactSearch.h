#pragma once

#include "engine/RuleSwitch.h"
#include "engine/SchoolModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace CaDiCaL {
class Solver;
}

// What a complete search's formula covers. Classes left out are as if the
// school had only the others: a proof for those holds for the whole
// school, and a part of it is searched in a fraction of the memory. With
// switches, every rule the clerk can change gets one, or only those
// `rules` lists, a period rule in the periods listed with it.
//
// With `frozen`, the other classes are not left out but stand where it
// says (first slot by unit), every one of their units placed: the part's
// lessons fit around them, and a timetable found is one of the whole
// school.
struct SSearchScope {
    std::vector<char> classes; // by class; empty for every class
    bool everyRule = true;
    std::map<SRuleSwitch, wug::WeekMask> rules;
    std::vector<int> frozen;
};

// The size of a formula, for the progress lines.
struct SFormulaSize {
    int variables = 0;
    std::int64_t clauses = 0;
};

// Completes a timetable by a complete search: the school model's placement
// rules are written as a propositional formula and handed to the CaDiCaL
// SAT solver. Slower to start than the repair search, but it either finds
// a timetable, proves that none exists under the rules, or is stopped.
//
// Lessons of one class, subject and teacher are interchangeable, so the
// formula places them as a group: a variable per group and period, and
// exactly as many periods chosen as the group has lessons. Where the
// assignments leave a choice of teachers for a class's subject (who gives
// the 语文 double lesson, or lessons beyond the week's count), every teacher
// of it gets a group and the formula chooses: the lessons in all, one
// double lesson, and no teacher beyond his assignments.
//
// Besides the rules the formula says what follows from them and the
// solver is slow to find: a class's week holds all its lessons, so no
// more of its periods stay free than its lessons leave (a teacher's too,
// where his week is nearly full). The search starts around the hint,
// whose lessons it keeps class by class, lets go the classes in the way,
// and ends with the whole school, which proves when there is no timetable.
class CExactSearch {
public:
    // OutOfConflicts: undecided within the bound of LimitConflicts.
    enum class EVerdict { Found, NoTimetable, Stopped, OutOfConflicts };
    // Asked now and then while the solver works; false stops it.
    using KeepGoing = std::function<bool()>;

    // The formula of the rules, or the same with a switch for every rule
    // the clerk can change (RuleSwitch.h), which the search may then let
    // go of: for finding out why no timetable exists. The switches add
    // variables for the periods only those rules forbid; a search for a
    // timetable uses the rules alone.
    enum class EEncoding { Rules, WithSwitches };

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
    const std::vector<SRuleSwitch>& Switches() const { return m_switches; }
    // A period (slot) that a period rule's switch, by index in Switches(),
    // keeps closed although the rule is let go.
    using ClosedPeriod = std::pair<std::size_t, int>;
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

private:
    struct SGroup {
        int cls = 0;
        int subject = 0;
        int teacher = 0;
        int classSubject = 0;
        int size = 1;
        bool choice = false; // one of the groups among which the formula chooses
        std::vector<int> units;
        int var[CSchoolModel::kSlots] = {}; // variable of starting at a slot, 0 when it may not
    };

    void BuildGroups();
    // The groups of every teacher of a class's subject whose teachers are a choice.
    void AddChoiceGroups(int classSubject, std::map<std::tuple<int, int, int, int>, std::size_t>& index);
    void EncodeChoice(int classSubject, const std::vector<int>& groups);
    void Encode();
    void EncodeSpread(int classSubject, const std::vector<int>& groups);
    int NewVar() { return ++m_vars; }
    // The switch of a rule, made at first use; 0 without switches.
    int Switch(SRuleSwitch::EKind kind, int index = -1);
    // The switch of the lesson count a class subject has: that of its grade
    // (its liberal-arts classes apart) and subject.
    int LessonCountSwitch(int classSubject);
    // Where a unit may start: by the rules, and with switches also where
    // only rules with a switch forbid it.
    CSchoolModel::Mask Starts(CSchoolModel::Mask byRules, int subject, int teacher, int size) const;
    // Whether the rule has a switch in the scope, in that period.
    bool Loosens(const SRuleSwitch& rule, int slot) const;
    bool InScope(int cls) const;
    // What the frozen classes take up: each teacher's periods, and the
    // classes at 体育 (of the school, of each grade) and at 音乐 by slot.
    void Freeze();
    // A limit of the part, after what the frozen classes take of it.
    int Left(int limit, int taken) const { return limit >= CSchoolModel::kNoCap ? limit : limit - taken; }
    // A group that starts in a period the rules forbid lets go of each
    // rule that forbids it, in that period.
    void EncodePeriodSwitches();
    // The switch of a period rule in one period, which needs the rule's.
    int PeriodSwitch(SRuleSwitch::EKind kind, int index, int slot);
    void TakePlacement();
    // The variables of the hint's lessons: (class, variable); after Prepare.
    std::vector<std::pair<int, int>> HintedVariables(const std::vector<int>& hint) const;
    void Clause(std::initializer_list<int> lits);
    void Clause(const std::vector<int>& lits);
    // A clause of what classes must hold (their lessons, and what follows
    // from them): it holds while their selectors are assumed, so that a
    // proof names the classes it rests on. The classes are those the
    // current CRequiredOf names.
    void Require(std::vector<int> lits);
    class CRequiredOf;
    // Assumes the selectors of every class in the scope.
    void AssumeClasses();
    // Encode, with the solver's tables sized to the formula first.
    void EncodeSized();
    class CStopper;
    // The search's clauses and counting encodings, as the rules write them.
    class CSink;
    // Solves, first around the hint (class, variable of a hinted lesson),
    // then the whole school, with the rules' assumptions `assumeRules`
    // makes before each try; the solver's answer: 10 found, 20 none, 0
    // stopped.
    int SolveAroundHint(const std::vector<std::pair<int, int>>& hinted, const CStopper& stopper,
                        const std::function<void()>& assumeRules);
    // The search from the hint's lessons (phases, then SolveAroundHint),
    // with the rules' assumptions; the placement taken when found.
    EVerdict SearchFrom(const std::vector<std::pair<int, int>>& hinted, const KeepGoing& keepGoing,
                        const std::function<void()>& assumeRules);
    // Unary count of `lits`: out[k - 1] is true exactly when at least k of
    // them are, for k up to `limit` (the last output also covers more).
    // With AtLeast, only "at least k" makes out[k - 1] true; enough for
    // an upper limit, at half the clauses.
    enum class ECount { Exact, AtLeast };
    std::vector<int> Count(const std::vector<int>& lits, int limit, ECount kind = ECount::Exact);
    // The sum of unary parts, cut at `limit`, in the direction of "at least".
    std::vector<int> SumAtLeast(std::vector<std::vector<int>> parts, int limit);
    // With a switch `relax`, one more is allowed when it is let go.
    void AtMost(const std::vector<int>& lits, int most, int relax = 0);
    // No more than `most` by the unary count `atLeast` (out[k - 1]: at
    // least k); with a switch `relax`, one more when it is let go.
    void LimitCount(const std::vector<int>& atLeast, int most, int relax);
    // With a switch `relax`, one fewer is allowed when it is let go; the
    // literal returned is true when there are fewer (0 when it cannot tell).
    int Exactly(const std::vector<int>& lits, int count, int relax = 0);
    // With `lessons` lessons to hold in the periods whose cells are listed
    // (a class's, a teacher's), at most the rest of those periods stay free,
    // while none of the switches of `countSwitches` (lesson counts that
    // would leave fewer lessons) is let go.
    void EncodeFill(const std::vector<std::vector<int>>& cellsBySlot, int lessons, int slackUpTo,
                    const std::vector<int>& countSwitches);
    // The variables whose truth puts the group's lesson in `slot`.
    void CellLiterals(const SGroup& group, int slot, std::vector<int>& out) const;

    const CSchoolModel& m_model;
    EEncoding m_encoding;
    SSearchScope m_scope;
    std::vector<int> m_classSelectors; // by class; 0 out of the scope
    std::vector<int> m_required;       // the negated selectors a requirement holds under
    std::vector<int> m_proofClasses;
    std::vector<CSchoolModel::Mask> m_frozenBusy; // by teacher
    std::vector<std::vector<int>> m_frozenDay;   // by teacher and day: periods taken
    std::vector<int> m_frozenPE;                 // by slot
    std::vector<std::vector<int>> m_frozenPEOfGrade; // by grade (from 1) and slot
    std::vector<int> m_frozenMusic;              // by slot
    bool m_prepared = false;
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    std::vector<SRuleSwitch> m_switches;
    std::vector<int> m_switchVars;
    std::map<SRuleSwitch, std::size_t> m_switchAt;
    std::map<ClosedPeriod, int> m_periodSwitches;
    std::vector<int> m_lessonCountOf; // class subject: the one that stands for its lesson count
    std::vector<SGroup> m_groups;
    std::vector<int> m_placement;
    std::vector<std::pair<int, int>> m_hinted; // (class, variable): where Solve starts
    std::vector<int> m_teachers;
    int m_vars = 0;
    std::int64_t m_clauses = 0;
    bool m_sizing = false; // clauses are counted, not written
    int m_conflictLimit = -1;
};
