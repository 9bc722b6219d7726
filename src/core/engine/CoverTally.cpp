/*
 * Counts cover records per teacher and lays the counts out as tables. The constructor runs Count
 * once for the whole range and once for each calendar month in it, and Text prints the stored
 * spans without counting again. Heads and Cells must keep the same column order, since Text joins
 * them only by position.
 */
#include "engine/CoverTally.h"

#include "foundation/TextRules.h"
#include "schooldata/Techer.h"

#include <algorithm>
#include <map>

namespace {

// The last day of a month.
SSchoolDate MonthEnd(int year, int month)
{
    // Steps back one day from the first of the next month, which leaves leap years to AddDays. For
    // December 2027 that is 2028-01-01 less a day, 2027-12-31.
    const int nextYear = month == 12 ? year + 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    return SSchoolDate {nextYear, nextMonth, 1}.AddDays(-1);
}

} // namespace

SCoverTallyRow SCoverTallySpan::Total() const
{
    // An exchange that names both teachers stands in two rows, so it adds 2 to the total of
    // exchanges.
    SCoverTallyRow total;
    for (const SCoverTallyRow& row : rows) {
        total.covered += row.covered;
        total.givenAway += row.givenAway;
        total.exchanged += row.exchanged;
    }
    return total;
}

CCoverTally::CCoverTally(const std::vector<SCoverRecord>& records, const CTecher& teachers,
                         const SSchoolDate& from, const SSchoolDate& to)
{
    // Counted before the order of the dates is tested, so a reversed range still has its caption;
    // its rows are empty, as no date passes both bounds.
    m_range = Count(records, teachers, from, to, from.Text() + " 至 " + to.Text());
    if (to < from)
        return;
    for (SSchoolDate start = from; start <= to;) {
        // From 2027-01-20 to 2027-03-10 the spans are 01-20 to 01-31, 02-01 to 02-28 and 03-01 to
        // 03-10. Every start after the first is thus the first of a month.
        const SSchoolDate end = std::min(MonthEnd(start.year, start.month), to);
        m_months.push_back(
            Count(records, teachers, start, end, wug::Format("%d年%d月", start.year, start.month)));
        start = end.AddDays(1);
    }
}

SCoverTallySpan CCoverTally::Count(const std::vector<SCoverRecord>& records, const CTecher& teachers,
                                   const SSchoolDate& from, const SSchoolDate& to, std::string caption)
{
    SCoverTallySpan span;
    span.from = from;
    span.to = to;
    span.caption = std::move(caption);
    std::map<std::string, SCoverTallyRow> rows;
    // A row comes into being at its first count, so teachers without one are not listed.
    auto row = [&](const std::string& id) -> SCoverTallyRow& {
        SCoverTallyRow& entry = rows[id];
        entry.teacherId = id;
        return entry;
    };
    for (const SCoverRecord& record : records) {
        if (record.date < from || to < record.date)
            continue;
        switch (record.kind) {
        case ECoverKind::Substitute:
            // A substitute record without a cover still counts as a lesson given away, but must
            // not open a row for an empty id.
            if (!record.coverId.empty())
                ++row(record.coverId).covered;
            ++row(record.teacherId).givenAway;
            break;
        case ECoverKind::SelfStudy:
            ++row(record.teacherId).givenAway;
            break;
        case ECoverKind::Exchange:
            ++row(record.teacherId).exchanged;
            if (!record.coverId.empty())
                ++row(record.coverId).exchanged;
            break;
        }
    }
    for (auto& [id, entry] : rows) {
        teachers.GetName(id, entry.name);
        span.rows.push_back(entry);
    }
    // The map ordered the ids as plain strings; the table wants them by teacher number.
    std::stable_sort(span.rows.begin(), span.rows.end(), [](const SCoverTallyRow& a, const SCoverTallyRow& b) {
        return wug::TeacherNumberBefore(a.teacherId, b.teacherId);
    });
    return span;
}

const std::vector<std::string>& CCoverTally::Heads()
{
    static const std::vector<std::string> heads = {"编号", "姓名", "代课节数", "被代课节数", "调课节数"};
    return heads;
}

std::vector<std::string> CCoverTally::Cells(const SCoverTallyRow& row)
{
    return {row.teacherId, row.name, std::to_string(row.covered), std::to_string(row.givenAway),
            std::to_string(row.exchanged)};
}

std::string CCoverTally::Text() const
{
    std::string text;
    auto table = [&](const SCoverTallySpan& span) {
        text += std::string(kTitle) + " " + span.caption + "\n";
        auto line = [&](const std::vector<std::string>& cells) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                text += (i ? "\t" : "") + cells[i];
            text += "\n";
        };
        line(Heads());
        for (const SCoverTallyRow& row : span.rows)
            line(Cells(row));
        SCoverTallyRow total = span.Total();
        total.name = "合计";
        line(Cells(total));
    };
    table(m_range);
    // A range within one month has a month table with the same counts as the range, so it is left
    // out.
    if (m_months.size() > 1)
        for (const SCoverTallySpan& month : m_months) {
            text += "\n";
            table(month);
        }
    return text;
}
