#include "schooldata/SchoolDate.h"

#include <cstdio>

namespace {

// Days from 1970-01-01 to the date, by the civil calendar (years of 400
// days' cycles), valid for any year.
long DaysFromCivil(int year, int month, int day)
{
    const long y = month <= 2 ? year - 1 : year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153L * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool SSchoolDate::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int SSchoolDate::DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool SSchoolDate::IsValid() const
{
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month);
}

bool SSchoolDate::Parse(const std::string& text, SSchoolDate& date)
{
    // Exactly "YYYY-MM-DD".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(text[i]))
            return false;
    auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const SSchoolDate read {number(0, 4), number(5, 2), number(8, 2)};
    if (!read.IsValid())
        return false;
    date = read;
    return true;
}

std::string SSchoolDate::Text() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

long SSchoolDate::DayNumber() const
{
    return DaysFromCivil(year, month, day);
}

SSchoolDate SSchoolDate::FromDayNumber(long number)
{
    const long z = number + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

SSchoolDate SSchoolDate::AddDays(long days) const
{
    return FromDayNumber(DayNumber() + days);
}

long SSchoolDate::DaysUntil(const SSchoolDate& other) const
{
    return other.DayNumber() - DayNumber();
}

int SSchoolDate::Weekday() const
{
    // 1970-01-01 was a Thursday (4).
    const long n = DayNumber();
    const long fromMonday = ((n + 3) % 7 + 7) % 7;
    return static_cast<int>(fromMonday) + 1;
}
