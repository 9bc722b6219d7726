#include "RunTestSupport.h"

#include "engine/CompleteSearch.h"
#include "engine/ExactSearch.h"
#include "engine/SchoolModel.h"
#include "engine/TimetableAudit.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

namespace {

using namespace run_test;
using EVerdict = CExactSearch::EVerdict;

// The school in the data folder, with an empty timetable.
struct SSchoolModel {
    explicit SSchoolModel(IClock& clock)
        : course(quiet, clock)
        , assignments(quiet, clock)
    {
        std::string problem;
        EXPECT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
    }
    // The placement written into the timetable and audited.
    std::vector<std::string> Audit(const std::vector<int>& placement, const std::vector<int>& teachers)
    {
        course.DeleteAll();
        const auto& units = model.Units();
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_GE(placement[i], 0);
            if (placement[i] < 0)
                continue;
            const auto& cls = model.Classes()[static_cast<std::size_t>(units[i].cls)];
            for (int k = 0; k < units[i].size; ++k)
                course.SetLesson(cls.grade, cls.classNo, CSchoolModel::DayOf(placement[i] + k),
                                 CSchoolModel::PeriodOf(placement[i] + k),
                                 model.Teachers()[static_cast<std::size_t>(teachers[i])].id,
                                 model.Subjects()[static_cast<std::size_t>(units[i].subject)]);
        }
        return AuditTimetable(course, assignments);
    }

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
    EXPECT_TRUE(school.Audit(search.Placement(), search.Teachers()).empty());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (hint[i] < 0)
            continue;
        EXPECT_EQ(search.Placement()[i], hint[i]) << i;
    }
}

// 体育 may use only Monday's first period, which the third class's teacher
// may not teach: the proof, made on that class, names it.
TEST_F(CompleteSearchTest, AProofOfTheGapNamesItsClasses)
{
    SSchool s;
    s.classes = {3, 0, 0, 0, 0, 0};
    s.lessons["体育"] = {1};
    s.teachers = {{"A", "甲"}, {"B", "乙"}, {"C", "丙"}};
    s.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1}, {"C", "丙", 1, 3, "体育", 1}};
    s.subjectLevel = 1;
    s.allowed["体育"] = {{1, 1}};
    s.teacherTimeLevel = 1;
    s.blocked = {{"C", {{1, 1}}}};
    Write(s);
    SSchoolModel school(clock);
    std::vector<int> hint(school.model.Units().size(), -1);
    for (std::size_t i = 0; i < hint.size(); ++i)
        if (school.model.Units()[i].cls != 2)
            hint[i] = 0;
    CCompleteSearch search(school.model);
    EXPECT_EQ(search.Run(hint, [] { return true; }), EVerdict::NoTimetable);
    EXPECT_EQ(search.ProofClasses(), std::vector<int> {2});
}

} // namespace
