#pragma once

#include "schooldata/FieldLineFile.h"
#include "schooldata/SchoolDate.h"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IUserDialog;

// One absence: the teacher is away in `periods` of every school day from
// `from` to `to`, both included.
struct SAbsence {
    SSchoolDate from;
    SSchoolDate to;
    std::string teacherId;
    std::vector<int> periods; // ascending, each once, 1..7
    std::string reason;       // 病假, 事假, 公出, 培训 or free text
    int line = 0;             // where it stands in the file, 0 when not read from it

    // Whether the absence covers that date (the calendar aside).
    bool Covers(const SSchoolDate& date) const { return from <= date && date <= to; }
    // Whether the teacher is away in that period of a date the absence covers.
    bool CoversPeriod(const SSchoolDate& date, int period) const;
    // The same absence, wherever it was read from.
    bool SameAs(const SAbsence& other) const
    {
        return from == other.from && to == other.to && teacherId == other.teacherId
            && periods == other.periods && reason == other.reason;
    }
};

// The absences (请假登记), read from QJDJ.txt and written back to it: the one
// home of that file. The file is optional: without it no one is away.
// Each data line is one absence: from date, to date, teacher number,
// periods ("1-7", "5-7", "2,3") and reason, each enclosed in tabs.
class CAbsences {
public:
    static constexpr const char* kFileName = "QJDJ.txt";
    static constexpr int kLineLimit = 99999;
    static constexpr CFieldLineFile kFile {"<qjdj>", "</qjdj>", 5};

    // A line that cannot be taken: where it stands, and what is wrong.
    using SFault = std::pair<int, std::string>;

    explicit CAbsences(IUserDialog& dialog);
    CAbsences(const CAbsences&) = delete;
    CAbsences& operator=(const CAbsences&) = delete;

    // Reads the file afresh by the tagged reading procedure. A file that is
    // absent is no fault and says nothing; one that is there but cannot be
    // read whole is a fault (the damaged-file question for a broken frame,
    // the reading's own reports for text that is not GBK). A line with a
    // malformed date, a to-date before its from-date, periods that are not
    // a list of periods 1 to 7, or no teacher number is reported naming the
    // line, all such lines in one report; the table is then not valid and
    // holds nothing of the file.
    void Load();
    bool IsValid() const { return m_bValid; }
    // Whether the file was there when it was read.
    bool IsPresent() const { return m_bPresent; }

    // The absences in file order; add, change and remove in memory, Store
    // writes them all.
    const std::vector<SAbsence>& Records() const { return m_Records; }
    // The whole table given anew, also in place of a file that could not be
    // read (the clerk's choice to write over it).
    void SetRecords(std::vector<SAbsence> records)
    {
        m_Records = std::move(records);
        m_bValid = true;
    }
    void Add(SAbsence absence) { m_Records.push_back(std::move(absence)); }
    // False when there is no record at that index.
    bool Replace(std::size_t index, SAbsence absence);
    bool Remove(std::size_t index);

    // The absences of that teacher that cover that date, in file order.
    std::vector<const SAbsence*> OfTeacherOn(const std::string& teacherId,
                                             const SSchoolDate& date) const;
    // Whether the teacher is away in that period of that date.
    bool IsAway(const std::string& teacherId, const SSchoolDate& date, int period) const;

    // Each record whose teacher is not among `knownTeachers`, with its line
    // (wug::msg::RefusedLines makes the report of them).
    std::vector<SFault> Faults(const std::set<std::string>& knownTeachers) const;

    // The file's text for the absences, each line ending in a line feed.
    static std::string Format(const std::vector<SAbsence>& records);
    // Writes the absences into the data folder's QJDJ.txt at once (a
    // temporary file renamed over the old one); failures are reported.
    // A table whose file could not be read whole is not written (that would
    // lose the lines it did not take), until it is given anew.
    bool Store() const;

    // Periods as the file writes them: runs of three or more as "5-7", the
    // others one by one, joined by ',' ("1-7", "2,3", "1,2,5-7").
    static std::string PeriodsText(const std::vector<int>& periods);
    // The reverse: a ','-list of periods and ranges "a-b" (a <= b), each
    // period 1 to 7 and named once; false for anything else.
    static bool ParsePeriods(const std::string& text, std::vector<int>& periods);

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    std::vector<SAbsence> m_Records;
};
