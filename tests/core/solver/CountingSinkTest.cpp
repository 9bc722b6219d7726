/*
 * Checks that a sink which only counts variables, clauses and literals reports the size of the
 * formula a real solver sink would write. The same encodings go through both sinks and the totals
 * are compared, so WriteSome must act the same on each call.
 */
#include "solver/CardinalityEncoder.h"
#include "solver/CountingSink.h"
#include "solver/SolverSink.h"

#include <gtest/gtest.h>

#include <cadical.hpp>

namespace {

TEST(CountingSinkTest, CountsVariablesAfterTheFirstAndEveryClauseWithItsLiterals)
{
    // The argument is the number of variables already taken, so the first new one is 11.
    CCountingSink sink(10);
    EXPECT_EQ(sink.Variables(), 10);
    EXPECT_EQ(sink.NewVar(), 11);
    EXPECT_EQ(sink.NewVar(), 12);
    sink.Clause({11, -12});
    sink.Clause(std::vector<int> {});
    sink.Clause(std::vector<int> {1, 2, 3});
    EXPECT_EQ(sink.Variables(), 12);
    // The empty clause counts as a clause without literals: 2 + 0 + 3 gives 5 literals in 3
    // clauses.
    EXPECT_EQ(sink.Clauses(), 3);
    EXPECT_EQ(sink.Literals(), 5);
}

// Writes the same encodings into `sink`.
void WriteSome(IFormulaSink& sink)
{
    CCardinalityEncoder out(sink);
    std::vector<int> lits;
    for (int i = 0; i < 9; ++i)
        lits.push_back(out.NewVar());
    std::vector<int> others;
    for (int i = 0; i < 8; ++i)
        others.push_back(out.NewVar());
    out.AtMost(others, 1);
    out.AtMost(lits, 3, out.NewVar());
    out.Exactly(lits, 4, out.NewVar());
    out.SumAtLeast({out.CountAtLeast({lits[0], lits[1], lits[2]}, 3), out.CountAtLeast({lits[3], lits[4]}, 3)}, 3);
}

TEST(CountingSinkTest, SizesAFormulaAsTheSolversSinkWritesIt)
{
    CCountingSink counted(5);
    WriteSome(counted);
    CaDiCaL::Solver solver;
    // Both sinks start after variable 5, or their variable totals would differ.
    CSolverSink written(solver, 5);
    WriteSome(written);
    EXPECT_GT(counted.Clauses(), 0);
    EXPECT_EQ(counted.Variables(), written.Variables());
    EXPECT_EQ(counted.Clauses(), written.Clauses());
    EXPECT_EQ(counted.Literals(), written.Literals());
    // What the solver was given: the encodings leave it a model.
    EXPECT_EQ(solver.solve(), 10);
}

} // namespace
