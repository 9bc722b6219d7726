#include "rules/SpreadRule.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Week = std::array<int, CSpreadRule::kDays>;

TEST(SpreadRuleTest, ACompleteWeekMeetsTheRuleWhenEveryLessonPassesWithItselfTakenOut)
{
    const struct {
        Week counts;
        int doubleDay;
        bool meets;
    } cases[] = {
        {{1, 1, 1, 1, 1}, -1, true},
        {{2, 1, 1, 1, 0}, -1, false}, // a second Monday lesson while Friday has none
        {{2, 1, 1, 1, 0}, 0, true},   // the double lesson counts as one
        {{3, 1, 1, 1, 1}, 0, false},  // a single lesson beside the double one
        {{2, 2, 1, 1, 1}, -1, true},
        {{2, 2, 2, 1, 0}, -1, false},
        {{3, 2, 2, 2, 2}, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpreadRule::Meets(c.counts.data(), c.doubleDay), c.meets)
            << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3] << c.counts[4] << " "
            << c.doubleDay;
}

TEST(SpreadRuleTest, TheWalkTakesALessonOnADayOnlyWhenEveryDayHoldsAsManyAsThatDayNow)
{
    const struct {
        Week counts; // the new lesson not counted
        int day;
        bool allowed;
    } cases[] = {
        {{0, 0, 0, 0, 0}, 0, true},
        {{1, 0, 0, 0, 0}, 0, false}, // a second Monday lesson while the other days have none
        {{1, 0, 0, 0, 0}, 1, true},
        {{1, 1, 1, 1, 0}, 0, false}, // Friday still has none
        {{1, 1, 1, 1, 1}, 0, true},
        {{2, 1, 1, 1, 1}, 0, false},
        {{2, 1, 1, 1, 1}, 4, true},
        {{2, 2, 2, 2, 2}, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpreadRule::AllowsOneMore(c.counts.data(), c.day), c.allowed)
            << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3] << c.counts[4] << " "
            << c.day;
}

TEST(SpreadRuleTest, TheWalkTheRepairAndACompleteWeekAgreeOnOneMoreLesson)
{
    // Every week of up to three lessons a day that meets the rule, and a
    // lesson more on each day: the walk takes it exactly when the week with
    // it meets the rule, and the repair's test of a week then complete
    // says the same.
    CSpreadRule rule;
    int weeks = 0;
    for (int code = 0; code < 4 * 4 * 4 * 4 * 4; ++code) {
        Week week {};
        int rest = code;
        int sum = 0;
        for (int& count : week) {
            count = rest % 4;
            rest /= 4;
            sum += count;
        }
        if (!CSpreadRule::Meets(week.data(), -1))
            continue;
        ++weeks;
        for (int day = 0; day < CSpreadRule::kDays; ++day) {
            Week after = week;
            ++after[static_cast<std::size_t>(day)];
            const bool walk = CSpreadRule::AllowsOneMore(week.data(), day);
            EXPECT_EQ(walk, CSpreadRule::Meets(after.data(), -1)) << code << " " << day;
            EXPECT_EQ(walk, rule.Completable(sum + 1, false, after.data(), -1)) << code << " " << day;
        }
    }
    EXPECT_GT(weeks, 20);
}

TEST(SpreadRuleTest, TheCompleteSearchChoosesAmongEveryWeekThatMeetsTheRule)
{
    const struct {
        int weekly;
        bool hasDouble;
        std::size_t patterns;
    } cases[] = {
        {5, false, 1},  // one a day
        {6, false, 5},  // a day of two
        {7, false, 10}, // two days of two
        {6, true, 5},   // the double lesson's day holds it alone
        {36, false, 0}, // more than a week holds
    };
    for (const auto& c : cases) {
        const auto& patterns = CSpreadRule::Patterns(c.weekly, c.hasDouble);
        EXPECT_EQ(patterns.size(), c.patterns) << c.weekly << " " << c.hasDouble;
        for (const auto& pattern : patterns) {
            int sum = 0;
            for (const int count : pattern.counts)
                sum += count;
            EXPECT_EQ(sum, c.weekly);
            EXPECT_TRUE(CSpreadRule::Meets(pattern.counts.data(), pattern.doubleDay));
            EXPECT_EQ(pattern.doubleDay >= 0, c.hasDouble);
        }
    }
}

TEST(SpreadRuleTest, ItBindsFiveLessonsOrMoreUpToTheBuiltInRulesThreshold)
{
    EXPECT_FALSE(CSpreadRule::Binds(4, 1));
    EXPECT_TRUE(CSpreadRule::Binds(5, 1));
    EXPECT_TRUE(CSpreadRule::Binds(6, 7));
    EXPECT_FALSE(CSpreadRule::Binds(6, 8));
    EXPECT_STREQ(CSpreadRule::Name(), "大于5原则");
}

TEST(SpreadRuleTest, APartialWeekIsAcceptableWhenSomeWayOfAddingTheRestMeetsTheRule)
{
    const struct {
        int weekly;
        bool hasDouble;
        Week counts;
        int doubleDay;
        bool completable;
    } cases[] = {
        {5, false, {1, 1, 0, 0, 0}, -1, true},
        {5, false, {2, 0, 0, 0, 0}, -1, false},
        {6, false, {2, 1, 0, 0, 0}, -1, true},
        {6, false, {2, 2, 0, 0, 0}, -1, false},
        {6, true, {0, 1, 1, 1, 1}, -1, true},  // the double lesson still fits on Monday
        {6, true, {1, 1, 1, 1, 1}, -1, false}, // no day left for it
        {6, true, {2, 0, 0, 0, 0}, 0, true},
        {5, false, {1, 1, 1, 1, 1}, -1, true},
        {5, false, {1, 1, 1, 1, 2}, -1, false}, // more than the week holds
    };
    CSpreadRule rule;
    for (const auto& c : cases)
        EXPECT_EQ(rule.Completable(c.weekly, c.hasDouble, c.counts.data(), c.doubleDay),
                  c.completable)
            << c.weekly << " " << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3]
            << c.counts[4];
}

TEST(SpreadRuleTest, AWeekFitsUnderDailyRoomOnlyWhenTheRuleAllowsIt)
{
    const Week room = {7, 7, 7, 7, 0};
    const bool everyDay[CSpreadRule::kDays] = {true, true, true, true, true};
    EXPECT_FALSE(CSpreadRule::Fits(5, false, room.data(), everyDay)); // one a day, none on Friday
    EXPECT_TRUE(CSpreadRule::Fits(4, false, room.data(), everyDay));
    const Week wide = {7, 7, 7, 7, 7};
    const bool noPair[CSpreadRule::kDays] = {};
    EXPECT_FALSE(CSpreadRule::Fits(6, true, wide.data(), noPair));
    EXPECT_TRUE(CSpreadRule::Fits(6, true, wide.data(), everyDay));
}

} // namespace
