/*
 * Tallies formula size from clause lengths alone, never reading the literals.
 */
#include "solver/CountingSink.h"

CCountingSink::CCountingSink(int firstVar)
    : m_vars(firstVar)
{
}

void CCountingSink::AddClause(const int* /*lits*/, std::size_t count)
{
    ++m_clauses;
    m_literals += static_cast<std::int64_t>(count);
}
