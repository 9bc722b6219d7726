// Runs with exclusive teachers (JSHC.txt): the bundled school's two pairs
// never teach at the same period, counted here from the cells; a saved
// timetable where they do is reported and no run writes one; the check
// before a run refuses a pair no week can hold.
#include "RunTestSupport.h"

#include "constraints/ExclusiveTeachers.h"
#include "engine/DataSet.h"
#include "engine/GenerateRun.h"
#include "engine/SchoolCheck.h"
#include "engine/TimetableAudit.h"
#include "foundation/SeededClock.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <memory>

namespace {

using namespace run_test;

constexpr int kYear = 2026;

class ExclusiveTeachersRunTest : public RunTest {
protected:
    SRunResult Generate(std::int64_t seed)
    {
        seeded = std::make_unique<CSeededClock>(seed, kYear);
        settings.clock = seeded.get();
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        return GenerateRun(settings, settings.Context());
    }
    // The periods in which both teachers of the pair teach, by the cells of
    // the saved timetable.
    int SharedPeriods(const CCourse& course, const std::string& first, const std::string& second) const
    {
        int shared = 0;
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                bool a = false;
                bool b = false;
                for (int i = 0; i < course.GetCount(); ++i) {
                    const std::string& id = course.GetTimetableAt(i)->Cell(day, period).TeacherId;
                    a = a || id == first;
                    b = b || id == second;
                }
                shared += a && b ? 1 : 0;
            }
        return shared;
    }

    std::unique_ptr<CSeededClock> seeded;
    CScriptedDialog quiet;
};

// A school of two classes: 数学 of 甲 (A) in the first, 英语 of 乙 (B) in the
// second, `lessons` a week each; the two kept apart.
SSchool TwoApart(int lessons)
{
    SSchool s;
    s.classes = {2, 0, 0, 0, 0, 0};
    s.lessons["数学"] = {lessons};
    s.lessons["英语"] = {lessons};
    s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "女"}};
    s.assignments = {{"A", "甲", 1, 1, "数学", lessons}, {"C", "丙", 1, 1, "英语", lessons},
                     {"C", "丙", 1, 2, "数学", lessons}, {"B", "乙", 1, 2, "英语", lessons}};
    s.exclusiveLevel = 1;
    s.exclusive = {{"A", "B"}};
    return s;
}

TEST_F(ExclusiveTeachersRunTest, TheBundledSchoolsPairsNeverTeachAtTheSamePeriod)
{
    folder.CopyExample("school");
    const CExclusiveTeachers table(quiet, [](const std::string&) { return true; });
    ASSERT_TRUE(table.Binds());
    ASSERT_EQ(table.Pairs().size(), 2U);
    for (const std::int64_t seed : {1, 20260901}) {
        const SRunResult run = Generate(seed);
        ASSERT_TRUE(run.complete) << seed << ": " << LastText();
        ASSERT_TRUE(run.saved) << seed;
        CSeededClock readClock(0, kYear);
        CCourse course(quiet, readClock);
        CTecher_Course assignments(quiet, readClock);
        ASSERT_TRUE(quiet.Silent());
        for (const auto& pair : table.Pairs())
            EXPECT_EQ(SharedPeriods(course, pair.first, pair.second), 0) << seed << " " << pair.first;
        EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {}) << seed;
    }
}

// A small school where the pair must use every period between them (the
// third teacher takes the rest): the walk keeps them apart too.
TEST_F(ExclusiveTeachersRunTest, AWeekTheTwoFillTogetherIsFoundAndKeepsThemApart)
{
    Write(TwoApart(3));
    dialog.QueueYesNo(true);
    const SRunResult run = GenerateRun(settings, settings.Context());
    ASSERT_TRUE(run.complete) << LastText();
    ASSERT_TRUE(run.saved);
    CCourse course(quiet, clock);
    CTecher_Course assignments(quiet, clock);
    EXPECT_EQ(SharedPeriods(course, "A", "B"), 0);
    EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
}

// A timetable with the pair in one period breaks the rule: the audit says
// so in the rule's words; without the file the same timetable is sound.
TEST_F(ExclusiveTeachersRunTest, ASavedTimetableWithThePairAtOnceBreaksTheRule)
{
    Write(TwoApart(1));
    {
        CCourse course(quiet, clock);
        ASSERT_TRUE(course.SetLesson(1, 1, 1, 1, "A", "数学"));
        ASSERT_TRUE(course.SetLesson(1, 1, 1, 2, "C", "英语"));
        ASSERT_TRUE(course.SetLesson(1, 2, 1, 1, "B", "英语"));
        ASSERT_TRUE(course.SetLesson(1, 2, 1, 3, "C", "数学"));
        ASSERT_TRUE(course.Save(false));
    }
    CCourse course(quiet, clock);
    CTecher_Course assignments(quiet, clock);
    const std::vector<std::string> faults = AuditRules(course, assignments);
    ASSERT_EQ(faults.size(), 1U) << testing::PrintToString(faults);
    EXPECT_EQ(faults[0], "甲(A)与乙(B)在星期一第一节都有课, 不合教师互斥");

    std::filesystem::remove(folder.Path() / CExclusiveTeachers::kFileName);
    CCourse without(quiet, clock);
    EXPECT_EQ(AuditRules(without, assignments), std::vector<std::string> {});
}

// 数学 of 甲 (A) in 初一(1) and 英语 of 乙 (B) in 初二(1), `lessons` a week
// each, the two kept apart.
SSchool TwoGradesApart(int lessons)
{
    SSchool s;
    s.classes = {1, 1, 0, 0, 0, 0};
    s.lessons["数学"] = {lessons, 0};
    s.lessons["英语"] = {0, lessons};
    s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
    s.assignments = {{"A", "甲", 1, 1, "数学", lessons}, {"B", "乙", 2, 1, "英语", lessons}};
    s.exclusiveLevel = 1;
    s.exclusive = {{"A", "B"}};
    return s;
}

// The check before a run: a pair with more lessons than the week has
// periods, or than the periods they may teach them in, each alone fitting;
// the run is refused.
TEST_F(ExclusiveTeachersRunTest, TheCheckRefusesAPairNoWeekCanHold)
{
    SSchool narrow = TwoGradesApart(2);
    narrow.subjectLevel = 1;
    narrow.allowed["数学"] = {{1, 1}, {1, 2}};
    narrow.allowed["英语"] = {{1, 1}, {1, 2}};
    SSchool loose = narrow;
    loose.allowed["英语"] = {{1, 3}, {1, 6}};
    struct SCase {
        const char* name;
        SSchool school;
        std::string words; // empty: nothing to say
    };
    const SCase cases[] = {
        {"more than the week", TwoGradesApart(18), "甲(A)与乙(B)教师互斥: 两人每周共有36节课, 一周却只有35节"},
        {"more than their periods", narrow, "甲(A)与乙(B)教师互斥: 两人的课每周共4节, 能排这些课的节次却只有2个"},
        {"room enough", loose, ""},
        {"the week full", TwoGradesApart(17), ""},
    };
    for (const SCase& c : cases) {
        Write(c.school);
        const CDataSet data(quiet, clock);
        const CSchoolCheck check(data, clock.CurrentYear());
        std::vector<std::string> said;
        for (const SSchoolProblem& problem : check.Problems())
            if (problem.file == CExclusiveTeachers::kFileName) {
                EXPECT_EQ(problem.line, 5) << c.name;
                EXPECT_EQ(problem.severity, SSchoolProblem::ESeverity::Infeasible) << c.name;
                said.push_back(problem.text);
            }
        EXPECT_EQ(said, c.words.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.words}) << c.name;
        if (c.words.empty())
            continue;
        dialog.Clear();
        const SRunResult run = GenerateRun(settings, settings.Context());
        EXPECT_TRUE(run.refused) << c.name;
        EXPECT_FALSE(run.saved) << c.name;
    }
}

} // namespace
