#pragma once

#include "rules/ClauseSink.h"

#include <initializer_list>
#include <vector>

class IFormulaSink;

// The counting encodings of a formula (at most, exactly, unary counts and
// their sums, by totalizers and ladders), written into a formula sink, as
// the rules write their clauses. They know nothing of a school.
//
// A requirement (Require) is a clause of what must hold for the formula's
// demands to be met; it is written with the guard literals added, so that
// it holds while they are false: a solver that assumes their negations
// can then say which demands a proof rests on. The lower bounds of
// Exactly are requirements, its upper bounds plain clauses.
class CCardinalityEncoder final : public IClauseSink {
public:
    explicit CCardinalityEncoder(IFormulaSink& sink);

    // The literals added to every requirement from now on (none: a
    // requirement is a plain clause).
    void Guard(std::vector<int> lits) { m_guard = std::move(lits); }
    bool Guarded() const { return !m_guard.empty(); }

    int NewVar() override;
    void Clause(const std::vector<int>& lits) override;
    void Clause(std::initializer_list<int> lits);
    void Require(const std::vector<int>& lits) override;
    std::vector<int> CountExactly(const std::vector<int>& lits, int limit) override;
    int Exactly(const std::vector<int>& lits, int count, int relax) override;
    int Exactly(const std::vector<int>& lits, int count) { return Exactly(lits, count, 0); }
    std::vector<int> CountAtLeast(const std::vector<int>& lits, int limit) override;
    std::vector<int> SumAtLeast(std::vector<std::vector<int>> parts, int limit) override;
    void AtMost(const std::vector<int>& lits, int most, int relax) override;
    void AtMost(const std::vector<int>& lits, int most) { AtMost(lits, most, 0); }
    void LimitCount(const std::vector<int>& atLeast, int most, int relax) override;

private:
    // Unary count of `lits`: out[k - 1] is true exactly when at least k of
    // them are, for k up to `limit` (the last output also covers more).
    // With AtLeast, only "at least k" makes out[k - 1] true; enough for
    // an upper limit, at half the clauses.
    enum class ECount { Exact, AtLeast };
    std::vector<int> Count(const std::vector<int>& lits, int limit, ECount kind);

    IFormulaSink& m_sink;
    std::vector<int> m_guard;
};
