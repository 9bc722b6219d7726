#include "schooldata/SchoolCalendar.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// 国庆: 2027-10-01 (Friday) to 2027-10-07 (Thursday) off, with 2027-09-26
// (Sunday) running Thursday's timetable, 2027-10-09 (Saturday) Monday's, and
// 2027-10-03 (Sunday, inside the holiday) Friday's; 2027-11-17 (Wednesday)
// runs Friday's.
const char kCalendar[] = "<xl>\n"
                         "\t2027-10-01\t2027-10-07\t放假\t\n"
                         "\t2027-09-26\t星期四\t\n"
                         "\t2027-10-09\t星期一\t\n"
                         "\t2027-10-03\t星期五\t\n"
                         "\t2027-11-17\t星期五\t\n"
                         "\t2027-10-05\t2027-10-06\t放假\t\n"
                         "</xl>\n";

TEST(SchoolCalendarTest, EachDateRunsItsTimetableDayOrNone)
{
    CTempDataFolder folder;
    CScriptedDialog dialog;
    folder.Write(CSchoolCalendar::kFileName, kCalendar);
    const CSchoolCalendar calendar(dialog);
    ASSERT_TRUE(calendar.IsValid());
    ASSERT_TRUE(dialog.Silent());

    struct SCase {
        SSchoolDate date;
        ESchoolDayKind kind;
        int day;
        int holidayLine; // the holiday named for it, 0 for none
    };
    const SCase cases[] = {
        {{2027, 9, 27}, ESchoolDayKind::Weekday, 1, 0},  // Monday
        {{2027, 9, 30}, ESchoolDayKind::Weekday, 4, 0},  // Thursday
        {{2027, 9, 25}, ESchoolDayKind::Weekend, 0, 0},  // Saturday
        {{2027, 9, 26}, ESchoolDayKind::MakeUp, 4, 0},   // Sunday made up
        {{2027, 10, 1}, ESchoolDayKind::Holiday, 0, 2},  // first day off
        {{2027, 10, 4}, ESchoolDayKind::Holiday, 0, 2},  // Monday off
        {{2027, 10, 2}, ESchoolDayKind::Holiday, 0, 2},  // Saturday inside the holiday
        {{2027, 10, 3}, ESchoolDayKind::MakeUp, 5, 2},   // made up inside the holiday
        {{2027, 10, 6}, ESchoolDayKind::Holiday, 0, 2},  // in two holidays: the first named
        {{2027, 10, 7}, ESchoolDayKind::Holiday, 0, 2},  // last day off
        {{2027, 10, 8}, ESchoolDayKind::Weekday, 5, 0},  // Friday after
        {{2027, 10, 9}, ESchoolDayKind::MakeUp, 1, 0},   // Saturday made up
        {{2027, 10, 10}, ESchoolDayKind::Weekend, 0, 0}, // Sunday
        {{2027, 11, 17}, ESchoolDayKind::MakeUp, 5, 0},  // Wednesday running Friday's
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.date.Text());
        EXPECT_EQ(calendar.KindOf(c.date), c.kind);
        EXPECT_EQ(calendar.TimetableDay(c.date), c.day);
        const SHoliday* holiday = calendar.HolidayOn(c.date);
        EXPECT_EQ(holiday ? holiday->line : 0, c.holidayLine);
        EXPECT_EQ(calendar.MakeUpOn(c.date) != nullptr, c.kind == ESchoolDayKind::MakeUp);
    }
    EXPECT_EQ(calendar.Holidays().size(), 2U);
    EXPECT_EQ(calendar.MakeUpDays().size(), 4U);
}

// Without the file every Monday to Friday is a school day running its own
// weekday, and every weekend day is off.
TEST(SchoolCalendarTest, WithoutTheFileTheWeekdaysRun)
{
    CTempDataFolder folder;
    CScriptedDialog dialog;
    const CSchoolCalendar calendar(dialog);
    ASSERT_TRUE(calendar.IsValid());
    SSchoolDate date {2027, 3, 8}; // a Monday
    for (int i = 0; i < 14; ++i, date = date.AddDays(1)) {
        const int weekday = date.Weekday();
        EXPECT_EQ(calendar.TimetableDay(date), weekday <= 5 ? weekday : 0) << date.Text();
        EXPECT_EQ(calendar.KindOf(date),
                  weekday <= 5 ? ESchoolDayKind::Weekday : ESchoolDayKind::Weekend);
    }
    EXPECT_TRUE(dialog.Silent());
}

// The calendar edited in memory answers at once; a removed make-up day is
// a weekend again.
TEST(SchoolCalendarTest, EditsInMemoryAnswerAtOnce)
{
    CTempDataFolder folder;
    CScriptedDialog dialog;
    folder.Write(CSchoolCalendar::kFileName, kCalendar);
    CSchoolCalendar calendar(dialog);
    ASSERT_TRUE(calendar.Remove(2)); // 2027-10-09 星期一
    EXPECT_EQ(calendar.TimetableDay({2027, 10, 9}), 0);
    ASSERT_TRUE(calendar.Replace(0, SHoliday {{2027, 10, 1}, {2027, 10, 2}, 0}));
    EXPECT_EQ(calendar.TimetableDay({2027, 10, 4}), 1);
    EXPECT_EQ(calendar.TimetableDay({2027, 10, 5}), 0); // the second holiday stands
    EXPECT_FALSE(calendar.Remove(6));
}

} // namespace
