/*
 * Counts each clause, then streams its literals to CaDiCaL.
 */
#include "solver/SolverSink.h"

#include <cadical.hpp>

CSolverSink::CSolverSink(CaDiCaL::Solver& solver, int firstVar)
    : CCountingSink(firstVar)
    , m_solver(solver)
{
}

void CSolverSink::AddClause(const int* lits, std::size_t count)
{
    CCountingSink::AddClause(lits, count);
    for (std::size_t i = 0; i < count; ++i)
        m_solver.add(lits[i]);
    // The 0 ends the clause; an empty clause sends nothing else.
    m_solver.add(0);
}
