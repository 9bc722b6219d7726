#pragma once

#include <vector>

// Where a rule writes its clauses for the complete search: literals are
// the solver's (a positive number a variable, negative its negation), and
// the counting encodings are the search's own, shared by every rule.
class IClauseSink {
public:
    virtual ~IClauseSink() = default;

    // A clause of the formula; an empty one says there is no timetable.
    virtual void Clause(const std::vector<int>& lits) = 0;
    // A unary count of `lits` in the direction of "at least": out[k - 1]
    // is true when at least k of them are, for k up to `limit`.
    virtual std::vector<int> CountAtLeast(const std::vector<int>& lits, int limit) = 0;
    // The sum of unary counts, cut at `limit`, in the direction of "at least".
    virtual std::vector<int> SumAtLeast(std::vector<std::vector<int>> parts, int limit) = 0;
    // At most `most` of `lits`; with a switch `relax` (0: none), one more
    // when it is let go.
    virtual void AtMost(const std::vector<int>& lits, int most, int relax) = 0;
    // No more than `most` by the unary count `atLeast`; with a switch
    // `relax`, one more when it is let go.
    virtual void LimitCount(const std::vector<int>& atLeast, int most, int relax) = 0;
};
