#include "constraints/ExclusiveTeachers.h"

#include "constraints/GridFileReader.h"
#include "constraints/LevelledListReader.h"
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

    CLevelledListReader reader(m_dialog, CDataFolder::PathOf(kFileName), kStartTag, kEndTag, kLineLimit);
    if (reader.IsAbsent())
        return; // optional: no teacher keeps another out of a period
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    m_bPresent = true;

    auto pairLine = [&](const std::string& line, int lineNumber) -> std::string {
        std::vector<std::string> fields;
        if (!wug::TabbedLineFields(line, fields) || fields.size() != 2 || wug::Trim(fields[0]).empty()
            || wug::Trim(fields[1]).empty())
            return wug::msg::ExclusiveFields(wug::SplitTabFields(line).size());
        SPair pair {wug::Trim(fields[0]), wug::Trim(fields[1]), lineNumber};
        if (std::string what = Fault(pair, m_pairs, m_known); !what.empty())
            return what;
        m_pairs.push_back(std::move(pair));
        return {};
    };

    // A file read in part is never used: a run on it would keep apart
    // teachers the clerk did not name, or not those he did.
    if (!reader.Read([&] { m_pairs.clear(); }, pairLine, m_level)) {
        m_bValid = false;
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
