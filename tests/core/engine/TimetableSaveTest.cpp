// The save point of every run and of the adjustment: a timetable that
// breaks a rule is never written, one that only lacks lessons is.
#include "RunTestSupport.h"

#include "engine/TimetableAudit.h"
#include "engine/TimetableSave.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

#include <filesystem>
#include <tuple>

namespace {

using namespace run_test;

// grade, class, day, period, teacher, subject
using SLesson = std::tuple<int, int, int, int, std::string, std::string>;

class TimetableSaveTest : public RunTest {
protected:
    // Two classes of 初一; 甲 teaches both their 数学, 乙 their 体育.
    TimetableSaveTest()
    {
        school.classes = {2, 0, 0, 0, 0, 0};
        school.lessons["数学"] = {2};
        school.lessons["体育"] = {1};
        school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
        school.assignments = {{"A", "甲", 1, 1, "数学", 2}, {"A", "甲", 1, 2, "数学", 2},
                              {"B", "乙", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1}};
        Write(school, old);
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.Path() / name); }

    // A course read from the data as written, holding `lessons`.
    std::unique_ptr<CCourse> Holding(const std::vector<SLesson>& lessons)
    {
        auto course = std::make_unique<CCourse>(quiet, clock, CCourse::EStart::Empty);
        for (const auto& [g, c, d, p, t, s] : lessons)
            course->SetLesson(g, c, d, p, t, s);
        return course;
    }

    SSchool school;
    CScriptedDialog quiet;
    const std::string old = "<course>\n</course>\n";
};

TEST_F(TimetableSaveTest, ATimetableThatBreaksARuleIsNotWritten)
{
    const struct {
        const char* what;
        std::vector<SLesson> lessons;
        std::string fault; // among the faults named
    } cases[] = {
        {"a teacher in two classes at once",
         {{1, 1, 1, 1, "A", "数学"}, {1, 2, 1, 1, "A", "数学"}},
         "教师(编号A)在星期一第一节同时上两个班的课"},
        {"more lessons than the count",
         {{1, 1, 1, 1, "A", "数学"}, {1, 1, 2, 1, "A", "数学"}, {1, 1, 3, 1, "A", "数学"}},
         "初一(1)班: 数学每周应有2节, 课程表里有3节"},
        {"a subject the school does not have",
         {{1, 1, 1, 1, "A", "书法"}},
         "初一(1)班: 课程表里有1节不该有的书法"},
        {"a teacher without a record",
         {{1, 1, 1, 1, "Z", "数学"}},
         "教师(编号Z)在教师档案(JSDAWH.txt)中没有记录, 课程表里却有这个编号的课"},
        {"a teacher not assigned",
         {{1, 1, 1, 1, "B", "数学"}},
         "初一(1)班: 教师(编号B)的数学排了1节, 任课只有0节"},
        {"a class the class counts no longer have",
         {{1, 3, 1, 1, "A", "数学"}},
         "初一(3)班: 班级设置(BJSWH.txt)中没有这个班, 课程表里却有它的课"},
        {"a lesson the rules refuse (one teacher at periods 4 and 5)",
         {{1, 1, 1, 4, "A", "数学"}, {1, 1, 1, 5, "A", "数学"}},
         "初一(1)班 星期一第四节 数学(教师编号A): 不符合排课规则"},
    };
    for (const auto& c : cases) {
        auto course = Holding(c.lessons);
        const CTecher_Course assignments(quiet, clock);
        std::vector<std::string> faults;
        EXPECT_EQ(CTimetableSave::Save(*course, assignments, true, faults),
                  CTimetableSave::EOutcome::Broken)
            << c.what;
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
            << c.what << ": " << testing::PrintToString(faults);
        // Only what breaks a rule is named, not what is still to be placed.
        EXPECT_EQ(faults, AuditRules(*course, assignments)) << c.what;
        EXPECT_EQ(folder.ReadUtf8("COURSE.txt"), "<course>\r\n</course>\r\n") << c.what;
        EXPECT_FALSE(Exists("COURSE_1.txt")) << c.what;
        EXPECT_TRUE(quiet.Silent()) << c.what;
    }
    EXPECT_EQ(CTimetableSave::Refusal(3), "课程表有3处不符合排课规则, 未存盘");
}

// A timetable that only lacks lessons (a run stopped half-way) keeps
// every rule: it is written, the old file kept as a numbered copy.
TEST_F(TimetableSaveTest, AnIncompleteTimetableIsWritten)
{
    auto course = Holding({{1, 1, 1, 1, "A", "数学"}, {1, 2, 1, 2, "A", "数学"}});
    const CTecher_Course assignments(quiet, clock);
    const std::vector<STimetableFault> all = AuditFaults(*course, assignments);
    ASSERT_FALSE(all.empty());
    for (const STimetableFault& fault : all)
        EXPECT_FALSE(fault.breaksRule) << fault.text;
    std::vector<std::string> faults;
    EXPECT_EQ(CTimetableSave::Save(*course, assignments, true, faults),
              CTimetableSave::EOutcome::Saved);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(folder.ReadUtf8("COURSE_1.txt"), "<course>\r\n</course>\r\n");
    EXPECT_NE(folder.ReadUtf8("COURSE.txt").find("\tA#数学\t"), std::string::npos);
}

// The adjustment's save reads the teaching assignments as they are now:
// one taken away since makes the timetable break a rule.
TEST_F(TimetableSaveTest, TheAdjustmentsSaveHoldsTheTimetableAgainstTheAssignmentsOfNow)
{
    auto course = Holding({{1, 1, 1, 1, "A", "数学"}, {1, 1, 2, 1, "A", "数学"}});
    std::vector<std::string> faults;
    EXPECT_EQ(CTimetableSave::Save(*course, false, faults), CTimetableSave::EOutcome::Saved);
    const std::string saved = folder.ReadBytes("COURSE.txt");

    school.assignments[0].weekly = 1;
    WriteSchool(folder, school);
    EXPECT_EQ(CTimetableSave::Save(*course, false, faults), CTimetableSave::EOutcome::Broken);
    EXPECT_EQ(faults, std::vector<std::string> {"初一(1)班: 教师(编号A)的数学排了2节, 任课只有1节"});
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), saved);

    // Assignments that cannot be read: nothing is written, and it is said.
    std::filesystem::remove(folder.Path() / "JSRKWH.txt");
    EXPECT_EQ(CTimetableSave::Save(*course, false, faults), CTimetableSave::EOutcome::Failed);
    EXPECT_FALSE(quiet.Reports().empty());
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), saved);
}

} // namespace
