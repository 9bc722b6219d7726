// The rule of a teacher's day on its own: the shape of a day, the room a
// day leaves, the clauses through a sink that records them, and its words.
// Whole schools through every judge are in RuleMatrixTest.
#include "../timetable/CourseTestSupport.h"

#include "rules/ClauseSink.h"
#include "rules/TeacherDayRule.h"
#include "timetable/PlacementRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rule = CTeacherDayRule;
using Caps = CTeacherDayRule::SCaps;
using Periods = CTeacherDayRule::DayPeriods;
using EKind = SRuleSwitch::EKind;
constexpr int kNoCap = CTeacherDayRule::kNoCap;
using course_test::CourseTest;

// The day of the periods listed.
Periods Day(std::initializer_list<int> periods)
{
    Periods day = 0;
    for (const int p : periods)
        day |= Rule::Bit(p);
    return day;
}

class CRecordingSink : public IClauseSink {
public:
    int NewVar() override { return ++vars; }
    void Clause(const std::vector<int>& lits) override { clauses.push_back(lits); }
    void Require(const std::vector<int>&) override {}
    std::vector<int> CountExactly(const std::vector<int>&, int) override { return {}; }
    int Exactly(const std::vector<int>&, int, int) override { return 0; }
    std::vector<int> CountAtLeast(const std::vector<int>&, int) override { return {}; }
    std::vector<int> SumAtLeast(std::vector<std::vector<int>>, int) override { return {}; }
    void AtMost(const std::vector<int>& lits, int most, int relax) override { atMost.push_back({lits, most, relax}); }
    void LimitCount(const std::vector<int>&, int, int) override {}

    struct SAtMost {
        std::vector<int> lits;
        int most;
        int relax;
        bool operator==(const SAtMost&) const = default;
    };
    int vars = 100;
    std::vector<std::vector<int>> clauses;
    std::vector<SAtMost> atMost;
};

// The lunch break ends a row: four in the morning and three in the
// afternoon are rows of four and three, never one of seven.
TEST(TeacherDayRuleTest, ARowLiesWithinHalfADay)
{
    struct SCase {
        Periods day;
        int longest;
        int rowCap;
        Periods tooLong;
    };
    const SCase cases[] = {
        {0, 0, 1, 0},
        {Day({1, 3, 5, 7}), 1, 1, 0},
        {Day({1, 2, 3, 4, 5, 6, 7}), 4, 3, Day({1, 2, 3, 4})},
        {Day({1, 2, 3, 4, 5, 6, 7}), 4, 4, 0},
        {Day({3, 4, 5, 6}), 2, 2, 0},
        {Day({3, 4, 5, 6}), 2, 1, Day({3, 4})},
        {Day({1, 5, 6, 7}), 3, 2, Day({5, 6, 7})},
        {Day({2, 3, 6, 7}), 2, 1, Day({2, 3})},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Rule::LongestRow(c.day), c.longest) << c.day;
        EXPECT_EQ(Rule::RowTooLong(c.day, c.rowCap), c.tooLong) << c.day;
        EXPECT_EQ(Rule::Keeps(c.day, {kNoCap, c.rowCap}), c.tooLong == 0) << c.day;
    }
    EXPECT_TRUE(Rule::Keeps(Day({1, 2, 3, 4, 5}), {5, kNoCap}));
    EXPECT_FALSE(Rule::Keeps(Day({1, 2, 3, 5, 6, 7}), {5, 3}));
    EXPECT_FALSE(Caps {}.Bind());
    EXPECT_TRUE((Caps {kNoCap, 3}).Bind());
}

// The most a day holds: the periods he may teach, his caps, and his fixed
// lessons, which stand whatever the caps say.
TEST(TeacherDayRuleTest, TheRoomOfADay)
{
    const Periods all = Day({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Rule::DayRoom(all, 0, {kNoCap, kNoCap}), 7);
    EXPECT_EQ(Rule::DayRoom(all, 0, {5, kNoCap}), 5);
    EXPECT_EQ(Rule::DayRoom(all, 0, {kNoCap, 1}), 4); // 1, 3, 5, 7
    EXPECT_EQ(Rule::DayRoom(all, 0, {kNoCap, 2}), 5); // 1, 2, 4, 5, 6 and the like
    EXPECT_EQ(Rule::DayRoom(Day({1, 2, 3}), 0, {kNoCap, 2}), 2);
    EXPECT_EQ(Rule::DayRoom(0, 0, {5, 3}), 0);
    // A fixed lesson in the middle of the morning leaves 1 and 3 out.
    EXPECT_EQ(Rule::DayRoom(Day({1, 2, 3}), Day({2}), {kNoCap, 1}), 1);
    // Fixed lessons that break the caps themselves.
    EXPECT_EQ(Rule::DayRoom(all, Day({1, 2, 3}), {kNoCap, 2}), -1);
    EXPECT_EQ(Rule::DayRoom(all, Day({1, 3, 5}), {2, kNoCap}), -1);
}

// The day cap counts the periods he teaches, a period with two ways of
// teaching marked by a variable of its own; each window of cap + 1
// periods in a row within a half-day has at most cap of them.
TEST(TeacherDayRuleTest, TheClausesOfADay)
{
    const auto cells = [](int period) {
        if (period == 2)
            return std::vector<int> {2, 3};
        return period <= 4 ? std::vector<int> {period * 10} : std::vector<int> {};
    };
    CRecordingSink sink;
    int askedDay = 0;
    int askedRow = 0;
    Rule::EncodeDay(sink, cells, 0, {3, 2}, [&] { return ++askedDay, 7; }, [&] { return ++askedRow, 0; });
    EXPECT_EQ(sink.clauses, (std::vector<std::vector<int>> {{-2, 101}, {-3, 101}}));
    using A = CRecordingSink::SAtMost;
    EXPECT_EQ(sink.atMost, (std::vector<A> {{{10, 101, 30, 40}, 3, 7}, {{10, 101, 30}, 2, 0}, {{101, 30, 40}, 2, 0}}));
    EXPECT_EQ(askedDay, 1);
    EXPECT_EQ(askedRow, 1);

    // A period the frozen classes hold is taught already: the limits
    // shrink by it, and one that is full already says there is none.
    CRecordingSink frozen;
    Rule::EncodeDay(frozen, cells, Day({1}), {2, kNoCap}, [] { return 0; }, [] { return 0; });
    EXPECT_EQ(frozen.atMost, (std::vector<A> {{{101, 30, 40}, 1, 0}}));
    CRecordingSink broken;
    Rule::EncodeDay(broken, cells, Day({5, 6}), {1, kNoCap}, [] { return 0; }, [] { return 0; });
    ASSERT_FALSE(broken.clauses.empty());
    EXPECT_EQ(broken.clauses.back(), std::vector<int> {});

    // Let go, the row cap allows one more in a row, not any number: the
    // windows one longer keep cap + 1.
    CRecordingSink relaxed;
    Rule::EncodeDay(relaxed, cells, 0, {kNoCap, 1}, [] { return 0; }, [] { return 9; });
    EXPECT_EQ(relaxed.atMost, (std::vector<A> {{{10, 101}, 1, 9},
                                               {{101, 30}, 1, 9},
                                               {{30, 40}, 1, 9},
                                               {{10, 101, 30}, 2, 0},
                                               {{101, 30, 40}, 2, 0}}));

    // No cap that says anything: no switch is made.
    CRecordingSink loose;
    bool asked = false;
    Rule::EncodeDay(loose, cells, 0, {7, 4}, [&] { return asked = true, 1; }, [&] { return asked = true, 1; });
    EXPECT_TRUE(loose.atMost.empty());
    EXPECT_FALSE(asked);
}

TEST(TeacherDayRuleTest, ItsWords)
{
    EXPECT_EQ(Rule::Change(EKind::TeacherDayCap, "017", 4), "在教师日课量中把017的每天最多从4节改为5节");
    EXPECT_EQ(Rule::Change(EKind::TeacherRowCap, "017", 2), "在教师日课量中把017的连续最多从2节改为3节");
    EXPECT_EQ(Rule::Name(EKind::TeacherDayCap, "023", 5), "教师日课量中023的每天最多5节");
    EXPECT_EQ(Rule::TooManyWords("王芳(017)", {5, kNoCap}, 25, 27), "教师王芳(017)在教师日课量中每天最多5节, 每周却有27节课");
    EXPECT_EQ(Rule::TooManyWords("王芳(017)", {5, 1}, 20, 21),
              "教师王芳(017)在教师日课量中每天最多5节、连续最多1节, 按他能上课的节次一周最多能上20节, 每周却有21节课");
    EXPECT_EQ(Rule::MoveRefusal("王芳(017)", "星期一", Day({1, 2, 3, 5, 6, 7}), {5, 3}),
              "王芳(017)星期一已有5节课, 教师日课量每天最多5节");
    EXPECT_EQ(Rule::MoveRefusal("王芳(017)", "星期二", Day({1, 2, 3, 4}), {5, 3}),
              "王芳(017)星期二将连续上4节课, 教师日课量连续最多3节");
    EXPECT_STREQ(Rule::FileName(), "JSRKL.txt");
}

// A teacher who takes one more lesson of a day (a cover) is held to his
// own line's caps or the school's; the walk and the audit hold him alike.
TEST_F(CourseTest, OneMoreLessonTheWalkAndTheAuditKeepTheCaps)
{
    school.dayCapLevel = 1;
    school.dayCap = 3;
    school.rowCap = 2;
    school.teacherDayCaps = {{"T1", 1, 0}};
    auto course = Build();
    const CPlacementRules& rules = course->Rules();
    std::string why;
    EXPECT_TRUE(Rule::AllowsOneMore(rules, "T2", Day({1, 3}), 5, "李雷(T2)", &why));
    EXPECT_TRUE(why.empty());
    EXPECT_FALSE(Rule::AllowsOneMore(rules, "T2", Day({1, 3, 5}), 7, "李雷(T2)", &why));
    EXPECT_EQ(why, "李雷(T2)这天已有3节课, 教师日课量每天最多3节");
    EXPECT_FALSE(Rule::AllowsOneMore(rules, "T2", Day({1, 2}), 3, "李雷(T2)", &why));
    EXPECT_EQ(why, "李雷(T2)这天将连续上3节课, 教师日课量连续最多2节");
    EXPECT_TRUE(Rule::AllowsOneMore(rules, "T2", Day({3, 4}), 5, "李雷(T2)", nullptr)); // lunch ends the row
    EXPECT_FALSE(Rule::AllowsOneMore(rules, "T1", Day({1}), 7, "王芳(T1)", nullptr));
    EXPECT_TRUE(Rule::AllowsOneMore(rules, "T1", 0, 7, "王芳(T1)", nullptr)); // his row cap 0: none

    ASSERT_TRUE(course->SetLesson(1, 1, 1, 1, "T2", "数学"));
    ASSERT_TRUE(course->SetLesson(1, 2, 1, 2, "T2", "数学"));
    EXPECT_FALSE(course->CheckPlacement(2, 1, 1, 3, "T2", "数学", 1));
    EXPECT_TRUE(course->CheckPlacement(2, 1, 1, 5, "T2", "数学", 1));
    EXPECT_TRUE(Rule::Audit(*course).empty());
    ASSERT_TRUE(course->SetLesson(2, 1, 1, 3, "T2", "数学"));
    ASSERT_TRUE(course->SetLesson(1, 1, 2, 1, "T1", "英语"));
    ASSERT_TRUE(course->SetLesson(1, 2, 2, 7, "T1", "英语"));
    EXPECT_EQ(Rule::Audit(*course), (std::vector<std::string> {
                                        "教师王芳(T1)星期二上2节课, 不合教师日课量(JSRKL.txt: 每天最多1节)",
                                        "教师李雷(T2)星期一连续上3节课, 不合教师日课量(JSRKL.txt: 连续最多2节)"}));
}

// Without the file nobody is held.
TEST_F(CourseTest, WithoutTheFileNoTeacherIsHeld)
{
    auto course = Build();
    EXPECT_FALSE(Rule::CapsOf(course->Rules(), "T2", 1).Bind());
    for (int p = 1; p <= 7; ++p)
        ASSERT_TRUE(course->SetLesson(p <= 4 ? 1 : 2, 1, 1, p, "T2", "数学"));
    EXPECT_TRUE(Rule::Audit(*course).empty());
    EXPECT_TRUE(Rule::AllowsOneMore(course->Rules(), "T2", Day({1, 2, 3, 4, 5, 6}), 7, "李雷(T2)", nullptr));
}

} // namespace
