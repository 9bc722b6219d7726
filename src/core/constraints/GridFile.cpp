#include "constraints/GridFile.h"

#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/TextGrid.h"
#include "foundation/TextRules.h"

#include <algorithm>
#include <utility>

CGridFile::CGridFile(std::string outerStart, std::string outerEnd)
    : m_outerStart(std::move(outerStart))
    , m_outerEnd(std::move(outerEnd))
{
}

CGridFileReader::EOutcome CGridFile::Read(IUserDialog& dialog, const std::string& path,
                                          SGridFileContent& content) const
{
    using EStep = CGridFileReader::EStep;
    const std::string levelName = CGridFileReader::NameOfStartTag(CGridFileReader::kLevelStartTag);
    bool inside = false;
    bool levelSeen = false; // only the first Level section counts, as for the forms
    std::string sectionEnd; // of the open section; empty when none is open
    bool inLevel = false;
    bool levelTaken = false;
    CGridFileReader reader(dialog, path, CInfomation::kLineLimit);
    return reader.Scan(
        CGridFileReader::EOnDamage::Ask,
        [&] {
            content = {};
            inside = false;
            levelSeen = false;
            levelTaken = false;
            sectionEnd.clear();
            inLevel = false;
        },
        [&](const std::string& line) {
            if (!inside) {
                inside = line == m_outerStart;
                return EStep::Continue;
            }
            if (line == m_outerEnd)
                return EStep::Stop;
            if (!sectionEnd.empty()) {
                if (line == sectionEnd) {
                    sectionEnd.clear();
                } else if (inLevel) {
                    if (!levelTaken)
                        content.level = wug::Atoi(line);
                    levelTaken = true;
                } else {
                    content.sections.back().rows.push_back(wug::SplitTabFields(line));
                }
                return EStep::Continue;
            }
            const std::string name = CGridFileReader::NameOfStartTag(line);
            if (name.empty())
                return EStep::Continue;
            sectionEnd = CGridFileReader::EndTagOf(name);
            inLevel = name == levelName;
            if (inLevel) {
                levelTaken = levelTaken || levelSeen;
                levelSeen = true;
            } else {
                content.sections.push_back({name, {}});
            }
            return EStep::Continue;
        });
}

std::string CGridFile::Format(const SGridFileContent& content) const
{
    // Each stored section goes right after the outer start tag: the level,
    // stored last, stands first.
    std::vector<CInfomation::SSection> stored;
    for (auto section = content.sections.rbegin(); section != content.sections.rend(); ++section) {
        std::size_t columns = 0;
        for (const auto& row : section->rows)
            columns = std::max(columns, row.size());
        CTextGrid grid(static_cast<int>(columns));
        for (const auto& row : section->rows) {
            grid.AppendRow(row.empty() ? std::string() : row.front());
            for (std::size_t column = 1; column < row.size(); ++column)
                grid.SetCellText(grid.GetRowCount() - 1, static_cast<int>(column), row[column]);
        }
        stored.push_back({CGridFileReader::StartTagOf(section->name),
                          CGridFileReader::EndTagOf(section->name), CInfomation::GridRowsOf(grid)});
    }
    stored.push_back({CGridFileReader::kLevelStartTag, CGridFileReader::kLevelEndTag,
                      {std::to_string(content.level)}});
    return CInfomation::StoredText(m_outerStart, m_outerEnd, stored);
}
