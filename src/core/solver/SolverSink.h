#pragma once

#include "solver/CountingSink.h"

namespace CaDiCaL {
class Solver;
}

// A sink that writes the formula into the CaDiCaL solver, counting it as
// it goes.
class CSolverSink final : public CCountingSink {
public:
    CSolverSink(CaDiCaL::Solver& solver, int firstVar = 0);

    void AddClause(const int* lits, std::size_t count) override;

private:
    CaDiCaL::Solver& m_solver;
};
