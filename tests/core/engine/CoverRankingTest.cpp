// The candidates for a lesson to cover, as a table of cases: who qualifies
// (free that date with the changes counted, present, not blocked, within
// the age rule's lessons), the order of the rest (this class, this subject,
// this grade, fewest recent covers, fewest lessons that day, number), and
// the reason of each teacher left out, in his rule's own words.
#include "core/engine/CoverTestSupport.h"

#include "engine/CoverRanking.h"

#include <algorithm>
#include <functional>

namespace {

using namespace cover_test;

struct SCase {
    const char* name;
    // Changes to the school, its lessons, absences and records before Build.
    std::function<void(CoverTest&)> setUp;
    std::vector<std::string> order;                           // the qualified, best first
    std::vector<std::pair<std::string, std::string>> leftOut; // teacher, reason
};

// The lesson every case covers: T1's 数学 of 初一(1), Monday period 3.
const std::vector<int> kPeriod3 = {3};

const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> cases = {
        {"ThisClassThenThisSubjectThenNumber",
         [](CoverTest& t) {
             t.lessons.push_back({1, 2, 2, 1, "T4", "数学"}); // 初一(2): the same subject
             t.lessons.push_back({1, 1, 2, 2, "T5", "语文"}); // 初一(1): this class
         },
         {"T5", "T4", "T2", "T3", "T6"},
         {}},
        {"ThisSubjectBeforeThisGrade",
         [](CoverTest& t) {
             t.lessons.push_back({2, 1, 2, 1, "T4", "数学"}); // another grade, the same subject
             t.lessons.push_back({1, 2, 2, 2, "T5", "英语"}); // this grade
         },
         {"T4", "T5", "T2", "T3", "T6"},
         {}},
        {"FewerCoversInTheFourWeeksBefore",
         [](CoverTest& t) {
             t.records.push_back(Cover("2027-03-01", 1, 1, 2, "数学", "T4", "T2"));
             t.records.push_back(Cover("2027-03-02", 1, 1, 2, "数学", "T4", "T2"));
             t.records.push_back(Cover("2027-02-08", 1, 1, 2, "数学", "T4", "T3")); // 4 weeks exactly
             t.records.push_back(Cover("2027-02-07", 1, 1, 2, "数学", "T4", "T5")); // before them
             t.records.push_back(Cover("2027-03-09", 1, 1, 2, "数学", "T4", "T6")); // after the date
         },
         {"T4", "T5", "T6", "T3", "T2"},
         {}},
        {"FewerLessonsThatDayTheCoversCounted",
         [](CoverTest& t) {
             t.lessons.push_back({2, 1, 1, 6, "T2", "英语"});
             t.lessons.push_back({2, 1, 1, 7, "T2", "英语"});
             t.lessons.push_back({2, 1, 1, 1, "T6", "英语"});
             t.lessons.push_back({2, 1, 1, 5, "T4", "英语"});
             // T4's lesson of period 5 goes to T3 that date: T3 has one, T4 none.
             t.records.push_back(Cover(kMonday, 5, 2, 1, "英语", "T4", "T3"));
         },
         {"T4", "T5", "T3", "T6", "T2"},
         {}},
        {"BusyAbsentBlockedAndTheAgeRuleLeaveOut",
         [](CoverTest& t) {
             t.lessons.push_back({1, 2, 1, 3, "T2", "英语"});             // busy in period 3
             t.absences.push_back(Away(kMonday, "2027-03-09", "T3", {3})); // away then
             t.absences.push_back(Away(kMonday, kMonday, "T6", {5, 6}));   // away, but not then
             t.school.teacherTimeLevel = 1;
             t.school.blocked = {{"T4", {{1, 3}}}};
             t.school.teachers[4].birthYear = 1950; // 孙强, 76
             t.school.other.ageLevel = 1;
             t.school.other.maleAge = 58;
             t.school.other.maleLessons = 3; // at most 2 a day
             t.lessons.push_back({2, 1, 1, 1, "T5", "英语"});
             t.lessons.push_back({2, 1, 1, 2, "T5", "英语"});
         },
         {"T6"},
         {{"T2", "第3节在初一(2)班上课"},
          {"T3", "请假"},
          {"T4", "第3节: 教师时间约束不许赵敏(T4)在这一节上课"},
          {"T5", "孙强(T5)76岁, 2027-03-08已有2节课, 年龄约束下每天最多上2节"}}},
        {"TheTeachersDayCapsLeaveOut",
         [](CoverTest& t) {
             t.school.dayCapLevel = 1;
             t.school.dayCap = 3;
             t.school.rowCap = 2;
             t.lessons.push_back({2, 1, 1, 1, "T4", "英语"}); // three that day: a fourth is over
             t.lessons.push_back({2, 1, 1, 6, "T4", "英语"});
             t.lessons.push_back({2, 1, 1, 7, "T4", "英语"});
             t.lessons.push_back({2, 2, 1, 2, "T5", "语文"}); // periods 2 and 4: 3 makes a row of 3
             t.lessons.push_back({2, 2, 1, 4, "T5", "语文"});
         },
         {"T2", "T3", "T6"},
         {{"T4", "赵敏(T4)这天已有3节课, 教师日课量每天最多3节"},
          {"T5", "孙强(T5)这天将连续上3节课, 教师日课量连续最多2节"}}},
        {"ACoverThatDateMakesTheCoverBusy",
         [](CoverTest& t) {
             t.lessons.push_back({2, 1, 1, 3, "T4", "英语"});
             t.records.push_back(Cover(kMonday, 3, 2, 1, "英语", "T4", "T2"));
         },
         {"T3", "T4", "T5", "T6"},
         {{"T2", "第3节在初二(1)班上课"}}},
        {"AnExchangeFreesItsTeacher",
         [](CoverTest& t) {
             t.lessons.push_back({1, 2, 1, 3, "T2", "英语"});
             t.lessons.push_back({1, 2, 3, 1, "T3", "语文"});
             // 初一(2): T2's Monday 3 trades with T3's Wednesday 1.
             t.records.push_back(Cover(kMonday, 3, 1, 2, "英语", "T2", "T3", ECoverKind::Exchange, "2027-03-10", 1));
         },
         {"T2", "T4", "T5", "T6"},
         {{"T3", "第3节在初一(2)班上课"}}},
    };
    return cases;
}

class CoverRankingTest : public CoverTest, public ::testing::WithParamInterface<SCase> {};

TEST_P(CoverRankingTest, RanksAndLeavesOut)
{
    const SCase& c = GetParam();
    lessons.push_back({1, 1, 1, 3, "T1", "数学"});
    c.setUp(*this);
    Build();
    absences.push_back(Away(kMonday, kMonday, "T1", {1, 2, 3, 4, 5, 6, 7}));
    const CCoverSituation situation = Situation();
    const auto ranked = CCoverRanking(situation).Rank(Lesson(kMonday, 1, 1, "数学", "T1", kPeriod3));
    std::vector<std::string> order;
    for (const SCoverCandidate& candidate : ranked) {
        EXPECT_NE(candidate.teacherId, "T1");
        if (candidate.qualifies)
            order.push_back(candidate.teacherId);
    }
    EXPECT_EQ(order, c.order);
    for (const auto& [teacher, reason] : c.leftOut) {
        const auto found = std::find_if(ranked.begin(), ranked.end(),
                                        [&](const SCoverCandidate& x) { return x.teacherId == teacher; });
        ASSERT_NE(found, ranked.end()) << teacher;
        EXPECT_FALSE(found->qualifies) << teacher;
        EXPECT_EQ(found->reason, reason) << teacher;
    }
    // The qualified come first.
    const auto firstOut = std::find_if(ranked.begin(), ranked.end(),
                                       [](const SCoverCandidate& x) { return !x.qualifies; });
    EXPECT_TRUE(std::all_of(firstOut, ranked.end(), [](const SCoverCandidate& x) { return !x.qualifies; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverRankingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class CoverWordsTest : public CoverTest {};

TEST_F(CoverWordsTest, EachRowSaysWhyItRanksThere)
{
    lessons = {{1, 1, 1, 3, "T1", "数学"}, {1, 1, 2, 1, "T5", "数学"}, {1, 2, 2, 1, "T4", "英语"}};
    Build();
    absences = {Away(kMonday, kMonday, "T1", {3})};
    records = {Cover("2027-03-01", 1, 1, 1, "数学", "T1", "T5"), Cover("2027-03-09", 1, 1, 1, "数学", "T1", "T5"),
               Cover("2027-02-26", 1, 1, 1, "数学", "T1", "T5")};
    const CCoverSituation situation = Situation();
    const auto ranked = CCoverRanking(situation).Rank(Lesson(kMonday, 1, 1, "数学", "T1", {3}));
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].teacherId, "T5");
    EXPECT_EQ(ranked[0].name, "孙强(T5)");
    EXPECT_EQ(ranked[0].Words(), "✓ 本班 ✓ 同科 本周代课 1 节 本月 2 节");
    EXPECT_EQ(ranked[0].recentCovers, 2);
    EXPECT_EQ(ranked[1].teacherId, "T4");
    EXPECT_EQ(ranked[1].Words(), "本周代课 0 节 本月 0 节");
}

} // namespace
