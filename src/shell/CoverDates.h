#pragma once

#include "schooldata/SchoolDate.h"

#include <QDate>

// The dates of the cover files in the desktop's date fields.
namespace wug::coverdates {

inline QDate ToQDate(const SSchoolDate& date)
{
    return QDate(date.year, date.month, date.day);
}

inline SSchoolDate FromQDate(const QDate& date)
{
    return SSchoolDate {date.year(), date.month(), date.day()};
}

} // namespace wug::coverdates
