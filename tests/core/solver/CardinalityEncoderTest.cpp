/*
 * Checks encodings of \"at most\", \"exactly\" and counted sums of true inputs by brute force.
 * Each case builds a CEncoding, writes one constraint through its encoder into a CaDiCaL solver,
 * and then asks the solver about each assignment of the inputs, comparing the answer with the
 * number of set bits in the mask. Literals are nonzero integers whose sign negates them, and 0
 * stands for \"no literal\". Constraints stay in the solver for good, so each combination of
 * parameters gets a new CEncoding.
 */
#include "solver/CardinalityEncoder.h"
#include "solver/SolverSink.h"

#include <gtest/gtest.h>

#include <bit>
#include <cadical.hpp>
#include <memory>
#include <vector>

namespace {

// Inputs up to this many are tried in every assignment.
constexpr int kMostInputs = 6;

// One encoding over fresh inputs, written into a solver that is then asked
// about every assignment of the inputs.
class CEncoding {
public:
    // The sink is built on the solver and the encoder on the sink, so the members must stay
    // declared in this order: members are initialized in the order of their declaration, not of
    // this list.
    explicit CEncoding(int inputs)
        : m_solver(std::make_unique<CaDiCaL::Solver>())
        , m_sink(*m_solver)
        , m_out(m_sink)
    {
        m_solver->set("quiet", 1);
        for (int i = 0; i < inputs; ++i)
            m_inputs.push_back(m_out.NewVar());
    }

    CCardinalityEncoder& Out() { return m_out; }
    const std::vector<int>& Inputs() const { return m_inputs; }
    // Takes the inputs from `from` up to but not including `to`.
    std::vector<int> Inputs(int from, int to) const
    {
        return {m_inputs.begin() + from, m_inputs.begin() + to};
    }

    // Whether the formula has a model with the inputs as `mask` says (bit
    // i: input i true) and the literals `also` true.
    bool Allows(unsigned mask, const std::vector<int>& also = {})
    {
        // Assumptions hold for the next solve only, so one solver can be asked about mask after
        // mask without an answer affecting the formula.
        for (std::size_t i = 0; i < m_inputs.size(); ++i)
            m_solver->assume((mask >> i) & 1U ? m_inputs[i] : -m_inputs[i]);
        // Zero literals are skipped. A caller without a switch has relax 0 and passes {-relax},
        // which is 0 again and adds no condition.
        for (const int lit : also)
            if (lit != 0)
                m_solver->assume(lit);
        // CaDiCaL returns 10 for satisfiable and 20 for unsatisfiable.
        return m_solver->solve() == 10;
    }
    // With no inputs this is 1: the empty assignment is still tried.
    unsigned Assignments() const { return 1U << m_inputs.size(); }

private:
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    CSolverSink m_sink;
    CCardinalityEncoder m_out;
    std::vector<int> m_inputs;
};

int Ones(unsigned mask)
{
    return std::popcount(mask);
}

TEST(CardinalityEncoderTest, AtMostAllowsExactlyTheAssignmentsWithinItsLimitAndOneMoreWhenLetGo)
{
    for (int n = 0; n <= kMostInputs; ++n)
        for (int most = 0; most <= n; ++most)
            for (const bool withSwitch : {false, true}) {
                CEncoding e(n);
                // Relax 0 asks for a hard limit. With a variable, the limit is hard while that
                // variable is false and one looser while it is true.
                const int relax = withSwitch ? e.Out().NewVar() : 0;
                e.Out().AtMost(e.Inputs(), most, relax);
                // For 3 inputs and at most 1, mask 5 sets two inputs: it is refused while relax is
                // false and allowed once relax is true.
                for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
                    EXPECT_EQ(e.Allows(mask, {-relax}), Ones(mask) <= most)
                        << n << " inputs, at most " << most << ", mask " << mask;
                    if (withSwitch) {
                        EXPECT_EQ(e.Allows(mask, {relax}), Ones(mask) <= most + 1)
                            << n << " inputs, at most " << most << " let go, mask " << mask;
                    }
                }
            }
}

TEST(CardinalityEncoderTest, ExactlyAllowsOnlyItsCountOrOneFewerWhenLetGoAndSaysWhenThereAreFewer)
{
    for (int n = 0; n <= kMostInputs; ++n)
        for (int count = 0; count <= n + 2; ++count)
            for (const bool withSwitch : {false, true}) {
                CEncoding e(n);
                const int relax = withSwitch ? e.Out().NewVar() : 0;
                const int fewer = e.Out().Exactly(e.Inputs(), count, relax);
                // There is nothing to report when no switch was given, or when a count of 0 leaves
                // no room for one fewer.
                if (!withSwitch || count == 0) {
                    EXPECT_EQ(fewer, 0);
                }
                for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
                    const int ones = Ones(mask);
                    EXPECT_EQ(e.Allows(mask, {-relax}), ones == count)
                        << n << " inputs, exactly " << count << ", mask " << mask;
                    if (!withSwitch)
                        continue;
                    // Let go, one fewer is allowed (nothing is with none asked).
                    const bool letGo = ones == count || (count >= 1 && ones == count - 1);
                    EXPECT_EQ(e.Allows(mask, {relax}), letGo)
                        << n << " inputs, exactly " << count << " let go, mask " << mask;
                    // `fewer` is checked only where the let-go formula has a model. With two
                    // inputs short, ones < count holds but no model exists, so the comparison
                    // would fail for the wrong reason.
                    if (fewer != 0 && letGo) {
                        EXPECT_EQ(e.Allows(mask, {relax, fewer}), ones < count) << n << " " << count << " " << mask;
                        EXPECT_EQ(e.Allows(mask, {relax, -fewer}), ones == count) << n << " " << count << " " << mask;
                    }
                }
            }
}

TEST(CardinalityEncoderTest, AnExactCountsOutputsAreTrueExactlyWhenAtLeastThatManyInputsAre)
{
    for (int n = 1; n <= kMostInputs; ++n)
        for (int limit = 1; limit <= n + 1; ++limit) {
            CEncoding e(n);
            const std::vector<int> out = e.Out().CountExactly(e.Inputs(), limit);
            // The outputs stop at the limit or at the number of inputs, whichever is smaller: 6
            // inputs with limit 2 give 2 outputs, 3 inputs with limit 4 give 3.
            ASSERT_EQ(static_cast<int>(out.size()), std::min(n, limit)) << n << " " << limit;
            for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
                EXPECT_TRUE(e.Allows(mask)) << "a count limits nothing: " << n << " " << limit << " " << mask;
                for (int k = 1; k <= static_cast<int>(out.size()); ++k) {
                    // Output k - 1 stands for \"at least k inputs are true\".
                    const int lit = out[static_cast<std::size_t>(k - 1)];
                    // Asking for the output both true and false shows that the inputs fix its
                    // value. With two of three inputs true, outputs 1 and 2 can't be false and
                    // output 3 can't be true.
                    EXPECT_EQ(e.Allows(mask, {lit}), Ones(mask) >= k) << n << " " << limit << " " << mask << " " << k;
                    EXPECT_EQ(e.Allows(mask, {-lit}), Ones(mask) < k) << n << " " << limit << " " << mask << " " << k;
                }
            }
        }
}

TEST(CardinalityEncoderTest, AnAtLeastCountsOutputsCanBeFalseOnlyWhileFewerInputsAreTrue)
{
    for (int n = 1; n <= kMostInputs; ++n)
        for (int limit = 1; limit <= n + 1; ++limit) {
            CEncoding e(n);
            const std::vector<int> out = e.Out().CountAtLeast(e.Inputs(), limit);
            ASSERT_EQ(static_cast<int>(out.size()), std::min(n, limit)) << n << " " << limit;
            for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
                EXPECT_TRUE(e.Allows(mask)) << "a count limits nothing: " << n << " " << limit << " " << mask;
                for (int k = 1; k <= static_cast<int>(out.size()); ++k) {
                    const int lit = out[static_cast<std::size_t>(k - 1)];
                    // Only the false side is asked. The test makes no demand on an output being
                    // true while fewer than k inputs are, so such an output may be used to forbid
                    // a count but not to prove one.
                    EXPECT_EQ(e.Allows(mask, {-lit}), Ones(mask) < k) << n << " " << limit << " " << mask << " " << k;
                }
            }
        }
}

TEST(CardinalityEncoderTest, ALimitOnACountAllowsExactlyTheAssignmentsWithinItAndOneMoreWhenLetGo)
{
    for (int n = 1; n <= kMostInputs; ++n)
        for (int most = 0; most <= n; ++most)
            for (const bool withSwitch : {false, true}) {
                CEncoding e(n);
                const int relax = withSwitch ? e.Out().NewVar() : 0;
                // Counting to most + 2 gives the outputs that both limits need. For most = 2,
                // output 3 marks the step beyond the hard limit and output 4 the step beyond the
                // loosened one. With fewer inputs than that the outputs simply end sooner.
                e.Out().LimitCount(e.Out().CountAtLeast(e.Inputs(), most + 2), most, relax);
                for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
                    EXPECT_EQ(e.Allows(mask, {-relax}), Ones(mask) <= most) << n << " " << most << " " << mask;
                    if (withSwitch) {
                        EXPECT_EQ(e.Allows(mask, {relax}), Ones(mask) <= most + 1) << n << " " << most << " " << mask;
                    }
                }
            }
}

TEST(CardinalityEncoderTest, ASumOfCountsCanBeFalseAtKOnlyWhileThePartsHoldFewerThanKInAll)
{
    for (int n = 1; n <= kMostInputs; ++n)
        for (int partsOf = 1; partsOf <= 3; ++partsOf)
            for (int limit = 1; limit <= n + 1; ++limit) {
                CEncoding e(n);
                std::vector<std::vector<int>> parts;
                // Cuts the inputs into groups of partsOf, the last possibly shorter: 5 inputs in
                // threes give inputs 0 to 2 and 3 to 4. Each group is counted to the full limit,
                // since one group alone may reach it.
                for (int from = 0; from < n; from += partsOf)
                    parts.push_back(e.Out().CountAtLeast(e.Inputs(from, std::min(n, from + partsOf)), limit));
                const std::vector<int> sum = e.Out().SumAtLeast(parts, limit);
                // The size depends on the inputs in all groups together: 5 inputs in pairs have 2,
                // 2 and 1 outputs, and with limit 4 the sum has 4.
                ASSERT_EQ(static_cast<int>(sum.size()), std::min(n, limit)) << n << " " << partsOf << " " << limit;
                for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
                    EXPECT_TRUE(e.Allows(mask)) << n << " " << partsOf << " " << limit << " " << mask;
                    for (int k = 1; k <= static_cast<int>(sum.size()); ++k) {
                        const int lit = sum[static_cast<std::size_t>(k - 1)];
                        EXPECT_EQ(e.Allows(mask, {-lit}), Ones(mask) < k)
                            << n << " " << partsOf << " " << limit << " " << mask << " " << k;
                    }
                }
            }
}

TEST(CardinalityEncoderTest, ARequirementHoldsOnlyWhileItsGuardIsFalse)
{
    // Exactly's lower bound is a requirement, its upper bound a clause: with
    // the guard true, fewer are allowed, never more.
    constexpr int n = 4;
    for (int count = 0; count <= n; ++count) {
        CEncoding e(n);
        const int guard = e.Out().NewVar();
        // The guard covers what is written from here until Guard is called with an empty list, so
        // it must be set before Exactly.
        e.Out().Guard({guard});
        EXPECT_TRUE(e.Out().Guarded());
        e.Out().Exactly(e.Inputs(), count);
        e.Out().Guard({});
        EXPECT_FALSE(e.Out().Guarded());
        for (unsigned mask = 0; mask < e.Assignments(); ++mask) {
            EXPECT_EQ(e.Allows(mask, {-guard}), Ones(mask) == count) << count << " " << mask;
            // For count 2 a true guard admits 0, 1 or 2 true inputs; 3 stays forbidden.
            EXPECT_EQ(e.Allows(mask, {guard}), Ones(mask) <= count) << count << " " << mask;
        }
    }
}

} // namespace
