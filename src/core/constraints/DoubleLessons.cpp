#include "constraints/DoubleLessons.h"

#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

CDoubleLessons::CDoubleLessons(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

bool CDoubleLessons::Binds() const
{
    return m_bPresent && m_bValid && m_level >= 1;
}

void CDoubleLessons::SetBreaks(std::vector<int> breaks)
{
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    m_breaks = std::move(breaks);
}

int CDoubleLessons::ColumnOf(int grade, bool liberalArts)
{
    if (grade < 1 || grade > 6)
        return -1;
    if (grade <= 4)
        return grade - 1;
    return grade == 5 ? (liberalArts ? 5 : 4) : (liberalArts ? 7 : 6);
}

const CDoubleLessons::SSubject* CDoubleLessons::Find(const std::string& subject) const
{
    for (const SSubject& s : m_subjects)
        if (s.name == subject)
            return &s;
    return nullptr;
}

int CDoubleLessons::CountOf(const std::string& subject, int grade, bool liberalArts) const
{
    const SSubject* s = Find(subject);
    const int column = ColumnOf(grade, liberalArts);
    return s && column >= 0 ? s->counts[static_cast<std::size_t>(column)] : 0;
}

bool CDoubleLessons::IsBreakAfter(int period) const
{
    return std::binary_search(m_breaks.begin(), m_breaks.end(), period);
}

namespace {

std::optional<std::vector<std::string>> TabbedFields(const std::string& line)
{
    std::vector<std::string> fields;
    if (!wug::TabbedLineFields(line, fields))
        return std::nullopt;
    return fields;
}

std::size_t FieldsFound(const std::string& line)
{
    return wug::SplitTabFields(line).size();
}

} // namespace

bool CDoubleLessons::IsBreakPeriod(int period)
{
    return period >= 1 && period < wug::kPeriodCount && period != wug::kMorningPeriods;
}

bool CDoubleLessons::SContent::SameAs(const SContent& other) const
{
    return level == other.level && breaks == other.breaks
        && std::equal(subjects.begin(), subjects.end(), other.subjects.begin(), other.subjects.end(),
                      [](const SSubject& a, const SSubject& b) { return a.SameAs(b); });
}

void CDoubleLessons::Load()
{
    m_bValid = true;
    m_bPresent = false;
    m_level = -1;
    m_subjects.clear();
    m_breaks.clear();

    const std::string path = CDataFolder::PathOf(kFileName);
    CGridFileReader reader(m_dialog, path, kLineLimit);
    if (reader.IsAbsent())
        return; // optional: the built-in double lesson stands
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    m_bPresent = true;

    using EStep = CGridFileReader::EStep;
    enum class ESection { None, Level, Count, Break };
    const std::string levelTag = CGridFileReader::kLevelStartTag;
    const std::string known = levelTag + "、" + kCountStartTag + "、" + kBreakStartTag;
    bool inside = false;
    ESection section = ESection::None;
    std::string sectionStart;
    std::string sectionEnd;
    std::set<ESection> seen;
    int levelRows = 0;
    std::vector<int> breaks;
    std::map<int, int> breakLines; // period, line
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
    auto countLine = [&](const std::string& line) {
        const auto fields = TabbedFields(line);
        if (!fields || fields->size() != 1 + kColumns)
            return fault(wug::msg::DoubleCountFields(kColumns, FieldsFound(line)));
        SSubject subject;
        subject.name = wug::Trim((*fields)[0]);
        subject.line = reader.CurrentLine();
        if (subject.name.empty())
            return fault(wug::msg::DoubleSubjectEmpty());
        const auto& labels = wug::LessonColumnLabels();
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string text = wug::Trim((*fields)[c + 1]);
            if (!wug::IsInteger(text))
                return fault(wug::msg::DoubleCountNotInteger(subject.name, labels[c], text));
            subject.counts[c] = wug::Atoi(text);
            if (subject.counts[c] < 0)
                return fault(wug::msg::DoubleCountNegative(subject.name, labels[c], text));
        }
        if (const SSubject* before = Find(subject.name))
            return fault(wug::msg::DoubleSubjectRepeated(subject.name, before->line));
        m_subjects.push_back(std::move(subject));
        return EStep::Continue;
    };
    auto breakLine = [&](const std::string& line) {
        const auto fields = TabbedFields(line);
        if (!fields || fields->size() != 1)
            return fault(wug::msg::BreakFields(FieldsFound(line)));
        const std::string text = wug::Trim(fields->front());
        if (!wug::IsInteger(text))
            return fault(wug::msg::BreakNotInteger(text));
        const int period = wug::Atoi(text);
        if (period == wug::kMorningPeriods)
            return fault(wug::msg::BreakAtMidday(period));
        if (!IsBreakPeriod(period))
            return fault(wug::msg::BreakOutOfRange(text, 1, wug::kPeriodCount - 1));
        const auto [at, added] = breakLines.emplace(period, reader.CurrentLine());
        if (!added)
            return fault(wug::msg::BreakRepeated(period, at->second));
        breaks.push_back(period);
        return EStep::Continue;
    };

    const auto outcome = reader.Scan(
        CGridFileReader::EOnDamage::Ask,
        [&] {
            inside = false;
            section = ESection::None;
            seen.clear();
            m_level = -1;
            m_subjects.clear();
            breaks.clear();
            breakLines.clear();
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
            if (section != ESection::None) {
                if (line == sectionEnd) {
                    if (section == ESection::Level && levelRows != 1)
                        return damaged(wug::msg::LevelLines(levelRows));
                    section = ESection::None;
                    reader.SetMissing(wug::msg::MissingCloseTag(kEndTag));
                    return EStep::Continue;
                }
                if (line == kEndTag || !CGridFileReader::NameOfStartTag(line).empty()
                    || (line.rfind("</", 0) == 0 && line.back() == '>'))
                    return damaged(wug::msg::SectionNotClosed(sectionStart, sectionEnd));
                switch (section) {
                case ESection::Level:
                    ++levelRows;
                    if (!wug::IsInteger(line))
                        return damaged(wug::msg::NotInteger(line));
                    m_level = wug::Atoi(line);
                    return EStep::Continue;
                case ESection::Count:
                    return wug::Trim(line).empty() ? EStep::Continue : countLine(line);
                case ESection::Break:
                    return wug::Trim(line).empty() ? EStep::Continue : breakLine(line);
                case ESection::None:
                    break;
                }
                return EStep::Continue;
            }
            if (line == kEndTag) {
                if (!seen.count(ESection::Level))
                    return damaged(wug::msg::MissingSection(levelTag));
                return EStep::Stop;
            }
            const std::string name = CGridFileReader::NameOfStartTag(line);
            if (!name.empty()) {
                const ESection opened = line == levelTag ? ESection::Level
                    : line == kCountStartTag             ? ESection::Count
                    : line == kBreakStartTag             ? ESection::Break
                                                         : ESection::None;
                if (opened == ESection::None)
                    return damaged(wug::msg::UnknownSection(line, known));
                if (!seen.insert(opened).second)
                    return damaged(wug::msg::RepeatedSection(line));
                section = opened;
                sectionStart = line;
                sectionEnd = CGridFileReader::EndTagOf(name);
                levelRows = 0;
                reader.SetMissing(wug::msg::SectionNotClosed(sectionStart, sectionEnd));
                return EStep::Continue;
            }
            if (wug::Trim(line).empty())
                return EStep::Continue;
            if (line.rfind("</", 0) == 0)
                return damaged(wug::msg::StrayEndTag(line));
            return damaged(wug::msg::LineOutsideSection());
        },
        // Inside the file every line is read as text; before it only the tag counts.
        [&] { return inside; }, kEndTag);

    // A damaged file, even one taken as it is, is never used in part: a run
    // on it would place doubles the clerk did not ask for.
    const bool whole = outcome == CGridFileReader::EOutcome::Completed;
    if (whole && !faults.empty())
        m_dialog.Report(wug::msg::RefusedLines(path, faults));
    if (!whole || !faults.empty()) {
        m_bValid = false;
        m_level = -1;
        m_subjects.clear();
        m_breaks.clear();
        return;
    }
    SetBreaks(std::move(breaks));
}

CDoubleLessons::SContent CDoubleLessons::Content() const
{
    return {m_level, m_subjects, m_breaks};
}

void CDoubleLessons::SetContent(SContent content)
{
    m_level = content.level;
    m_subjects = std::move(content.subjects);
    SetBreaks(std::move(content.breaks));
}

std::string CDoubleLessons::Format(const SContent& content)
{
    std::string text = std::string(kStartTag) + "\n";
    text += std::string(CGridFileReader::kLevelStartTag) + "\n" + std::to_string(content.level) + "\n"
        + CGridFileReader::kLevelEndTag + "\n";
    text += std::string(kCountStartTag) + "\n";
    for (const SSubject& subject : content.subjects) {
        text += '\t' + subject.name + '\t';
        for (int count : subject.counts)
            text += std::to_string(count) + '\t';
        text += '\n';
    }
    text += std::string(kCountEndTag) + "\n";
    text += std::string(kBreakStartTag) + "\n";
    for (int period : content.breaks)
        text += '\t' + std::to_string(period) + "\t\n";
    text += std::string(kBreakEndTag) + "\n";
    return text + kEndTag + "\n";
}

bool CDoubleLessons::Write(IUserDialog& dialog, const SContent& content)
{
    return CTextFileWriter::Write(dialog, CDataFolder::PathOf(kFileName), Format(content));
}

bool CDoubleLessons::Store() const
{
    return Write(m_dialog, Content());
}
