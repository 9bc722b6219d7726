/*
 * Runs the complete search from a hint that already places part of the school, and checks what it
 * leaves in place and which classes its proof names. The hint has one entry for each unit of the
 * model, -1 where a place is still wanted, so hint, Units() and Placement() share their indexes.
 * In the first test an exact search makes the full timetable that is then opened up again.
 */
#include "RunTestSupport.h"
#include "SearchTestSupport.h"

#include "engine/CompleteSearch.h"
#include "engine/ExactSearch.h"
#include "engine/SchoolModel.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

namespace {

using namespace run_test;
using EVerdict = CExactSearch::EVerdict;

// The school in the data folder, with its fixed lessons only.
struct SSchoolModel {
    explicit SSchoolModel(IClock& clock)
        : course(quiet, clock)
        , assignments(quiet, clock)
    {
        search_test::KeepOnlyFixedLessons(course);
        std::string problem;
        // EXPECT rather than ASSERT: a constructor cannot use ASSERT, which returns from the
        // function. After a failed build the test therefore goes on with the model as it is.
        EXPECT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
    }

    // Stays the first member: members are built in the order declared, and course and assignments
    // take it in their constructors.
    CScriptedDialog quiet;
    CCourse course;
    CTecher_Course assignments;
    CSchoolModel model;
};

class CompleteSearchTest : public RunTest {};

// The bundled school's timetable with two classes' lessons taken out: the
// gap is filled around the other classes, which keep theirs.
TEST_F(CompleteSearchTest, AGapIsFilledAroundTheRestOfTheSchool)
{
    folder.CopyExample("school");
    folder.Write("COURSE.txt", kEmptyTimetable);
    SSchoolModel school(clock);
    CExactSearch first(school.model);
    ASSERT_EQ(first.Run({}, [] { return true; }), EVerdict::Found);
    std::vector<int> hint = first.Placement();
    const auto& units = school.model.Units();
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i].cls == 0 || units[i].cls == 7)
            hint[i] = -1;

    CCompleteSearch search(school.model);
    ASSERT_EQ(search.Run(hint, [] { return true; }), EVerdict::Found);
    EXPECT_TRUE(search_test::AuditPlacement(school.course, school.assignments, school.model, search.Placement(),
                                            search.Teachers())
                    .empty());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (hint[i] < 0)
            continue;
        EXPECT_EQ(search.Placement()[i], hint[i]) << i;
    }
}

// The proof, made on the class the hint leaves short, names it.
TEST_F(CompleteSearchTest, AProofOfTheGapNamesItsClasses)
{
    Write(search_test::ThirdClassWithoutItsPeriod());
    SSchoolModel school(clock);
    std::vector<int> hint(school.model.Units().size(), -1);
    // The other classes' units all get the same place 0, so the hint is no possible timetable;
    // only the units of class 2 are left open.
    for (std::size_t i = 0; i < hint.size(); ++i)
        if (school.model.Units()[i].cls != 2)
            hint[i] = 0;
    CCompleteSearch search(school.model);
    EXPECT_EQ(search.Run(hint, [] { return true; }), EVerdict::NoTimetable);
    EXPECT_EQ(search.ProofClasses(), std::vector<int> {2});
}

} // namespace
