#include "constraints/GridFileReader.h"

#include "constraints/Table.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"

#include <utility>

namespace {

// The report of a line that cannot be taken as text of a data file.
std::string UnreadableText(CLineReader::EResult result, const std::string& path, int lineNumber)
{
    switch (result) {
    case CLineReader::EResult::BadText:
        return wug::msg::BadEncoding(path, lineNumber);
    case CLineReader::EResult::TooLong:
        return wug::msg::LineTooLong(path, lineNumber);
    default:
        return wug::msg::ReadFailed(path);
    }
}

} // namespace

CGridFileReader::CGridFileReader(IUserDialog& dialog, std::string path, int lineLimit)
    : m_dialog(dialog)
    , m_path(std::move(path))
    , m_lineLimit(lineLimit < 1 ? 1 : lineLimit)
{
}

bool CGridFileReader::IsValidOutcome(EOutcome outcome)
{
    return outcome == EOutcome::Completed || outcome == EOutcome::RanOut
        || outcome == EOutcome::Ignored;
}

bool CGridFileReader::CanOpen() const
{
    CLineReader probe;
    return probe.Open(m_path);
}

CGridFileReader::EOutcome CGridFileReader::Scan(EOnDamage onDamage, const ResetFn& reset,
                                                const LineFn& line, const ReadsFn& reads)
{
    if (reset)
        reset();
    CLineReader reader;
    if (!reader.Open(m_path)) {
        m_dialog.Report(wug::msg::MissingFile(m_path));
        return EOutcome::Missing;
    }
    for (;;) { // one pass per Retry
        std::string raw;
        std::string text;
        int count = 0;
        for (;;) {
            auto result = reader.NextRaw(raw);
            if (result == CLineReader::EResult::End)
                break;
            if (result == CLineReader::EResult::Line && !CLineReader::Decode(raw, text))
                result = CLineReader::EResult::BadText;
            if (result == CLineReader::EResult::ReadError
                || (result != CLineReader::EResult::Line && (!reads || reads()))) {
                m_dialog.Report(UnreadableText(result, m_path, reader.LineNumber()));
                return EOutcome::Unreadable;
            }
            if (result == CLineReader::EResult::Line && line(text) == EStep::Stop)
                return EOutcome::Completed;
            if (++count >= m_lineLimit)
                break;
        }
        switch (onDamage) {
        case EOnDamage::Quiet:
            return EOutcome::RanOut;
        case EOnDamage::Report:
            m_dialog.Report(wug::msg::DamagedFile(m_path));
            return EOutcome::Damaged;
        case EOnDamage::Ask:
            break;
        }
        switch (m_dialog.AskDamaged(wug::msg::DamagedFile(m_path))) {
        case EDamageAnswer::Abort:
            return EOutcome::Aborted;
        case EDamageAnswer::Ignore:
            return EOutcome::Ignored;
        case EDamageAnswer::Retry:
            break;
        }
        // The clerk may have mended the file meanwhile: open it afresh.
        if (reset)
            reset();
        if (!reader.Open(m_path)) {
            m_dialog.Report(wug::msg::MissingFile(m_path));
            return EOutcome::Missing;
        }
    }
}

CGridFileReader::EOutcome CGridFileReader::ReadSection(const std::string& startTag,
                                                       const std::string& endTag,
                                                       EOnDamage onDamage, const ResetFn& reset,
                                                       const ResetFn& open, const LineFn& dataLine)
{
    bool inside = false;
    return Scan(
        onDamage,
        [&] {
            inside = false;
            if (reset)
                reset();
        },
        [&](const std::string& line) {
            if (line == endTag)
                return EStep::Stop;
            if (inside && dataLine(line) == EStep::Stop)
                return EStep::Stop;
            if (line == startTag) {
                inside = true;
                if (open)
                    open();
            }
            return EStep::Continue;
        },
        [&] { return inside; });
}

CGridFileReader::EOutcome CGridFileReader::ReadGrid(const std::string& startTag,
                                                    const std::string& endTag, int defaultValue,
                                                    const SWordRule& rule, EOnDamage onDamage,
                                                    const CellFn& setCell)
{
    int row = 0;
    return ReadSection(
        startTag, endTag, onDamage,
        [&] {
            row = 0;
            for (int day = 1; day <= wug::kDayCount; ++day)
                for (int period = 1; period <= wug::kPeriodCount; ++period)
                    setCell(day, period, defaultValue);
        },
        [&] { row = 0; },
        [&](const std::string& line) {
            if (row == wug::kPeriodCount)
                return EStep::Continue; // rows after the seventh are not part of the grid
            ++row;
            // Cell 0 is the row label, cells 1 to 5 the days.
            const auto cells = wug::SplitTabFields(line);
            for (int day = 1; day <= wug::kDayCount && day < static_cast<int>(cells.size()); ++day)
                if ((cells[static_cast<std::size_t>(day)] == rule.marker) == rule.onMarker)
                    setCell(day, row, rule.value);
            return EStep::Continue;
        });
}

CGridFileReader::EOutcome CGridFileReader::ReadGrid(const std::string& startTag,
                                                    const std::string& endTag, int defaultValue,
                                                    const SWordRule& rule, EOnDamage onDamage,
                                                    CTable& table)
{
    return ReadGrid(startTag, endTag, defaultValue, rule, onDamage,
                    [&](int day, int period, int value) { table.SetAt(day, period, value); });
}

CGridFileReader::EOutcome CGridFileReader::LoadLevel(int& level)
{
    return ReadSection(
        kLevelStartTag, kLevelEndTag, EOnDamage::Ask, [&] { level = -1; }, {},
        [&](const std::string& line) {
            level = wug::Atoi(line);
            return EStep::Continue;
        });
}

std::string CGridFileReader::NameOfStartTag(const std::string& line)
{
    if (line.size() < 3 || line.front() != '<' || line.back() != '>' || line[1] == '/')
        return {};
    return line.substr(1, line.size() - 2);
}
