#pragma once

#include "engine/ExactSearch.h"

#include <memory>
#include <vector>

class CSchoolModel;

// The complete search of a school in as little memory as it can be done:
// first the classes around the gap the hint leaves (the classes it leaves
// short, then with those that share a teacher with them), each part as if
// the school had only those classes. A part without a timetable proves
// that the school has none, in a fraction of the formula. Where every
// part has one, the whole school is searched, around the hint.
class CCompleteSearch {
public:
    using EVerdict = CExactSearch::EVerdict;
    using KeepGoing = CExactSearch::KeepGoing;
    // Parts are tried while they hold at most this share of the classes.
    static constexpr int kPartPercentAtMost = 50;
    // Conflicts allowed to a part's search for a timetable that fits
    // around the others; one that needs more is left for a larger part or
    // the whole school. A part's proof is not bounded: where it is hard,
    // a larger part's or the whole school's is harder still.
    static constexpr int kPartConflicts = 100000;

    explicit CCompleteSearch(const CSchoolModel& model);

    // `hint`: the fullest timetable known (first slot by unit, -1 when
    // unplaced).
    EVerdict Run(const std::vector<int>& hint, const KeepGoing& keepGoing);

    // With Found, as CExactSearch's; with NoTimetable, the classes the
    // proof rests on.
    const std::vector<int>& Placement() const { return m_placement; }
    const std::vector<int>& Teachers() const { return m_teachers; }
    const std::vector<int>& ProofClasses() const { return m_proofClasses; }

    // `classes` (by class) with the classes that share a teacher with them.
    static std::vector<char> WithNeighbours(const CSchoolModel& model, const std::vector<char>& classes);
    // The classes with a unit the hint leaves unplaced.
    static std::vector<char> ShortOf(const CSchoolModel& model, const std::vector<int>& hint);

    // The formula being searched.
    int Variables() const { return m_formula.variables; }
    std::int64_t Clauses() const { return m_formula.clauses; }

private:
    // Searches the scope (bounded by `conflicts`, -1 for no bound) and
    // takes what it finds: a timetable of the school, a proof's classes.
    EVerdict Search(SSearchScope scope, const std::vector<int>& hint, const KeepGoing& keepGoing, int conflicts);

    const CSchoolModel& m_model;
    SFormulaSize m_formula; // of the search going on, none between searches
    std::vector<int> m_placement;
    std::vector<int> m_teachers;
    std::vector<int> m_proofClasses;
};
