/*
 * Checks that CTimetableFormula writes the same formula each time, so that a first pass into a
 * CCountingSink gives the true size for a later one. Both tests build the model of the small
 * example on an empty timetable, then call BuildGroups before they size a sink and write. Sizes
 * are compared, not the clauses themselves.
 */
#include "RunTestSupport.h"

#include "engine/ExactSearch.h"
#include "engine/SchoolModel.h"
#include "engine/TimetableFormula.h"
#include "schooldata/Techer_Course.h"
#include "solver/CountingSink.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

namespace {

using namespace run_test;

class TimetableFormulaTest : public RunTest {
protected:
    // The model of the small example, with an empty timetable.
    void Build()
    {
        folder.CopyExample("small");
        // Must follow the copy, which would otherwise decide the timetable, and come before
        // CCourse is created from the folder.
        folder.Write("COURSE.txt", kEmptyTimetable);
        course = std::make_unique<CCourse>(quiet, clock);
        assignments = std::make_unique<CTecher_Course>(quiet, clock);
        std::string problem;
        ASSERT_TRUE(model.Build(*course, *assignments, clock.CurrentYear(), problem)) << problem;
    }

    CScriptedDialog quiet;
    // Pointers, because neither can be read until Build has filled the folder. Both are declared
    // before the model and so are destroyed after it.
    std::unique_ptr<CCourse> course;
    std::unique_ptr<CTecher_Course> assignments;
    CSchoolModel model;
};

TEST_F(TimetableFormulaTest, WrittenAgainItIsTheSameFormulaWithTheSameSwitches)
{
    Build();
    for (const auto encoding : {CTimetableFormula::EEncoding::Rules, CTimetableFormula::EEncoding::WithSwitches}) {
        CTimetableFormula formula(model, encoding, {});
        formula.BuildGroups();
        ASSERT_GT(formula.GroupVariables(), 0);
        CCountingSink first(formula.GroupVariables());
        formula.Write(first);
        // These are copies, taken before the second Write, so the comparisons below set the old
        // state against the new one.
        const auto rules = formula.Switches().Rules();
        const auto vars = formula.Switches().Variables();
        const auto selectors = formula.ClassSelectors();
        CCountingSink second(formula.GroupVariables());
        formula.Write(second);
        EXPECT_GT(first.Clauses(), 0);
        EXPECT_EQ(first.Variables(), second.Variables());
        EXPECT_EQ(first.Clauses(), second.Clauses());
        EXPECT_EQ(first.Literals(), second.Literals());
        EXPECT_EQ(rules, formula.Switches().Rules());
        EXPECT_EQ(vars, formula.Switches().Variables());
        EXPECT_EQ(selectors, formula.ClassSelectors());
        // The plain Rules encoding must have no switches, and WithSwitches must have some.
        EXPECT_EQ(rules.empty(), encoding == CTimetableFormula::EEncoding::Rules);
    }
}

TEST_F(TimetableFormulaTest, TheSearchIsGivenTheFormulaAsTheCountingSinkSizedIt)
{
    Build();
    // The search is expected to use this encoding, so another one here would give other counts.
    CTimetableFormula formula(model, CTimetableFormula::EEncoding::Rules, {});
    formula.BuildGroups();
    CCountingSink counted(formula.GroupVariables());
    formula.Write(counted);
    CExactSearch search(model);
    search.Prepare();
    EXPECT_EQ(search.Variables(), counted.Variables());
    EXPECT_EQ(search.Clauses(), counted.Clauses());
}

} // namespace
