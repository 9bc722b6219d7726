#include "constraints/Infomation.h"

#include "constraints/CellGrid.h"
#include "constraints/GridFileReader.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"

#include <utility>
#include <vector>

namespace {

using EOutcome = CGridFileReader::EOutcome;
using EOnDamage = CGridFileReader::EOnDamage;
using EStep = CGridFileReader::EStep;

// Completed, or the clerk chose Ignore at the damaged-file question.
bool Succeeded(EOutcome outcome)
{
    return outcome == EOutcome::Completed || outcome == EOutcome::Ignored;
}

// The lines a section store keeps of a file: those between the outer tags,
// without any copy of the section being stored. The lines after the outer
// end tag are not looked at.
class CRetainedLines {
public:
    CRetainedLines(const std::string& outerStart, const std::string& outerEnd,
                   const std::string& sectionStart, const std::string& sectionEnd)
        : m_outerStart(outerStart)
        , m_outerEnd(outerEnd)
        , m_sectionStart(sectionStart)
        , m_sectionEnd(sectionEnd)
    {
    }

    void Reset()
    {
        m_lines.clear();
        m_insideOuter = false;
        m_skipping = false;
    }

    // False at the outer end tag: nothing after it counts.
    bool Take(const std::string& line)
    {
        if (line == m_sectionStart)
            m_skipping = true;
        if (line == m_outerEnd)
            return false;
        if (m_insideOuter && !m_skipping)
            m_lines.push_back(line);
        if (line == m_outerStart)
            m_insideOuter = true;
        if (line == m_sectionEnd)
            m_skipping = false;
        return true;
    }

    // Whether the coming line would be kept (and so must be read as text):
    // lines outside the outer tags and the old copy of the section are not.
    bool Keeps() const { return m_insideOuter && !m_skipping; }

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    const std::string& m_outerStart;
    const std::string& m_outerEnd;
    const std::string& m_sectionStart;
    const std::string& m_sectionEnd;
    std::vector<std::string> m_lines;
    bool m_insideOuter = false;
    bool m_skipping = false;
};

// The lines of a constraint file: the outer start tag, the section, the
// kept lines and the outer end tag.
std::vector<std::string> SectionFileLines(const std::string& outerStart,
                                          const std::string& outerEnd,
                                          const std::string& sectionStart,
                                          const std::string& sectionEnd,
                                          const std::vector<std::string>& content,
                                          const std::vector<std::string>& kept)
{
    std::vector<std::string> lines {outerStart, sectionStart};
    lines.insert(lines.end(), content.begin(), content.end());
    lines.push_back(sectionEnd);
    lines.insert(lines.end(), kept.begin(), kept.end());
    lines.push_back(outerEnd);
    return lines;
}

// The text of the file when `sections` are stored one after another into a
// file whose lines between the outer tags, without any copy of the first
// section, are `kept`.
std::string StoredSectionsText(const std::string& outerStart, const std::string& outerEnd,
                               std::vector<std::string> kept,
                               const std::vector<CInfomation::SSection>& sections)
{
    // Every further section is put into the file the earlier ones make, held
    // in memory, so that one write stores them all.
    for (std::size_t i = 1; i < sections.size(); ++i) {
        CRetainedLines next(outerStart, outerEnd, sections[i].start, sections[i].end);
        for (const std::string& line : SectionFileLines(outerStart, outerEnd, sections[i - 1].start,
                                                        sections[i - 1].end,
                                                        sections[i - 1].lines, kept))
            if (!next.Take(line))
                break;
        kept = next.Lines();
    }
    const CInfomation::SSection& last = sections.back();
    std::string text;
    for (const std::string& line :
         SectionFileLines(outerStart, outerEnd, last.start, last.end, last.lines, kept))
        text += line + "\n";
    return text;
}

} // namespace

CInfomation::CInfomation(IUserDialog& dialog, ICellGrid& grid)
    : m_dialog(dialog)
    , m_grid(grid)
{
}

bool CInfomation::ReadSection(const std::string& path, const std::string& startTag,
                              const std::string& endTag)
{
    CGridFileReader reader(m_dialog, path, kLineLimit);
    bool again = false; // the reset runs first before the first reading
    const EOutcome outcome = reader.ReadSection(
        startTag, endTag, EOnDamage::Ask,
        [&] {
            if (again)
                m_grid.RemoveAllRows();
            again = true;
        },
        [&] { m_grid.RemoveAllRows(); },
        [&](const std::string& line) {
            const auto cells = wug::SplitTabFields(line);
            if (!cells.empty()) {
                m_grid.AppendRow(cells[0]);
                const int row = m_grid.GetRowCount() - 1;
                for (std::size_t column = 1; column < cells.size(); ++column)
                    m_grid.SetCellText(row, static_cast<int>(column), cells[column]);
            }
            return EStep::Continue;
        });
    return Succeeded(outcome);
}

bool CInfomation::WriteSection(const std::string& path, const std::string& outerStart,
                               const std::string& outerEnd, const std::string& sectionStart,
                               const std::string& sectionEnd, int level)
{
    SSection section {sectionStart, sectionEnd, {}};
    if (level == kGridRows)
        section.lines = GridRows();
    else
        section.lines.push_back(std::to_string(level));
    return WriteSections(path, outerStart, outerEnd, {section});
}

bool CInfomation::WriteGridAndLevel(const std::string& path, const std::string& outerStart,
                                    const std::string& outerEnd, const std::string& sectionStart,
                                    const std::string& sectionEnd, int level)
{
    std::vector<SSection> sections;
    if (!sectionStart.empty())
        sections.push_back({sectionStart, sectionEnd, GridRows()});
    sections.push_back({CGridFileReader::kLevelStartTag, CGridFileReader::kLevelEndTag,
                        {std::to_string(level)}});
    return WriteSections(path, outerStart, outerEnd, sections);
}

bool CInfomation::WriteSections(const std::string& path, const std::string& outerStart,
                                const std::string& outerEnd, const std::vector<SSection>& sections)
{
    if (sections.empty())
        return true;
    // The lines to keep for the first section, from the file as it is.
    CRetainedLines retained(outerStart, outerEnd, sections.front().start, sections.front().end);
    CGridFileReader reader(m_dialog, path, kLineLimit);
    if (reader.CanOpen()) {
        const EOutcome outcome = reader.Scan(
            EOnDamage::Ask, [&] { retained.Reset(); },
            [&](const std::string& line) {
                return retained.Take(line) ? EStep::Continue : EStep::Stop;
            },
            [&] { return retained.Keeps(); }, outerEnd);
        // Abort leaves the file as it is; so does a file that cannot be
        // read as text, whose content would otherwise be lost.
        if (outcome == EOutcome::Aborted || outcome == EOutcome::Unreadable)
            return false;
    }
    return CTextFileWriter::Write(
        m_dialog, path, StoredSectionsText(outerStart, outerEnd, retained.Lines(), sections));
}

std::string CInfomation::StoredText(const std::string& outerStart, const std::string& outerEnd,
                                    const std::vector<SSection>& sections)
{
    if (sections.empty())
        return outerStart + "\n" + outerEnd + "\n";
    return StoredSectionsText(outerStart, outerEnd, {}, sections);
}

bool CInfomation::ReadLevel(const std::string& path, const std::string& startTag,
                            const std::string& endTag, int& level)
{
    CGridFileReader reader(m_dialog, path, kLineLimit);
    const EOutcome outcome = reader.ReadSection(startTag, endTag, EOnDamage::Ask, {}, {},
                                                [&](const std::string& line) {
                                                    level = wug::Atoi(line);
                                                    return EStep::Stop;
                                                });
    return Succeeded(outcome);
}

void CInfomation::SetDayCells(const std::string& text)
{
    for (int row = 0; row < m_grid.GetRowCount(); ++row)
        for (int column = 1; column < m_grid.GetColumnCount(); ++column)
            m_grid.SetCellText(row, column, text);
}

std::vector<std::string> CInfomation::GridRows() const
{
    return GridRowsOf(m_grid);
}

std::vector<std::string> CInfomation::GridRowsOf(const ICellGrid& grid)
{
    std::vector<std::string> rows;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        std::string line = "\t";
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            line += wug::Trim(grid.GetCellText(row, column)) + "\t";
        rows.push_back(std::move(line));
    }
    return rows;
}

std::string CInfomation::GridRowLines() const
{
    std::string text;
    for (const std::string& row : GridRows())
        text += row + "\n";
    return text;
}
