#include "rules/DoubleRule.h"

#include "constraints/DoubleLessons.h"
#include "rules/ClauseSink.h"
#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace school_files;

// One class of 初一 with 物理 from 甲 (T) and 乙 (U), and 语文 from T; with
// `table`, LTYS.txt asks one double lesson of 物理 and none of 语文 and
// sets a break after 第二节.
struct SSchoolWithTable {
    explicit SSchoolWithTable(bool table)
    {
        SSchool s;
        s.lessons["物理"] = {6};
        s.lessons["语文"] = {4};
        s.teachers = {{"T", "甲"}, {"U", "乙"}};
        s.assignments = {{"T", "甲", 1, 1, "物理", 4}, {"U", "乙", 1, 1, "物理", 2}, {"T", "甲", 1, 1, "语文", 4}};
        WriteSchool(folder, s);
        folder.Write("COURSE.txt", kEmptyTimetable);
        if (table)
            folder.Write(CDoubleLessons::kFileName, "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                                                    "\t物理\t1\t0\t0\t0\t0\t0\t0\t0\t\n"
                                                    "\t语文\t0\t0\t0\t0\t0\t0\t0\t0\t\n"
                                                    "</count>\n<break>\n\t2\t\n</break>\n</ltys>\n");
        course = std::make_unique<CCourse>(quiet, clock);
        course->SetLesson(1, 1, 1, 1, "", ""); // the class's timetable
        course->FindTimetable(1, 1, grid);
    }
    void Set(int day, int period, const char* teacher, const char* subject)
    {
        course->SetLesson(1, 1, day, period, teacher, subject);
    }

    CTempDataFolder folder;
    CScriptedDialog quiet;
    CFakeClock clock;
    std::unique_ptr<CCourse> course;
    CCourse_Element* grid = nullptr;
};

TEST(DoubleRuleTest, WithATableNoLessonMakesADoubleLessonItIsNot)
{
    SSchoolWithTable school(true);
    const CDoubleRule rule(school.course->Rules());
    ASSERT_TRUE(rule.Exact());
    EXPECT_EQ(rule.Wanted("物理", 1, false, 6), 1);
    EXPECT_EQ(rule.Wanted("语文", 1, false, 4), 0);
    EXPECT_EQ(rule.Wanted("数学", 1, false, 6), 0);
    // T's 物理 on Monday 第一节 and 第五节, U's on Monday 第七节.
    school.Set(1, 1, "T", "物理");
    school.Set(1, 5, "T", "物理");
    school.Set(1, 7, "U", "物理");
    const struct {
        const char* teacher;
        int day, period;
        bool allowed;
    } singles[] = {
        {"T", 1, 2, false}, // with 第一节 a double lesson
        {"T", 1, 6, false}, // with 第五节
        {"T", 1, 4, true},  // across the midday
        {"T", 1, 3, true},  // next to none of his
        {"U", 1, 6, false}, // with U's 第七节
        {"U", 1, 2, true},  // another teacher's lesson beside T's
        {"T", 2, 2, true},  // another day
    };
    for (const auto& c : singles)
        EXPECT_EQ(rule.AllowsSingle(*school.grid, c.teacher, "物理", c.day, c.period, 1), c.allowed)
            << c.teacher << " " << c.day << "," << c.period;
    // Across the break two lessons stay single lessons.
    school.Set(2, 2, "T", "物理");
    EXPECT_TRUE(rule.AllowsSingle(*school.grid, "T", "物理", 2, 3, 1));

    // The second half of a double lesson in 第六节, its first in 第五节:
    // refused while U's lesson follows it in 第七节 would make a third.
    school.Set(1, 7, "T", "物理");
    EXPECT_FALSE(rule.AllowsSecond(*school.grid, "T", "物理", 1, 6, 1));
    school.Set(1, 7, "", "");
    EXPECT_TRUE(rule.AllowsSecond(*school.grid, "T", "物理", 1, 6, 1));
    // A double lesson on Monday already: no second one that day.
    school.Set(1, 2, "T", "物理");
    EXPECT_FALSE(rule.AllowsSecond(*school.grid, "T", "物理", 1, 6, 1));
    EXPECT_EQ(rule.CountIn(*school.grid, "物理"), 1);
    EXPECT_TRUE(rule.InDouble(*school.grid, 1, 2, 1));
    EXPECT_FALSE(rule.InDouble(*school.grid, 1, 5, 1));
}

TEST(DoubleRuleTest, WithoutATableOnlyThe语文DoubleCountsAndNothingIsRefused)
{
    SSchoolWithTable school(false);
    const CDoubleRule rule(school.course->Rules());
    ASSERT_FALSE(rule.Exact());
    EXPECT_EQ(rule.Wanted("语文", 1, false, 4), 1);
    EXPECT_EQ(rule.Wanted("物理", 1, false, 6), 0);
    school.Set(1, 1, "T", "物理");
    school.Set(1, 2, "T", "物理");
    EXPECT_TRUE(rule.AllowsSingle(*school.grid, "T", "物理", 1, 3, 1));
    EXPECT_EQ(rule.CountIn(*school.grid, "物理"), 0);
    EXPECT_FALSE(rule.InDouble(*school.grid, 1, 1, 0));
    school.Set(2, 2, "T", "语文");
    school.Set(2, 3, "T", "语文");
    EXPECT_EQ(rule.CountIn(*school.grid, "语文"), 1);
    EXPECT_TRUE(rule.InDouble(*school.grid, 2, 3, 0));
    EXPECT_EQ(rule.NeighbourSlot(0, true, 1), -1); // the repair needs no room either
}

TEST(DoubleRuleTest, WithATableASubjectWithoutDoublesHasNoDoubleLessonRule)
{
    SSchoolWithTable school(true);
    const CDoubleRule rule(school.course->Rules());
    ASSERT_TRUE(rule.Exact());
    // T's 语文 (0 in the table) on Monday 第一节, 第二节 and 第三节.
    school.Set(1, 1, "T", "语文");
    EXPECT_TRUE(rule.AllowsSingle(*school.grid, "T", "语文", 1, 2, 0));
    EXPECT_TRUE(school.course->CheckPlacement(1, 1, 1, 2, "T", "语文", wug::kBindingLevel));
    school.Set(1, 2, "T", "语文");
    EXPECT_TRUE(school.course->CheckPlacement(1, 1, 1, 3, "T", "语文", wug::kBindingLevel));
    school.Set(1, 3, "T", "语文");
    EXPECT_FALSE(rule.InDouble(*school.grid, 1, 2, 0)); // the optimiser may move them
    EXPECT_EQ(rule.NeighbourSlot(0, true, 0), -1);
    bool breaks = true;
    EXPECT_EQ(rule.Audit(*school.grid, "初一(1)班", "语文", 0, true, breaks), "");
    EXPECT_FALSE(breaks);
    // 物理, which has one: T's lesson beside his own is refused by the walk.
    school.Set(2, 5, "T", "物理");
    EXPECT_FALSE(school.course->CheckPlacement(1, 1, 2, 6, "T", "物理", wug::kBindingLevel));
}

TEST(DoubleRuleTest, WithATableASubjectWithNDoublesHasNoMorePairs)
{
    SSchoolWithTable school(true);
    const CDoubleRule rule(school.course->Rules());
    // 物理 (one double): a double on Monday, then one more pair.
    school.Set(1, 5, "T", "物理");
    school.Set(1, 6, "T", "物理");
    bool breaks = true;
    EXPECT_EQ(rule.Audit(*school.grid, "初一(1)班", "物理", 1, false, breaks), "");
    EXPECT_FALSE(breaks);
    const struct {
        int day, first, last; // T's further 物理 lessons
        const char* words;
    } extra[] = {
        {2, 5, 6, "初一(1)班: 物理每周应有1次连堂, 课程表里有2次, 不合连堂约束"}, // a second double
        {1, 7, 7, "初一(1)班: 物理的单节课与连堂课相连, 不合连堂约束"},           // a run of three
    };
    for (const auto& c : extra) {
        for (int p = c.first; p <= c.last; ++p)
            school.Set(c.day, p, "T", "物理");
        breaks = false;
        EXPECT_EQ(rule.Audit(*school.grid, "初一(1)班", "物理", 1, false, breaks), c.words);
        EXPECT_TRUE(breaks);
        for (int p = c.first; p <= c.last; ++p)
            school.Set(c.day, p, "", "");
    }
    // The walk refuses both: the second half of another double on Monday,
    // and a lesson beside the double.
    EXPECT_FALSE(rule.AllowsSingle(*school.grid, "T", "物理", 1, 7, 1));
    school.Set(2, 5, "T", "物理");
    EXPECT_FALSE(rule.AllowsSingle(*school.grid, "T", "物理", 2, 6, 1));
}

// Keeps the clauses a rule writes.
class CClauses : public IClauseSink {
public:
    std::vector<std::vector<int>> clauses;
    int NewVar() override { return 0; }
    void Clause(const std::vector<int>& lits) override { clauses.push_back(lits); }
    void Require(const std::vector<int>&) override {}
    std::vector<int> CountExactly(const std::vector<int>&, int) override { return {}; }
    int Exactly(const std::vector<int>&, int, int) override { return 0; }
    std::vector<int> CountAtLeast(const std::vector<int>&, int) override { return {}; }
    std::vector<int> SumAtLeast(std::vector<std::vector<int>>, int) override { return {}; }
    void AtMost(const std::vector<int>&, int, int) override {}
    void LimitCount(const std::vector<int>&, int, int) override {}
};

TEST(DoubleRuleTest, TheWalkTheRepairAndTheClausesAgreeOnWhichPeriodsMakeADouble)
{
    SSchoolWithTable school(true);
    const CDoubleRule rule(school.course->Rules());
    // One single lesson's literal per period (10 + period), and a double
    // lesson's in 第五节 and 第六节 (99) beside them.
    CClauses sink;
    rule.EncodeDay(sink, [](int period) {
        std::vector<int> cells {10 + period};
        if (period == 5 || period == 6)
            cells.push_back(99);
        return cells;
    });
    auto forbids = [&](int a, int b) {
        return std::find(sink.clauses.begin(), sink.clauses.end(), std::vector<int> {-a, -b}) != sink.clauses.end();
    };
    for (int p = 1; p < wug::kPeriodCount; ++p) {
        const bool makesDouble = p != 2 && p != 4;
        EXPECT_EQ(forbids(10 + p, 11 + p), makesDouble) << p;
        EXPECT_EQ(rule.CanStartAt(p), makesDouble) << p;
        // The repair: the neighbour that must make way, both ways.
        const int slot = p - 1; // Monday
        EXPECT_EQ(rule.NeighbourSlot(slot, true, 1), makesDouble ? slot + 1 : -1) << p;
        EXPECT_EQ(rule.NeighbourSlot(slot + 1, false, 1), makesDouble ? slot : -1) << p;
        // The walk.
        school.Set(1, p, "T", "物理");
        EXPECT_EQ(rule.AllowsSingle(*school.grid, "T", "物理", 1, p + 1, 1), !makesDouble) << p;
        school.Set(1, p, "", "");
    }
    // The double lesson itself is no clause; a lesson beside it is.
    EXPECT_FALSE(forbids(99, 99));
    EXPECT_FALSE(forbids(14, 99)); // across the midday
    EXPECT_TRUE(forbids(99, 17));
    // The break let go by a switch: the clause holds only while it stands.
    CClauses relaxed;
    rule.EncodeDay(relaxed, [](int period) { return std::vector<int> {10 + period}; },
                   [](int period) { return period == 2 ? 50 : 0; });
    EXPECT_NE(std::find(relaxed.clauses.begin(), relaxed.clauses.end(), std::vector<int> {-12, -13, -50}),
              relaxed.clauses.end());
    EXPECT_EQ(CDoubleRule::BreakChange(2), "在连堂约束中取消第二节后的课间(连堂可以排在第二、三节)");
}

} // namespace
