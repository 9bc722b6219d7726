#include "rules/SpreadRule.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace {

using Week = std::array<int, CSpreadRule::kDays>;

TEST(SpreadRuleTest, ACompleteWeekMeetsTheRuleWhenEveryLessonPassesWithItselfTakenOut)
{
    const struct {
        Week counts;
        CSpreadRule::DayMask doubleDays;
        bool meets;
    } cases[] = {
        {{1, 1, 1, 1, 1}, 0, true},
        {{2, 1, 1, 1, 0}, 0, false},   // a second Monday lesson while Friday has none
        {{2, 1, 1, 1, 0}, 0b1, true},  // the double lesson counts as one
        {{3, 1, 1, 1, 1}, 0b1, false}, // a single lesson beside the double one
        {{2, 2, 1, 1, 1}, 0, true},
        {{2, 2, 2, 1, 0}, 0, false},
        {{3, 2, 2, 2, 2}, 0b1, true},
        {{2, 2, 1, 1, 0}, 0b11, true},   // two double lessons, each one lesson of its day
        {{2, 2, 2, 0, 0}, 0b11, false},  // two single lessons on Wednesday, none on Thursday
        {{4, 1, 1, 1, 1}, 0b1, false},   // two single lessons beside the double one
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpreadRule::Meets(c.counts.data(), c.doubleDays), c.meets)
            << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3] << c.counts[4] << " "
            << c.doubleDays;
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
        if (!CSpreadRule::Meets(week.data(), 0))
            continue;
        ++weeks;
        for (int day = 0; day < CSpreadRule::kDays; ++day) {
            Week after = week;
            ++after[static_cast<std::size_t>(day)];
            const bool walk = CSpreadRule::AllowsOneMore(week.data(), day);
            EXPECT_EQ(walk, CSpreadRule::Meets(after.data(), 0)) << code << " " << day;
            EXPECT_EQ(walk, rule.Completable(sum + 1, 0, after.data(), 0)) << code << " " << day;
        }
    }
    EXPECT_GT(weeks, 20);
}

TEST(SpreadRuleTest, TheCompleteSearchChoosesAmongEveryWeekThatMeetsTheRule)
{
    const struct {
        int weekly;
        int doubles;
        std::size_t patterns;
    } cases[] = {
        {5, 0, 1},  // one a day
        {6, 0, 5},  // a day of two
        {7, 0, 10}, // two days of two
        {6, 1, 5},  // the double lesson's day holds it alone
        {7, 2, 10}, // each double lesson's day holds it alone
        {6, 3, 10}, // three double lessons, each one lesson of its day: any three days
        {36, 0, 0}, // more than a week holds
    };
    for (const auto& c : cases) {
        const auto& patterns = CSpreadRule::Patterns(c.weekly, c.doubles);
        EXPECT_EQ(patterns.size(), c.patterns) << c.weekly << " " << c.doubles;
        for (const auto& pattern : patterns) {
            int sum = 0;
            for (const int count : pattern.counts)
                sum += count;
            EXPECT_EQ(sum, c.weekly);
            EXPECT_TRUE(CSpreadRule::Meets(pattern.counts.data(), pattern.doubleDays));
            EXPECT_EQ(std::popcount(pattern.doubleDays), c.doubles);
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
        int doubles;
        Week counts;
        CSpreadRule::DayMask doubleDays;
        bool completable;
    } cases[] = {
        {5, 0, {1, 1, 0, 0, 0}, 0, true},
        {5, 0, {2, 0, 0, 0, 0}, 0, false},
        {6, 0, {2, 1, 0, 0, 0}, 0, true},
        {6, 0, {2, 2, 0, 0, 0}, 0, false},
        {6, 1, {0, 1, 1, 1, 1}, 0, true},  // the double lesson still fits on Monday
        {6, 1, {1, 1, 1, 1, 1}, 0, false}, // no day left for it
        {6, 1, {2, 0, 0, 0, 0}, 0b1, true},
        {7, 2, {2, 0, 1, 1, 1}, 0b1, true},  // the second double lesson on Tuesday
        {7, 2, {2, 1, 1, 1, 1}, 0b1, false}, // no day left for the second
        {5, 0, {1, 1, 1, 1, 1}, 0, true},
        {5, 0, {1, 1, 1, 1, 2}, 0, false}, // more than the week holds
    };
    CSpreadRule rule;
    for (const auto& c : cases)
        EXPECT_EQ(rule.Completable(c.weekly, c.doubles, c.counts.data(), c.doubleDays),
                  c.completable)
            << c.weekly << " " << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3]
            << c.counts[4];
}

TEST(SpreadRuleTest, AWeekFitsUnderDailyRoomOnlyWhenTheRuleAllowsIt)
{
    const Week room = {7, 7, 7, 7, 0};
    const bool everyDay[CSpreadRule::kDays] = {true, true, true, true, true};
    EXPECT_FALSE(CSpreadRule::Fits(5, 0, room.data(), everyDay)); // one a day, none on Friday
    EXPECT_TRUE(CSpreadRule::Fits(4, 0, room.data(), everyDay));
    const Week wide = {7, 7, 7, 7, 7};
    const bool noPair[CSpreadRule::kDays] = {};
    EXPECT_FALSE(CSpreadRule::Fits(6, 1, wide.data(), noPair));
    EXPECT_TRUE(CSpreadRule::Fits(6, 1, wide.data(), everyDay));
    const bool onePairDay[CSpreadRule::kDays] = {true, false, false, false, false};
    EXPECT_TRUE(CSpreadRule::Fits(7, 1, wide.data(), onePairDay));
    EXPECT_FALSE(CSpreadRule::Fits(7, 2, wide.data(), onePairDay)); // the second needs another day
    const bool twoPairDays[CSpreadRule::kDays] = {true, true, false, false, false};
    EXPECT_TRUE(CSpreadRule::Fits(7, 2, wide.data(), twoPairDays));
}

} // namespace
