#include "constraints/GridFileReader.h"

#include "constraints/Table.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"

#include <set>
#include <utility>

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

bool CGridFileReader::Probe() const
{
    CLineReader probe;
    if (probe.Open(m_path))
        return true;
    m_dialog.Report(probe.OpenRefusal());
    return false;
}

bool CGridFileReader::IsAbsent() const
{
    CLineReader probe;
    return !probe.Open(m_path) && probe.IsAbsent();
}

CGridFileReader::EOutcome CGridFileReader::Scan(EOnDamage onDamage, const ResetFn& reset,
                                                const LineFn& line, const ReadsFn& reads,
                                                const std::string& awaited)
{
    const auto restart = [&] {
        m_Missing = awaited.empty() ? std::string() : wug::msg::MissingCloseTag(awaited);
        if (reset)
            reset();
    };
    restart();
    CLineReader reader;
    auto opened = [&] { return reader.Open(m_path, m_dialog); };
    auto notOpened = [&] { return reader.IsAbsent() ? EOutcome::Missing : EOutcome::Unreadable; };
    if (!opened())
        return notOpened();
    for (;;) { // one pass per Retry
        std::string raw;
        std::string text;
        int count = 0;
        int damagedLine = 0;
        std::string damage;
        for (;;) {
            auto result = reader.NextRaw(raw);
            if (result == CLineReader::EResult::End) {
                // A last line without its line end is where the file was cut.
                damage = !awaited.empty() && reader.LineNumber() > 0 && !reader.LastLineEnded()
                    ? wug::msg::CutLine(reader.LineNumber(), wug::msg::NoCloseTag(awaited))
                    : m_Missing;
                break;
            }
            if (result == CLineReader::EResult::Line)
                result = reader.DecodeLine(raw, text);
            // A file cut in the middle of a character is damaged, not text
            // that is not GBK.
            if (result == CLineReader::EResult::BadText && !awaited.empty()
                && reader.LastLineCutInACharacter(raw)) {
                damage = wug::msg::CutLine(reader.LineNumber(), wug::msg::NoCloseTag(awaited));
                break;
            }
            // A file in UTF-8 is refused whatever line shows it; a line
            // that cannot be read is refused where it is read as data, and
            // elsewhere it cannot be a tag and is passed over.
            if (result == CLineReader::EResult::ReadError || result == CLineReader::EResult::Utf8File
                || (result != CLineReader::EResult::Line && (!reads || reads()))) {
                m_dialog.Report(reader.Refusal(result));
                return EOutcome::Unreadable;
            }
            if (result == CLineReader::EResult::Line) {
                m_Damage.clear();
                m_nLine = reader.LineNumber();
                const EStep step = line(text);
                if (step == EStep::Stop)
                    return EOutcome::Completed;
                if (step == EStep::Damaged) {
                    // A last line without its line end was cut short:
                    // that, not what it lacks, is what is wrong.
                    const bool cut = !awaited.empty() && !reader.LastLineEnded();
                    damagedLine = cut ? 0 : reader.LineNumber();
                    damage = cut ? wug::msg::CutLine(reader.LineNumber(), wug::msg::NoCloseTag(awaited))
                                 : m_Damage;
                    break;
                }
            }
            if (++count >= m_lineLimit) {
                damage = awaited.empty() ? std::string() : wug::msg::LineLimitReached(m_lineLimit, awaited);
                break;
            }
        }
        const std::string message = damage.empty() ? wug::msg::DamagedFile(m_path)
                                                   : wug::msg::DamagedFile(m_path, damagedLine, damage);
        switch (onDamage) {
        case EOnDamage::Quiet:
            return EOutcome::RanOut;
        case EOnDamage::Report:
            m_dialog.Report(message);
            return EOutcome::Damaged;
        case EOnDamage::Ask:
            break;
        }
        switch (m_dialog.AskDamaged(message)) {
        case EDamageAnswer::Abort:
            return EOutcome::Aborted;
        case EDamageAnswer::Ignore:
            return EOutcome::Ignored;
        case EDamageAnswer::Retry:
            break;
        }
        // The clerk may have mended the file meanwhile: open it afresh.
        restart();
        if (!opened())
            return notOpened();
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
            SetMissing(wug::msg::MissingSection(startTag));
            if (reset)
                reset();
        },
        [&](const std::string& line) {
            if (line == endTag) {
                if (inside)
                    return EStep::Stop;
                // The section's data lies before it, where nothing looks.
                SetDamage(wug::msg::MissingOpenTag(startTag));
                return EStep::Damaged;
            }
            if (inside) {
                const EStep step = dataLine(line);
                if (step != EStep::Continue)
                    return step;
            }
            if (line == startTag) {
                inside = true;
                SetMissing(wug::msg::MissingCloseTag(endTag));
                if (open)
                    open();
            }
            return EStep::Continue;
        },
        [&] { return inside; }, endTag);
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

CGridFileReader::EOutcome CGridFileReader::LoadLevel(int& level, EOnDamage onDamage)
{
    return ReadSection(
        kLevelStartTag, kLevelEndTag, onDamage, [&] { level = -1; }, {},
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

CGridFileReader::EOutcome CGridFileReader::CheckLayout(const std::string& outerStart,
                                                       const std::string& outerEnd,
                                                       bool repeatsAllowed)
{
    bool inside = false;
    std::string sectionStart; // of the open section; empty when none is open
    std::string sectionEnd;
    bool inLevel = false;
    int rows = 0;
    std::set<std::string> seen;
    auto damaged = [&](std::string what) {
        SetDamage(std::move(what));
        return EStep::Damaged;
    };
    return Scan(
        EOnDamage::Ask,
        [&] {
            inside = false;
            sectionStart.clear();
            sectionEnd.clear();
            seen.clear();
            SetMissing(wug::msg::MissingOpenTag(outerStart));
        },
        [&](const std::string& line) {
            if (!inside) {
                if (line == outerEnd)
                    return damaged(wug::msg::MissingOpenTag(outerStart));
                inside = line == outerStart;
                if (inside)
                    SetMissing(wug::msg::MissingCloseTag(outerEnd));
                return EStep::Continue;
            }
            if (!sectionStart.empty()) {
                if (line == sectionEnd) {
                    if (inLevel && rows != 1)
                        return damaged(wug::msg::LevelLines(rows));
                    if (!inLevel && rows < wug::kPeriodCount)
                        return damaged(wug::msg::RowCount(sectionStart, wug::kPeriodCount, rows));
                    sectionStart.clear();
                    SetMissing(wug::msg::MissingCloseTag(outerEnd));
                    return EStep::Continue;
                }
                if (line == outerEnd || !NameOfStartTag(line).empty())
                    return damaged(wug::msg::SectionNotClosed(sectionStart, sectionEnd));
                ++rows;
                if (inLevel)
                    return wug::IsInteger(line) ? EStep::Continue : damaged(wug::msg::NotInteger(line));
                // A tab, the label, a tab, and a cell and a tab for every day.
                const std::size_t cells = wug::SplitTabFields(line).size();
                if (line.empty() || line.front() != '\t' || cells < 1 + wug::kDayCount)
                    return damaged(wug::msg::DayCells(wug::kDayCount, cells > 0 ? cells - 1 : 0));
                return EStep::Continue;
            }
            if (line == outerEnd) {
                if (!seen.count(NameOfStartTag(kLevelStartTag)))
                    return damaged(wug::msg::MissingSection(kLevelStartTag));
                return EStep::Stop;
            }
            const std::string name = NameOfStartTag(line);
            if (!name.empty()) {
                const bool level = line == kLevelStartTag;
                if (!seen.insert(name).second && (level || !repeatsAllowed))
                    return damaged(wug::msg::RepeatedSection(line));
                sectionStart = line;
                sectionEnd = EndTagOf(name);
                SetMissing(wug::msg::SectionNotClosed(sectionStart, sectionEnd));
                inLevel = level;
                rows = 0;
                return EStep::Continue;
            }
            if (wug::Trim(line).empty())
                return EStep::Continue;
            if (line.rfind("</", 0) == 0)
                return damaged(wug::msg::StrayEndTag(line));
            return damaged(wug::msg::LineOutsideSection());
        },
        [&] { return inside; }, outerEnd);
}

bool CGridFileReader::StartTable(const std::string& outerStart, const std::string& outerEnd,
                                 int& level, EOnDamage& onDamage, bool repeatsAllowed)
{
    const EOutcome layout = CheckLayout(outerStart, outerEnd, repeatsAllowed);
    if (!IsValidOutcome(layout))
        return false;
    onDamage = layout == EOutcome::Ignored ? EOnDamage::Quiet : EOnDamage::Ask;
    return IsValidOutcome(LoadLevel(level, onDamage));
}
