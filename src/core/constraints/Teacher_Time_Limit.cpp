#include "constraints/Teacher_Time_Limit.h"

#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/TextRules.h"

CTeacher_Time_Limit::CTeacher_Time_Limit(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CTeacher_Time_Limit::Load()
{
    m_bValid = true;
    m_bPresent = false;
    m_nLevel = -1;
    m_Sections.clear();
    m_ByTeacher.clear();

    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName), kLineLimit);
    if (reader.IsAbsent())
        return; // optional: nobody has blocked periods
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    m_bPresent = true;
    // The sections of one teacher are taken together.
    auto onDamage = CGridFileReader::EOnDamage::Ask;
    if (!reader.StartTable(kOuterStartTag, kOuterEndTag, m_nLevel, onDamage, true)) {
        m_bValid = false;
        return;
    }

    // Every section up to the outer end tag.
    int lineNumber = 0;
    int row = 0;
    bool inLevel = false;
    std::string endTag;
    const auto outcome = reader.Scan(
        onDamage,
        [&] {
            lineNumber = 0;
            row = 0;
            inLevel = false;
            endTag.clear();
            m_Sections.clear();
        },
        [&](const std::string& line) {
            ++lineNumber;
            if (line == kOuterEndTag)
                return CGridFileReader::EStep::Stop;
            if (!endTag.empty()) {
                if (line == endTag) {
                    endTag.clear();
                } else if (!inLevel && row < wug::kPeriodCount) {
                    // Cell 0 is the row label, cells 1 to 5 the days.
                    ++row;
                    const auto cells = wug::SplitTabFields(line);
                    for (int day = 1; day <= wug::kDayCount && day < static_cast<int>(cells.size()); ++day)
                        if (cells[static_cast<std::size_t>(day)] == kBlockedWord)
                            m_Sections.back().blocked |= wug::SlotBit(day, row);
                }
                return CGridFileReader::EStep::Continue;
            }
            const std::string name = CGridFileReader::NameOfStartTag(line);
            if (name.empty() || line == kOuterStartTag)
                return CGridFileReader::EStep::Continue;
            endTag = CGridFileReader::EndTagOf(name);
            row = 0;
            // The level was read by LoadLevel.
            inLevel = line == CGridFileReader::kLevelStartTag;
            if (!inLevel)
                m_Sections.push_back({name, 0, lineNumber});
            return CGridFileReader::EStep::Continue;
        },
        // Inside a section every line is data; elsewhere only tags count.
        [&] { return !endTag.empty(); }, kOuterEndTag);
    if (!CGridFileReader::IsValidOutcome(outcome)) {
        // Reported already (missing by now, unreadable) or answered Abort.
        m_bValid = false;
        m_Sections.clear();
        return;
    }
    for (const SSection& section : m_Sections)
        m_ByTeacher[section.teacherId] |= section.blocked;
}

wug::WeekMask CTeacher_Time_Limit::BlockedWeek(const std::string& teacherId, int threshold) const
{
    if (m_nLevel < threshold)
        return 0;
    const auto found = m_ByTeacher.find(teacherId);
    return found == m_ByTeacher.end() ? 0 : found->second;
}
