#include "constraints/TeacherDayCaps.h"

#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "schooldata/Techer.h"

#include <map>
#include <utility>

namespace {

// A cap as written: the empty text is kBlank, else its number.
std::string CapText(int cap)
{
    return cap == CTeacherDayCaps::kBlank ? std::string() : std::to_string(cap);
}

} // namespace

CTeacherDayCaps::CTeacherDayCaps(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

bool CTeacherDayCaps::SContent::SameAs(const SContent& other) const
{
    return level == other.level && school == other.school
        && std::equal(teachers.begin(), teachers.end(), other.teachers.begin(), other.teachers.end(),
                      [](const STeacher& a, const STeacher& b) { return a.SameAs(b); });
}

bool CTeacherDayCaps::Binds(int threshold) const
{
    return m_bPresent && m_bValid && m_content.level >= threshold;
}

const CTeacherDayCaps::STeacher* CTeacherDayCaps::Find(const std::string& teacherId) const
{
    for (const STeacher& t : m_content.teachers)
        if (t.id == teacherId)
            return &t;
    return nullptr;
}

CTeacherDayCaps::SCaps CTeacherDayCaps::CapsOf(const std::string& teacherId) const
{
    const STeacher* own = Find(teacherId);
    return own ? own->caps : m_content.school;
}

void CTeacherDayCaps::Load()
{
    m_bValid = true;
    m_bPresent = false;
    m_content = SContent();
    m_content.level = -1;

    const std::string path = CDataFolder::PathOf(kFileName);
    CGridFileReader reader(m_dialog, path, kLineLimit);
    if (reader.IsAbsent())
        return; // optional: no teacher is held
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    m_bPresent = true;

    using EStep = CGridFileReader::EStep;
    const std::string levelTag = CGridFileReader::kLevelStartTag;
    const std::string levelEnd = CGridFileReader::kLevelEndTag;
    const std::string keys = std::string(kDayKey) + "或" + kRowKey;
    bool inside = false;
    bool inLevel = false;
    bool levelSeen = false;
    int levelRows = 0;
    std::map<std::string, int> firstLine; // key or teacher, line
    std::vector<std::pair<int, std::string>> faults;

    auto damaged = [&](std::string what) {
        reader.SetDamage(std::move(what));
        return EStep::Damaged;
    };
    auto fault = [&](std::string what) {
        faults.emplace_back(reader.CurrentLine(), std::move(what));
        return EStep::Continue;
    };
    // A cap's text into `cap`: empty is kBlank; a fault otherwise named
    // with `what`.
    auto readCap = [&](const std::string& field, const std::string& what, int& cap) {
        const std::string text = wug::Trim(field);
        if (text.empty()) {
            cap = kBlank;
            return true;
        }
        if (!wug::IsInteger(text)) {
            fault(wug::msg::DayCapNotInteger(what, text));
            return false;
        }
        cap = wug::Atoi(text);
        if (cap < 0) {
            fault(wug::msg::DayCapNegative(what, text));
            return false;
        }
        return true;
    };
    auto dataLine = [&](const std::string& line) {
        std::vector<std::string> fields;
        if (!wug::TabbedLineFields(line, fields) || fields.size() < 2 || fields.size() > 3)
            return fault(wug::msg::DayCapFields(wug::SplitTabFields(line).size()));
        const std::string first = wug::Trim(fields[0]);
        const bool isKey = first == kDayKey || first == kRowKey;
        if (fields.size() == 2 && !isKey)
            return fault(wug::msg::DayCapUnknownKey(first, keys));
        if (fields.size() == 3 && (isKey || first.empty()))
            return fault(wug::msg::DayCapFields(fields.size()));
        const auto [at, added] = firstLine.emplace(first, reader.CurrentLine());
        if (!added)
            return fault(wug::msg::DayCapRepeated(first, at->second));
        if (isKey) {
            int& cap = first == kDayKey ? m_content.school.day : m_content.school.row;
            readCap(fields[1], first, cap);
            return EStep::Continue;
        }
        STeacher teacher;
        teacher.id = first;
        teacher.line = reader.CurrentLine();
        if (readCap(fields[1], first + "的" + kDayKey, teacher.caps.day)
            && readCap(fields[2], first + "的" + kRowKey, teacher.caps.row))
            m_content.teachers.push_back(std::move(teacher));
        return EStep::Continue;
    };

    const auto outcome = reader.Scan(
        CGridFileReader::EOnDamage::Ask,
        [&] {
            inside = false;
            inLevel = false;
            levelSeen = false;
            m_content = SContent();
            m_content.level = -1;
            firstLine.clear();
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
                m_content.level = wug::Atoi(line);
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
            return dataLine(line);
        },
        // Inside the file every line is read as text; before it only the tag counts.
        [&] { return inside; }, kEndTag);

    // A damaged file, even one taken as it is, is never used in part.
    const bool whole = outcome == CGridFileReader::EOutcome::Completed;
    if (whole && !faults.empty())
        m_dialog.Report(wug::msg::RefusedLines(path, faults));
    if (!whole || !faults.empty()) {
        m_bValid = false;
        m_content = SContent();
        m_content.level = -1;
    }
}

void CTeacherDayCaps::RefuseUnknownTeachers(const CTecher& teachers)
{
    if (!m_bValid || !teachers.IsValid())
        return;
    std::vector<std::pair<int, std::string>> faults;
    for (const STeacher& t : m_content.teachers) {
        std::string name;
        if (!teachers.GetName(t.id, name))
            faults.emplace_back(t.line, wug::msg::DayCapUnknownTeacher(t.id, CTecher::kFileName));
    }
    if (faults.empty())
        return;
    m_dialog.Report(wug::msg::RefusedLines(CDataFolder::PathOf(kFileName), faults));
    m_bValid = false;
    m_content = SContent();
    m_content.level = -1;
}

std::string CTeacherDayCaps::Format(const SContent& content)
{
    std::string text = std::string(kStartTag) + "\n";
    text += std::string(CGridFileReader::kLevelStartTag) + "\n" + std::to_string(content.level) + "\n"
        + CGridFileReader::kLevelEndTag + "\n";
    text += '\t' + std::string(kDayKey) + '\t' + CapText(content.school.day) + "\t\n";
    text += '\t' + std::string(kRowKey) + '\t' + CapText(content.school.row) + "\t\n";
    for (const STeacher& t : content.teachers)
        text += '\t' + t.id + '\t' + CapText(t.caps.day) + '\t' + CapText(t.caps.row) + "\t\n";
    return text + kEndTag + "\n";
}

bool CTeacherDayCaps::Write(IUserDialog& dialog, const SContent& content)
{
    return CTextFileWriter::Write(dialog, CDataFolder::PathOf(kFileName), Format(content));
}

bool CTeacherDayCaps::Store() const
{
    return Write(m_dialog, m_content);
}
