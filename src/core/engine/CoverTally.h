#pragma once

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <string>
#include <vector>

class CTecher;

// One teacher's covers over a span of dates.
struct SCoverTallyRow {
    std::string teacherId;
    std::string name;  // from JSDAWH.txt; empty without a record
    int covered = 0;   // lessons he took for another (代课)
    int givenAway = 0; // his lessons another took, or the class studied alone (代课, 自习)
    int exchanged = 0; // 调课 he took part in, either side
    friend bool operator==(const SCoverTallyRow&, const SCoverTallyRow&) = default;
};

// The tally of one span: a month, or the whole range asked for.
struct SCoverTallySpan {
    SSchoolDate from;
    SSchoolDate to;
    std::string caption; // "2027年3月", or "2027-03-01 至 2027-03-31"
    std::vector<SCoverTallyRow> rows; // teachers with a count, by number
    SCoverTallyRow Total() const;     // the sums, teacher and name empty
};

// 代课统计: per teacher, the lessons covered and given away, and the 调课
// apart, counted from the records, for a range of dates and for each
// month it touches (the months cut to the range). What the desktop shows,
// wug-cli cover --report prints and the workbook holds.
class CCoverTally {
public:
    static constexpr const char* kTitle = "代课统计";

    CCoverTally(const std::vector<SCoverRecord>& records, const CTecher& teachers,
                const SSchoolDate& from, const SSchoolDate& to);

    const SCoverTallySpan& Range() const { return m_range; }
    const std::vector<SCoverTallySpan>& Months() const { return m_months; }

    // The column heads of a span's table: 编号, 姓名, 代课节数, 被代课节数, 调课节数.
    static const std::vector<std::string>& Heads();
    // A row's cells under the heads.
    static std::vector<std::string> Cells(const SCoverTallyRow& row);
    // The tally as text, the range first then each month, a line a row.
    std::string Text() const;

private:
    static SCoverTallySpan Count(const std::vector<SCoverRecord>& records, const CTecher& teachers,
                                 const SSchoolDate& from, const SSchoolDate& to, std::string caption);

    SCoverTallySpan m_range;
    std::vector<SCoverTallySpan> m_months;
};
