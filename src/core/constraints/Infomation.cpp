#include "constraints/Infomation.h"

#include "constraints/CellGrid.h"
#include "constraints/GridFileReader.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"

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
    // The lines to keep: those between the outer tags, without any copy of
    // the section being written.
    std::vector<std::string> retained;
    CGridFileReader reader(m_dialog, path, kLineLimit);
    if (reader.CanOpen()) {
        bool insideOuter = false;
        bool skipping = false;
        const EOutcome outcome = reader.Scan(
            EOnDamage::Ask,
            [&] {
                retained.clear();
                insideOuter = false;
                skipping = false;
            },
            [&](const std::string& line) {
                if (line == sectionStart)
                    skipping = true;
                if (line == outerEnd)
                    return EStep::Stop;
                if (insideOuter && !skipping)
                    retained.push_back(line);
                if (line == outerStart)
                    insideOuter = true;
                if (line == sectionEnd)
                    skipping = false;
                return EStep::Continue;
            },
            [&] { return insideOuter && !skipping; });
        // Abort leaves the file as it is; so does a file that cannot be
        // read as text, whose content would otherwise be lost.
        if (outcome == EOutcome::Aborted || outcome == EOutcome::Unreadable)
            return false;
    }

    std::string text = outerStart + "\n" + sectionStart + "\n";
    if (level == kGridRows)
        text += GridRowLines();
    else
        text += std::to_string(level) + "\n";
    text += sectionEnd + "\n";
    for (const auto& line : retained)
        text += line + "\n";
    text += outerEnd + "\n";
    return CTextFileWriter::Write(m_dialog, path, text);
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

std::string CInfomation::GridRowLines() const
{
    std::string text;
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        text += "\t";
        for (int column = 0; column < m_grid.GetColumnCount(); ++column)
            text += wug::Trim(m_grid.GetCellText(row, column)) + "\t";
        text += "\n";
    }
    return text;
}
