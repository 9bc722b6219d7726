#pragma once

#include <vector>

// Where a rule writes its clauses for the complete search: literals are
// the solver's (a positive number a variable, negative its negation), and
// the counting encodings are the search's own, shared by every rule.
class IClauseSink {
public:
    virtual ~IClauseSink() = default;

    // A variable of the rule's own.
    virtual int NewVar() = 0;
    // A clause of the formula; an empty one says there is no timetable.
    virtual void Clause(const std::vector<int>& lits) = 0;
    // A clause of what the classes the rule writes for must hold (their
    // lessons and what follows from them), so that a proof can name the
    // classes it rests on.
    virtual void Require(const std::vector<int>& lits) = 0;
    // A unary count of `lits`: out[k - 1] is true exactly when at least k
    // of them are, for k up to `limit` (the last output also covers more).
    virtual std::vector<int> CountExactly(const std::vector<int>& lits, int limit) = 0;
    // Exactly `count` of `lits`; with a switch `relax` (0: none), one fewer
    // when it is let go: the literal returned is then true when there are
    // fewer (0 when it cannot tell).
    virtual int Exactly(const std::vector<int>& lits, int count, int relax) = 0;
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
