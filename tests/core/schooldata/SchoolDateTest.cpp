/*
 * Checks a date type as a parser of text, as a calendar and as a counter of days. Parse gets good
 * and bad texts, Weekday and DayNumber are compared with known values, and a long walk works out
 * each next date from DaysInMonth and holds AddDays, DayNumber and Weekday to it. The tests share
 * no state. Weekdays run from 1 for Monday to 7 for Sunday.
 */
#include "schooldata/SchoolDate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SchoolDateTest, ParseTakesRealDatesOnlyInTheirOneShape)
{
    struct SCase {
        const char* text;
        bool taken;
    };
    const SCase cases[] = {
        {"2027-03-08", true},  {"2028-02-29", true},  {"2000-02-29", true},
        {"1900-01-01", true},  {"2999-12-31", true},  {"2027-02-29", false},
        {"1900-02-29", false}, {"2027-04-31", false}, {"2027-13-01", false},
        {"2027-00-10", false}, {"2027-03-00", false}, {"1899-12-31", false},
        {"3000-01-01", false}, {"2027-3-8", false},   {"2027/03/08", false},
        {"2027-03-08 ", false}, {" 2027-03-08", false}, {"20270308", false},
        {"2027-03-0x", false}, {"+027-03-08", false}, {"", false},
    };
    for (const SCase& c : cases) {
        // Year 1 is far below 1900, the first year Parse takes, so this value can't come from an
        // accepted text and shows whether a refused one wrote to it.
        SSchoolDate date {1, 2, 3};
        EXPECT_EQ(SSchoolDate::Parse(c.text, date), c.taken) << c.text;
        if (c.taken)
            EXPECT_EQ(date.Text(), c.text);
        else
            EXPECT_EQ(date, (SSchoolDate {1, 2, 3})) << c.text << ": a refused text leaves the date";
    }
}

TEST(SchoolDateTest, WeekdayAndDayNumberOfKnownDates)
{
    struct SCase {
        SSchoolDate date;
        int weekday;
        long number;
    };
    // Day numbers count from 1970-01-01 as 0, so 1900-01-01 is negative. The number fixes the
    // weekday: 20885 leaves 4 when divided by 7, and four days after a Thursday is Monday, 1.
    const SCase cases[] = {
        {{1970, 1, 1}, 4, 0},         {{2027, 3, 8}, 1, 20885},  {{2027, 10, 9}, 6, 21100},
        {{2027, 10, 1}, 5, 21092},    {{2028, 2, 29}, 2, 21243}, {{1900, 1, 1}, 1, -25567},
        {{2999, 12, 31}, 2, 376199}, {{2000, 2, 29}, 2, 11016},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.date.Weekday(), c.weekday) << c.date.Text();
        EXPECT_EQ(c.date.DayNumber(), c.number) << c.date.Text();
        EXPECT_EQ(SSchoolDate::FromDayNumber(c.number), c.date) << c.number;
    }
}

// Walking day by day through every year a file may hold: each next day is
// the calendar's next day, the numbers run on by one and the weekdays turn.
TEST(SchoolDateTest, EveryDayFollowsTheOneBefore)
{
    SSchoolDate date {SSchoolDate::kFirstYear, 1, 1};
    long number = date.DayNumber();
    int weekday = date.Weekday();
    // The loop ends with the last day in `date`, so `next` never steps past kLastYear.
    while (date != SSchoolDate {SSchoolDate::kLastYear, 12, 31}) {
        SSchoolDate next = date;
        // 2027-02-28 becomes day 29, more than the 28 of that month, and so turns into 2027-03-01.
        if (++next.day > SSchoolDate::DaysInMonth(next.year, next.month)) {
            next.day = 1;
            if (++next.month > 12) {
                next.month = 1;
                ++next.year;
            }
        }
        // ASSERT ends the walk at the first wrong day instead of repeating the failure for the
        // days after it.
        ASSERT_TRUE(next.IsValid()) << next.Text();
        ASSERT_EQ(date.AddDays(1), next) << date.Text();
        // The assertion itself moves `number` on, so it can't be dropped alone.
        ASSERT_EQ(next.DayNumber(), ++number) << next.Text();
        // 7 % 7 + 1 gives 1, Monday after Sunday.
        weekday = weekday % 7 + 1;
        ASSERT_EQ(next.Weekday(), weekday) << next.Text();
        date = next;
    }
}

TEST(SchoolDateTest, DayArithmeticAcrossMonthsYearsAndLeapDays)
{
    const SSchoolDate start {2027, 2, 27};
    EXPECT_EQ(start.AddDays(2), (SSchoolDate {2027, 3, 1}));
    EXPECT_EQ((SSchoolDate {2028, 2, 28}).AddDays(1), (SSchoolDate {2028, 2, 29}));
    EXPECT_EQ((SSchoolDate {2027, 12, 31}).AddDays(1), (SSchoolDate {2028, 1, 1}));
    EXPECT_EQ((SSchoolDate {2028, 1, 1}).AddDays(-1), (SSchoolDate {2027, 12, 31}));
    // The leap day 2028-02-29 lies after the result, so 365 days make exactly one year here.
    EXPECT_EQ(start.AddDays(365), (SSchoolDate {2028, 2, 27}));
    EXPECT_EQ(start.DaysUntil({2027, 3, 8}), 9);
    EXPECT_EQ((SSchoolDate {2027, 3, 8}).DaysUntil(start), -9);
    EXPECT_LT((SSchoolDate {2027, 3, 8}), (SSchoolDate {2027, 3, 9}));
    EXPECT_LT((SSchoolDate {2027, 2, 28}), (SSchoolDate {2027, 3, 1}));
    EXPECT_LT((SSchoolDate {2026, 12, 31}), (SSchoolDate {2027, 1, 1}));
    EXPECT_FALSE(SSchoolDate {}.IsValid());
}

} // namespace
