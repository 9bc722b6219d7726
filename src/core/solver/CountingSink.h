#pragma once

#include "solver/FormulaSink.h"

// A sink that only counts: the size of a formula (its variables, clauses
// and literals) without keeping it, so that a solver can be sized before
// the formula is written into it.
class CCountingSink : public IFormulaSink {
public:
    // Variables up to `firstVar` are taken already (made before the formula).
    explicit CCountingSink(int firstVar = 0);

    int NewVar() override { return ++m_vars; }
    void AddClause(const int* lits, std::size_t count) override;

    int Variables() const override { return m_vars; }
    std::int64_t Clauses() const override { return m_clauses; }
    std::int64_t Literals() const override { return m_literals; }

private:
    int m_vars;
    std::int64_t m_clauses = 0;
    std::int64_t m_literals = 0;
};
