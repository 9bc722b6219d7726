#pragma once

#include "schooldata/FieldLineFile.h"
#include "schooldata/SchoolDate.h"

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class IUserDialog;

// Days off from `from` to `to`, both included (放假).
struct SHoliday {
    SSchoolDate from;
    SSchoolDate to;
    int line = 0; // where it stands in the file, 0 when not read from it

    bool Covers(const SSchoolDate& date) const { return from <= date && date <= to; }
    bool SameAs(const SHoliday& other) const { return from == other.from && to == other.to; }
};

// A day that runs another weekday's timetable (调休).
struct SMakeUpDay {
    SSchoolDate date;
    int weekday = 0; // 1..5: the weekday whose timetable the date runs
    int line = 0;

    bool SameAs(const SMakeUpDay& other) const
    {
        return date == other.date && weekday == other.weekday;
    }
};

// What kind of day a date is for the school.
enum class ESchoolDayKind {
    Weekday, // Monday to Friday, no holiday: its own weekday's timetable
    MakeUp,  // a make-up day: the weekday it names
    Weekend, // Saturday or Sunday not made up: no school
    Holiday  // inside a holiday and not made up: no school
};

// The school calendar (校历), read from XL.txt and written back to it: the
// one home of that file. The file is optional: without it every Monday to
// Friday is a school day. Each data line is either a holiday (from date, to
// date, "放假") or a make-up day (the date, and "星期一" … "星期五"), each
// field enclosed in tabs.
class CSchoolCalendar {
public:
    static constexpr const char* kFileName = "XL.txt";
    static constexpr int kLineLimit = 9999;
    static constexpr CFieldLineFile kFile {"<xl>", "</xl>", 3};
    // The word of a holiday line.
    static constexpr const char* kHolidayWord = "放假";

    // One line of the file.
    using SEntry = std::variant<SHoliday, SMakeUpDay>;
    using SFault = std::pair<int, std::string>;

    explicit CSchoolCalendar(IUserDialog& dialog);
    CSchoolCalendar(const CSchoolCalendar&) = delete;
    CSchoolCalendar& operator=(const CSchoolCalendar&) = delete;

    // Reads the file afresh by the tagged reading procedure, as CAbsences
    // does. Refused, naming the line, all such lines in one report: a
    // malformed date, a to-date before its from-date, a line that is neither
    // a holiday nor a make-up day, a make-up day listed twice. The calendar
    // is then not valid and holds nothing of the file.
    void Load();
    bool IsValid() const { return m_bValid; }
    bool IsPresent() const { return m_bPresent; }

    // The lines in file order; add, change and remove in memory, Store
    // writes them all.
    const std::vector<SEntry>& Entries() const { return m_Entries; }
    // The whole table given anew, also in place of a file that could not be
    // read (the clerk's choice to write over it).
    void SetEntries(std::vector<SEntry> entries)
    {
        m_Entries = std::move(entries);
        m_bValid = true;
    }
    void Add(SEntry entry) { m_Entries.push_back(std::move(entry)); }
    bool Replace(std::size_t index, SEntry entry);
    bool Remove(std::size_t index);
    // The holidays and the make-up days apart, each in file order.
    std::vector<SHoliday> Holidays() const;
    std::vector<SMakeUpDay> MakeUpDays() const;

    // What kind of day the date is. A make-up day inside a holiday counts
    // as a make-up day.
    ESchoolDayKind KindOf(const SSchoolDate& date) const;
    // The day (1..5) of COURSE.txt the date runs: its own weekday Monday to
    // Friday, or the make-up day's weekday; 0 when it is no school day.
    int TimetableDay(const SSchoolDate& date) const;
    // The first holiday that covers the date, or null.
    const SHoliday* HolidayOn(const SSchoolDate& date) const;
    // The make-up day of that date, or null.
    const SMakeUpDay* MakeUpOn(const SSchoolDate& date) const;

    static std::string Format(const std::vector<SEntry>& entries);
    // Writes the calendar into the data folder's XL.txt at once; failures
    // are reported.
    // A table whose file could not be read whole is not written (that would
    // lose the lines it did not take), until it is given anew.
    bool Store() const;

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    std::vector<SEntry> m_Entries;
};
