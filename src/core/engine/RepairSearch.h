#pragma once

#include "engine/SchoolModel.h"
#include "rules/SpreadRule.h"

#include <cstdint>
#include <functional>
#include <vector>

// Completes a partial timetable by conflict-directed repair: it takes the
// unplaced lesson that is hardest to place, puts it where it displaces
// the fewest (and least often displaced) lessons, takes those out and
// goes on, with a tabu list that keeps a displaced lesson from going
// straight back. Every state it passes through keeps every placement
// rule; only the number of placed lessons grows and shrinks.
class CRepairSearch {
public:
    // Called every few hundred steps with the cells placed; false stops
    // the search.
    using KeepGoing = std::function<bool(int placedCells)>;
    // The steps without a fuller placement after which a search is given
    // up as stalled (about half a second), when the complete search takes
    // over; counted in steps, not time, so that a seed gives the same
    // timetable everywhere.
    static constexpr std::int64_t kStallSteps = 500000;

    CRepairSearch(const CSchoolModel& model, std::uint64_t seed);

    // Starts from `start` (first slot by unit, -1 when unplaced; placements
    // that break a rule are dropped) and searches until every unit is
    // placed or keepGoing says stop. True when complete.
    bool Run(const std::vector<int>& start, const KeepGoing& keepGoing);

    // The fullest placement seen, by unit.
    const std::vector<int>& Best() const { return m_best; }
    int BestCells() const { return m_bestCells; }
    std::int64_t Steps() const { return m_steps; }
    // Whether the fullest placement has not grown for kStallSteps steps.
    bool Stalled() const { return m_steps - m_seenAt >= kStallSteps; }
    // Units that no slot can take even with every other lesson moved away.
    const std::vector<int>& Unplaceable() const { return m_unplaceable; }
    // Whether the unplaced `unit` may start at `first` as the placement
    // stands, nothing moved away. Without `spreadRule` the even spread is
    // not asked: the completion holds the whole week to it, the walk each
    // lesson as it is placed.
    bool Fits(int unit, int first, bool spreadRule = true);

private:
    bool Conflicts(int unit, int first, std::vector<int>& out, bool spreadRule = true);
    void AddConflict(std::vector<int>& out, int unit) const;
    void Place(int unit, int first);
    void Remove(int unit);
    int PickUnplaced();
    std::uint64_t Next();
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int ClassCell(int cls, int slot) const { return m_classCell[static_cast<std::size_t>(cls * CSchoolModel::kSlots + slot)]; }

    const CSchoolModel& m_model;
    const std::vector<CSchoolModel::SUnit>& m_units;
    CSpreadRule m_spread;
    std::uint64_t m_rng;

    std::vector<int> m_pos;
    std::vector<int> m_classCell;   // class * 35 + slot: unit or -1
    std::vector<int> m_teacherCell; // teacher * 35 + slot: unit or -1
    std::vector<int> m_teacherDay;  // teacher * 5 + day: cells
    std::vector<int> m_csDay;       // class subject * 5 + day: cells
    std::vector<unsigned> m_csDoubleDays; // class subject: the days of its double lessons (bit d)
    std::vector<int> m_peAt;        // slot: classes with 体育
    std::vector<int> m_gradePeAt;   // grade * 35 + slot
    std::vector<int> m_musicAt;     // slot
    std::vector<int> m_unplaced;    // units not placed
    std::vector<int> m_unplacedAt;  // unit: index in m_unplaced or -1
    std::vector<int> m_moved;       // unit: times displaced
    std::vector<std::int64_t> m_tabu; // unit * 35 + slot: step until which it may not return
    std::vector<int> m_best;
    std::vector<int> m_unplaceable;
    int m_cells = 0;
    int m_bestCells = -1;
    std::int64_t m_steps = 0;
    int m_seenCells = -1;      // the fullest placement's cells, as last seen at a check
    std::int64_t m_seenAt = 0; // and the step then
};
