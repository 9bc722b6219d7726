#include "schooldata/SchoolCalendar.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/DatedFile.h"

#include <map>

namespace {

// The weekday (1..5) a "星期一" … "星期五" names; 0 for any other text.
int WeekdayOf(const std::string& text)
{
    for (int day = 1; day <= wug::kDayCount; ++day)
        if (text == wug::DayName(day))
            return day;
    return 0;
}

} // namespace

CSchoolCalendar::CSchoolCalendar(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CSchoolCalendar::Load()
{
    m_Entries.clear();
    std::map<SSchoolDate, int> makeUpLines; // date, line
    const auto outcome = CDatedFile::Read(
        m_dialog, kFile, kFileName, kLineLimit,
        [&] {
            m_Entries.clear();
            makeUpLines.clear();
        },
        [&](const CFieldLineFile::SLine& line) -> std::string {
            std::size_t used = line.fields.size();
            while (used > 0 && CDatedFile::Field(line, used - 1).empty())
                --used;
            const std::string first = CDatedFile::Field(line, 0);
            if (used == 3) {
                const std::string word = CDatedFile::Field(line, 2);
                if (word != kHolidayWord)
                    return wug::msg::NotHolidayWord(word, kHolidayWord);
                SHoliday holiday;
                const std::string to = CDatedFile::Field(line, 1);
                if (!SSchoolDate::Parse(first, holiday.from))
                    return wug::msg::BadDate("起始日期", first);
                if (!SSchoolDate::Parse(to, holiday.to))
                    return wug::msg::BadDate("结束日期", to);
                if (holiday.to < holiday.from)
                    return wug::msg::DateOrder(first, to);
                holiday.line = line.lineNumber;
                m_Entries.emplace_back(holiday);
                return {};
            }
            if (used == 2) {
                SMakeUpDay makeUp;
                const std::string weekday = CDatedFile::Field(line, 1);
                if (!SSchoolDate::Parse(first, makeUp.date))
                    return wug::msg::BadDate("日期", first);
                makeUp.weekday = WeekdayOf(weekday);
                if (makeUp.weekday == 0)
                    return wug::msg::BadMakeUpWeekday(weekday);
                const auto [at, added] = makeUpLines.emplace(makeUp.date, line.lineNumber);
                if (!added)
                    return wug::msg::MakeUpRepeated(first, at->second);
                makeUp.line = line.lineNumber;
                m_Entries.emplace_back(makeUp);
                return {};
            }
            return wug::msg::CalendarLine(used);
        });
    m_bPresent = outcome.present;
    m_bValid = outcome.valid;
    if (!m_bValid)
        m_Entries.clear();
}

bool CSchoolCalendar::Replace(std::size_t index, SEntry entry)
{
    if (index >= m_Entries.size())
        return false;
    m_Entries[index] = std::move(entry);
    return true;
}

bool CSchoolCalendar::Remove(std::size_t index)
{
    if (index >= m_Entries.size())
        return false;
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::vector<SHoliday> CSchoolCalendar::Holidays() const
{
    std::vector<SHoliday> holidays;
    for (const SEntry& entry : m_Entries)
        if (const auto* holiday = std::get_if<SHoliday>(&entry))
            holidays.push_back(*holiday);
    return holidays;
}

std::vector<SMakeUpDay> CSchoolCalendar::MakeUpDays() const
{
    std::vector<SMakeUpDay> days;
    for (const SEntry& entry : m_Entries)
        if (const auto* makeUp = std::get_if<SMakeUpDay>(&entry))
            days.push_back(*makeUp);
    return days;
}

const SHoliday* CSchoolCalendar::HolidayOn(const SSchoolDate& date) const
{
    for (const SEntry& entry : m_Entries)
        if (const auto* holiday = std::get_if<SHoliday>(&entry); holiday && holiday->Covers(date))
            return holiday;
    return nullptr;
}

const SMakeUpDay* CSchoolCalendar::MakeUpOn(const SSchoolDate& date) const
{
    for (const SEntry& entry : m_Entries)
        if (const auto* makeUp = std::get_if<SMakeUpDay>(&entry); makeUp && makeUp->date == date)
            return makeUp;
    return nullptr;
}

ESchoolDayKind CSchoolCalendar::KindOf(const SSchoolDate& date) const
{
    if (MakeUpOn(date))
        return ESchoolDayKind::MakeUp;
    if (HolidayOn(date))
        return ESchoolDayKind::Holiday;
    return date.Weekday() <= wug::kDayCount ? ESchoolDayKind::Weekday : ESchoolDayKind::Weekend;
}

int CSchoolCalendar::TimetableDay(const SSchoolDate& date) const
{
    switch (KindOf(date)) {
    case ESchoolDayKind::Weekday:
        return date.Weekday();
    case ESchoolDayKind::MakeUp:
        return MakeUpOn(date)->weekday;
    case ESchoolDayKind::Weekend:
    case ESchoolDayKind::Holiday:
        break;
    }
    return 0;
}

std::string CSchoolCalendar::Format(const std::vector<SEntry>& entries)
{
    std::string text = std::string(kFile.OpenTag()) + "\n";
    for (const SEntry& entry : entries) {
        if (const auto* holiday = std::get_if<SHoliday>(&entry))
            text += CDatedFile::FormatLine({holiday->from.Text(), holiday->to.Text(), kHolidayWord});
        else if (const auto* makeUp = std::get_if<SMakeUpDay>(&entry))
            text += CDatedFile::FormatLine({makeUp->date.Text(), wug::DayName(makeUp->weekday)});
    }
    return text + kFile.CloseTag() + "\n";
}

bool CSchoolCalendar::Store() const
{
    if (!m_bValid) {
        m_dialog.Report(wug::msg::PartlyRead(CDataFolder::PathOf(kFileName)));
        return false;
    }
    return CTextFileWriter::Write(m_dialog, CDataFolder::PathOf(kFileName), Format(m_Entries));
}
