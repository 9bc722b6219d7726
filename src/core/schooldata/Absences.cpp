/*
 * Keeps the dated absences of teachers in memory, in file order, and answers who is away when.
 * Load turns each line of the file into a checked record, the edits change only memory, and Store
 * writes the whole table back through Format. PeriodsText and ParsePeriods are the two directions
 * of the period list, and the lookups rely on the ascending order that ParsePeriods gives.
 */
#include "schooldata/Absences.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/DatedFile.h"

#include <algorithm>

bool SAbsence::CoversPeriod(const SSchoolDate& date, int period) const
{
    // The binary search needs the periods ascending. ParsePeriods sorts them, but records handed
    // to Add, Replace or SetRecords are not sorted here and must come in order.
    return Covers(date) && std::binary_search(periods.begin(), periods.end(), period);
}

CAbsences::CAbsences(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CAbsences::Load()
{
    m_Records.clear();
    const auto outcome = CDatedFile::Read(
        m_dialog, kFile, kFileName, kLineLimit, [&] { m_Records.clear(); },
        [&](const CFieldLineFile::SLine& line) -> std::string {
            // The count is checked before any field is fetched by number. A returned text refuses
            // the line, and the record is stored only after all checks, so no half-filled one gets
            // in.
            if (line.fields.size() < kFile.FieldCount())
                return wug::msg::FieldCount(kFile.FieldCount(), line.fields.size());
            SAbsence absence;
            const std::string from = CDatedFile::Field(line, 0);
            const std::string to = CDatedFile::Field(line, 1);
            if (!SSchoolDate::Parse(from, absence.from))
                return wug::msg::BadDate("起始日期", from);
            if (!SSchoolDate::Parse(to, absence.to))
                return wug::msg::BadDate("结束日期", to);
            if (absence.to < absence.from)
                return wug::msg::DateOrder(from, to);
            absence.teacherId = CDatedFile::Field(line, 2);
            if (absence.teacherId.empty())
                return wug::msg::EmptyField("教师编号");
            const std::string periods = CDatedFile::Field(line, 3);
            if (!ParsePeriods(periods, absence.periods))
                return wug::msg::BadPeriods(periods, wug::kPeriodCount);
            absence.reason = CDatedFile::Field(line, 4);
            absence.line = line.lineNumber;
            m_Records.push_back(std::move(absence));
            return {};
        });
    m_bPresent = outcome.present;
    m_bValid = outcome.valid;
    // One refused line leaves the table empty, which looks the same as nobody being away; IsValid
    // tells the two apart.
    if (!m_bValid)
        m_Records.clear();
}

bool CAbsences::Replace(std::size_t index, SAbsence absence)
{
    if (index >= m_Records.size())
        return false;
    m_Records[index] = std::move(absence);
    return true;
}

bool CAbsences::Remove(std::size_t index)
{
    if (index >= m_Records.size())
        return false;
    // Later records move down by one, so indexes and record pointers obtained before the removal
    // no longer fit.
    m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// The pointers lead into m_Records, so use them before the next Load, SetRecords, Add or Remove.
std::vector<const SAbsence*> CAbsences::OfTeacherOn(const std::string& teacherId,
                                                    const SSchoolDate& date) const
{
    std::vector<const SAbsence*> found;
    for (const SAbsence& absence : m_Records)
        if (absence.teacherId == teacherId && absence.Covers(date))
            found.push_back(&absence);
    return found;
}

bool CAbsences::IsAway(const std::string& teacherId, const SSchoolDate& date, int period) const
{
    return std::any_of(m_Records.begin(), m_Records.end(), [&](const SAbsence& absence) {
        return absence.teacherId == teacherId && absence.CoversPeriod(date, period);
    });
}

std::vector<CAbsences::SFault> CAbsences::Faults(const std::set<std::string>& knownTeachers) const
{
    std::vector<SFault> faults;
    for (const SAbsence& absence : m_Records)
        if (!knownTeachers.count(absence.teacherId))
            faults.emplace_back(absence.line, wug::msg::UnknownTeacher(absence.teacherId));
    return faults;
}

std::string CAbsences::Format(const std::vector<SAbsence>& records)
{
    std::vector<std::vector<std::string>> rows;
    // The order of the columns must match the field numbers 0 to 4 that Load reads.
    for (const SAbsence& absence : records)
        rows.push_back({absence.from.Text(), absence.to.Text(), absence.teacherId,
                        PeriodsText(absence.periods), absence.reason});
    return kFile.Format(rows);
}

bool CAbsences::Store() const
{
    // Add does not make a table valid again, so records added after a failed Load are not written
    // either; SetRecords lifts the block.
    if (!m_bValid) {
        m_dialog.Report(wug::msg::PartlyRead(CDataFolder::PathOf(kFileName)));
        return false;
    }
    return CTextFileWriter::Write(m_dialog, CDataFolder::PathOf(kFileName), Format(m_Records));
}

std::string CAbsences::PeriodsText(const std::vector<int>& periods)
{
    std::string text;
    for (std::size_t i = 0; i < periods.size();) {
        // Finds the end of the run that starts at i, which needs ascending input. For 1, 2, 5, 6,
        // 7 the first run has two periods and is written singly, the second has three and becomes
        // a range: "1,2,5-7".
        std::size_t end = i + 1;
        while (end < periods.size() && periods[end] == periods[end - 1] + 1)
            ++end;
        auto add = [&](const std::string& part) { text += (text.empty() ? "" : ",") + part; };
        if (end - i >= 3) {
            add(std::to_string(periods[i]) + "-" + std::to_string(periods[end - 1]));
        } else {
            for (std::size_t k = i; k < end; ++k)
                add(std::to_string(periods[k]));
        }
        i = end;
    }
    return text;
}

bool CAbsences::ParsePeriods(const std::string& text, std::vector<int>& periods)
{
    std::vector<int> read;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = part.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string::npos) {
            if (!CDatedFile::ReadPeriod(part, first))
                return false;
            last = first;
        } else if (!CDatedFile::ReadPeriod(part.substr(0, dash), first)
                   || !CDatedFile::ReadPeriod(part.substr(dash + 1), last) || last < first) {
            return false;
        }
        for (int p = first; p <= last; ++p)
            read.push_back(p);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    std::sort(read.begin(), read.end());
    // Sorting first brings equal periods side by side, the only place adjacent_find looks. "5-7,2"
    // becomes 2, 5, 6, 7, while "1-3,3" holds 3 twice and is refused. The caller's list is changed
    // only on success.
    if (std::adjacent_find(read.begin(), read.end()) != read.end())
        return false;
    periods = std::move(read);
    return true;
}
