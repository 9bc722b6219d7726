#pragma once

#include <compare>
#include <string>

// A calendar date (proleptic Gregorian), written "2027-03-08" in the dated
// files and in words. Plain civil-date arithmetic: no clock, no time zone.
struct SSchoolDate {
    // The years a date of the school's files may fall in.
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2999;

    int year = 0;
    int month = 0;
    int day = 0;

    // "2027-03-08" (four digits, two, two, joined by '-') -> true and the
    // date; anything else (another shape, month 13, 2027-02-29, a year
    // outside kFirstYear..kLastYear) -> false and the date untouched.
    static bool Parse(const std::string& text, SSchoolDate& date);
    // "2027-03-08".
    std::string Text() const;
    // Whether the date is a day of the calendar within the years above.
    bool IsValid() const;
    // 1 Monday .. 7 Sunday.
    int Weekday() const;
    // Days since 1970-01-01 (negative before it), for ranges and sorting.
    long DayNumber() const;
    static SSchoolDate FromDayNumber(long number);
    SSchoolDate AddDays(long days) const;
    // The number of days from this date to `other` (negative when before).
    long DaysUntil(const SSchoolDate& other) const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    friend bool operator==(const SSchoolDate&, const SSchoolDate&) = default;
    friend auto operator<=>(const SSchoolDate&, const SSchoolDate&) = default;
};
