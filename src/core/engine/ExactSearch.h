#pragma once

#include "engine/SchoolModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace CaDiCaL {
class Solver;
}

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
    enum class EVerdict { Found, NoTimetable, Stopped };
    // Asked now and then while the solver works; false stops it.
    using KeepGoing = std::function<bool()>;

    explicit CExactSearch(const CSchoolModel& model);
    ~CExactSearch();
    CExactSearch(const CExactSearch&) = delete;
    CExactSearch& operator=(const CExactSearch&) = delete;

    // Searches; `hint` (first slot by unit, -1 when unplaced) is where the
    // solver tries first.
    EVerdict Run(const std::vector<int>& hint, const KeepGoing& keepGoing);

    // With Found: the first slot of every unit, and its teacher (the
    // model's, or the one chosen where the assignments leave a choice).
    const std::vector<int>& Placement() const { return m_placement; }
    const std::vector<int>& Teachers() const { return m_teachers; }
    int Variables() const { return m_vars; }
    std::int64_t Clauses() const { return m_clauses; }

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
    void Clause(std::initializer_list<int> lits);
    void Clause(const std::vector<int>& lits);
    // Encode, with the solver's tables sized to the formula first.
    void EncodeSized();
    class CStopper;
    // Solves, first around the hint (class, variable of a hinted lesson;
    // `loose`: the classes searched anew), then the whole school; the
    // solver's answer: 10 found, 20 none, 0 stopped.
    int Solve(const std::vector<std::pair<int, int>>& hinted, std::vector<char> loose,
              const CStopper& stopper);
    // Unary count of `lits`: out[k - 1] is true exactly when at least k of
    // them are, for k up to `limit` (the last output also covers more).
    // With AtLeast, only "at least k" makes out[k - 1] true; enough for
    // an upper limit, at half the clauses.
    enum class ECount { Exact, AtLeast };
    std::vector<int> Count(const std::vector<int>& lits, int limit, ECount kind = ECount::Exact);
    // The sum of unary parts, cut at `limit`, in the direction of "at least".
    std::vector<int> SumAtLeast(std::vector<std::vector<int>> parts, int limit);
    void AtMost(const std::vector<int>& lits, int most);
    void Exactly(const std::vector<int>& lits, int count);
    // With `lessons` lessons to hold in the periods whose cells are listed
    // (a class's, a teacher's), at most the rest of those periods stay free.
    void EncodeFill(const std::vector<std::vector<int>>& cellsBySlot, int lessons, int slackUpTo);
    // The variables whose truth puts the group's lesson in `slot`.
    void CellLiterals(const SGroup& group, int slot, std::vector<int>& out) const;

    const CSchoolModel& m_model;
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    std::vector<SGroup> m_groups;
    std::vector<int> m_placement;
    std::vector<int> m_teachers;
    int m_vars = 0;
    std::int64_t m_clauses = 0;
    bool m_sizing = false; // clauses are counted, not written
};
