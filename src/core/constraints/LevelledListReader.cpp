#include "constraints/LevelledListReader.h"

#include "foundation/Messages.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"

#include <utility>
#include <vector>

CLevelledListReader::CLevelledListReader(IUserDialog& dialog, std::string path, std::string startTag,
                                         std::string endTag, int lineLimit)
    : m_dialog(dialog)
    , m_reader(dialog, std::move(path), lineLimit)
    , m_startTag(std::move(startTag))
    , m_endTag(std::move(endTag))
{
}

bool CLevelledListReader::Read(const ResetFn& reset, const DataLineFn& dataLine, int& level)
{
    using EStep = CGridFileReader::EStep;
    const std::string levelTag = CGridFileReader::kLevelStartTag;
    const std::string levelEnd = CGridFileReader::kLevelEndTag;
    bool inside = false;
    bool inLevel = false;
    bool levelSeen = false;
    int levelRows = 0;
    std::vector<std::pair<int, std::string>> faults;

    auto damaged = [&](std::string what) {
        m_reader.SetDamage(std::move(what));
        return EStep::Damaged;
    };

    level = -1;
    const auto outcome = m_reader.Scan(
        CGridFileReader::EOnDamage::Ask,
        [&] {
            if (reset)
                reset();
            inside = false;
            inLevel = false;
            levelSeen = false;
            level = -1;
            faults.clear();
            m_reader.SetMissing(wug::msg::MissingOpenTag(m_startTag));
        },
        [&](const std::string& line) {
            if (!inside) {
                if (line == m_endTag)
                    return damaged(wug::msg::MissingOpenTag(m_startTag));
                inside = line == m_startTag;
                if (inside)
                    m_reader.SetMissing(wug::msg::MissingCloseTag(m_endTag));
                return EStep::Continue;
            }
            if (inLevel) {
                if (line == levelEnd) {
                    if (levelRows != 1)
                        return damaged(wug::msg::LevelLines(levelRows));
                    inLevel = false;
                    m_reader.SetMissing(wug::msg::MissingCloseTag(m_endTag));
                    return EStep::Continue;
                }
                if (line == m_endTag || !CGridFileReader::NameOfStartTag(line).empty()
                    || (line.rfind("</", 0) == 0 && line.back() == '>'))
                    return damaged(wug::msg::SectionNotClosed(levelTag, levelEnd));
                ++levelRows;
                if (!wug::IsInteger(line))
                    return damaged(wug::msg::NotInteger(line));
                level = wug::Atoi(line);
                return EStep::Continue;
            }
            if (line == m_endTag) {
                if (!levelSeen)
                    return damaged(wug::msg::MissingSection(levelTag));
                return EStep::Stop;
            }
            if (!CGridFileReader::NameOfStartTag(line).empty()) {
                if (line != levelTag)
                    return damaged(wug::msg::UnknownSection(line, levelTag));
                if (levelSeen)
                    return damaged(wug::msg::RepeatedSection(line));
                levelSeen = true;
                inLevel = true;
                levelRows = 0;
                m_reader.SetMissing(wug::msg::SectionNotClosed(levelTag, levelEnd));
                return EStep::Continue;
            }
            if (wug::Trim(line).empty())
                return EStep::Continue;
            if (line.rfind("</", 0) == 0)
                return damaged(wug::msg::StrayEndTag(line));
            // A line that reads but cannot be taken: noted, and the reading
            // goes on so that every such line is named at once.
            if (std::string what = dataLine(line, m_reader.CurrentLine()); !what.empty())
                faults.emplace_back(m_reader.CurrentLine(), std::move(what));
            return EStep::Continue;
        },
        // Inside the file every line is read as text; before it only the tag counts.
        [&] { return inside; }, m_endTag);

    // A damaged file, even one taken as it is, is never used in part: a run
    // on it would hold the school to rules the clerk did not write, or not
    // to those he did.
    const bool whole = outcome == CGridFileReader::EOutcome::Completed;
    if (whole && !faults.empty())
        m_dialog.Report(wug::msg::RefusedLines(m_reader.GetPath(), faults));
    if (!whole || !faults.empty()) {
        level = -1;
        return false;
    }
    return true;
}
