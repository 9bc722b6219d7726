#include "constraints/ExclusiveTeachers.h"

#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "schooldata/Techer.h"

#include <optional>
#include <utility>

CExclusiveTeachers::CExclusiveTeachers(IUserDialog& dialog, const CTecher& teachers)
    : CExclusiveTeachers(dialog, [&teachers](const std::string& id) {
        std::string name;
        return !teachers.IsValid() || teachers.GetName(id, name);
    })
{
}

CExclusiveTeachers::CExclusiveTeachers(IUserDialog& dialog, KnownFn known)
    : m_dialog(dialog)
    , m_known(std::move(known))
{
    Load();
}

bool CExclusiveTeachers::SContent::SameAs(const SContent& other) const
{
    if (level != other.level || pairs.size() != other.pairs.size())
        return false;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].first != other.pairs[i].first || pairs[i].second != other.pairs[i].second)
            return false;
    return true;
}

void CExclusiveTeachers::SetContent(SContent content)
{
    m_level = content.level;
    m_pairs = std::move(content.pairs);
}

std::string CExclusiveTeachers::Fault(const SPair& pair, const std::vector<SPair>& before, const KnownFn& known)
{
    if (pair.first == pair.second)
        return wug::msg::ExclusiveWithHimself(pair.first);
    for (const std::string* id : {&pair.first, &pair.second})
        if (known && !known(*id))
            return wug::msg::ExclusiveUnknownTeacher(*id);
    for (const SPair& other : before)
        if (other.SameTeachers(pair))
            return wug::msg::ExclusiveRepeated(pair.first, pair.second, other.line);
    return {};
}

void CExclusiveTeachers::Load()
{
    m_bValid = true;
    m_bPresent = false;
    m_level = -1;
    m_pairs.clear();

    const std::string path = CDataFolder::PathOf(kFileName);
    CGridFileReader reader(m_dialog, path, kLineLimit);
    if (reader.IsAbsent())
        return; // optional: no teacher keeps another out of a period
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    m_bPresent = true;

    using EStep = CGridFileReader::EStep;
    const std::string levelTag = CGridFileReader::kLevelStartTag;
    const std::string levelEnd = CGridFileReader::kLevelEndTag;
    bool inside = false;
    bool inLevel = false;
    bool levelSeen = false;
    int levelRows = 0;
    std::vector<std::pair<int, std::string>> faults;

    auto damaged = [&](std::string what) {
        reader.SetDamage(std::move(what));
        return EStep::Damaged;
    };
    // A line that reads but cannot be taken: noted, and the reading goes on
    // so that every such line is named at once.
    auto fault = [&](std::string what) {
        faults.emplace_back(reader.CurrentLine(), std::move(what));
        return EStep::Continue;
    };
    auto pairLine = [&](const std::string& line) {
        std::vector<std::string> fields;
        if (!wug::TabbedLineFields(line, fields) || fields.size() != 2 || wug::Trim(fields[0]).empty()
            || wug::Trim(fields[1]).empty())
            return fault(wug::msg::ExclusiveFields(wug::SplitTabFields(line).size()));
        SPair pair {wug::Trim(fields[0]), wug::Trim(fields[1]), reader.CurrentLine()};
        if (std::string what = Fault(pair, m_pairs, m_known); !what.empty())
            return fault(std::move(what));
        m_pairs.push_back(std::move(pair));
        return EStep::Continue;
    };

    const auto outcome = reader.Scan(
        CGridFileReader::EOnDamage::Ask,
        [&] {
            inside = false;
            inLevel = false;
            levelSeen = false;
            m_level = -1;
            m_pairs.clear();
            faults.clear();
            reader.SetMissing(wug::msg::MissingOpenTag(kStartTag));
        },
        [&](const std::string& line) {
            if (!inside) {
                if (line == kEndTag)
                    return damaged(wug::msg::MissingOpenTag(kStartTag));
                inside = line == kStartTag;
                if (inside)
                    reader.SetMissing(wug::msg::MissingCloseTag(kEndTag));
                return EStep::Continue;
            }
            if (inLevel) {
                if (line == levelEnd) {
                    if (levelRows != 1)
                        return damaged(wug::msg::LevelLines(levelRows));
                    inLevel = false;
                    reader.SetMissing(wug::msg::MissingCloseTag(kEndTag));
                    return EStep::Continue;
                }
                if (line == kEndTag || !CGridFileReader::NameOfStartTag(line).empty()
                    || (line.rfind("</", 0) == 0 && line.back() == '>'))
                    return damaged(wug::msg::SectionNotClosed(levelTag, levelEnd));
                ++levelRows;
                if (!wug::IsInteger(line))
                    return damaged(wug::msg::NotInteger(line));
                m_level = wug::Atoi(line);
                return EStep::Continue;
            }
            if (line == kEndTag) {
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
                reader.SetMissing(wug::msg::SectionNotClosed(levelTag, levelEnd));
                return EStep::Continue;
            }
            if (wug::Trim(line).empty())
                return EStep::Continue;
            if (line.rfind("</", 0) == 0)
                return damaged(wug::msg::StrayEndTag(line));
            return pairLine(line);
        },
        // Inside the file every line is read as text; before it only the tag counts.
        [&] { return inside; }, kEndTag);

    // A damaged file, even one taken as it is, is never used in part: a run
    // on it would keep apart teachers the clerk did not name, or not those
    // he did.
    const bool whole = outcome == CGridFileReader::EOutcome::Completed;
    if (whole && !faults.empty())
        m_dialog.Report(wug::msg::RefusedLines(path, faults));
    if (!whole || !faults.empty()) {
        m_bValid = false;
        m_level = -1;
        m_pairs.clear();
    }
}

std::string CExclusiveTeachers::Format(const SContent& content)
{
    std::string text = std::string(kStartTag) + "\n";
    text += std::string(CGridFileReader::kLevelStartTag) + "\n" + std::to_string(content.level) + "\n"
        + CGridFileReader::kLevelEndTag + "\n";
    for (const SPair& pair : content.pairs)
        text += '\t' + pair.first + '\t' + pair.second + "\t\n";
    return text + kEndTag + "\n";
}

bool CExclusiveTeachers::Write(IUserDialog& dialog, const SContent& content)
{
    return CTextFileWriter::Write(dialog, CDataFolder::PathOf(kFileName), Format(content));
}

bool CExclusiveTeachers::Store() const
{
    return Write(m_dialog, Content());
}
