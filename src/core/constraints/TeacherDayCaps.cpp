#include "constraints/TeacherDayCaps.h"

#include "constraints/GridFileReader.h"
#include "constraints/LevelledListReader.h"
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

    CLevelledListReader reader(m_dialog, CDataFolder::PathOf(kFileName), kStartTag, kEndTag, kLineLimit);
    if (reader.IsAbsent())
        return; // optional: no teacher is held
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    m_bPresent = true;

    const std::string keys = std::string(kDayKey) + "或" + kRowKey;
    std::map<std::string, int> firstLine; // key or teacher, line

    // A cap's text into `cap`: empty is kBlank. What is wrong with it,
    // named with `what`, or empty when it stands.
    auto readCap = [](const std::string& field, const std::string& what, int& cap) -> std::string {
        const std::string text = wug::Trim(field);
        if (text.empty()) {
            cap = kBlank;
            return {};
        }
        if (!wug::IsInteger(text))
            return wug::msg::DayCapNotInteger(what, text);
        cap = wug::Atoi(text);
        if (cap < 0)
            return wug::msg::DayCapNegative(what, text);
        return {};
    };
    auto dataLine = [&](const std::string& line, int lineNumber) -> std::string {
        std::vector<std::string> fields;
        if (!wug::TabbedLineFields(line, fields) || fields.size() < 2 || fields.size() > 3)
            return wug::msg::DayCapFields(wug::SplitTabFields(line).size());
        const std::string first = wug::Trim(fields[0]);
        const bool isKey = first == kDayKey || first == kRowKey;
        if (fields.size() == 2 && !isKey)
            return wug::msg::DayCapUnknownKey(first, keys);
        if (fields.size() == 3 && (isKey || first.empty()))
            return wug::msg::DayCapFields(fields.size());
        const auto [at, added] = firstLine.emplace(first, lineNumber);
        if (!added)
            return wug::msg::DayCapRepeated(first, at->second);
        if (isKey)
            return readCap(fields[1], first, first == kDayKey ? m_content.school.day : m_content.school.row);
        STeacher teacher;
        teacher.id = first;
        teacher.line = lineNumber;
        std::string what = readCap(fields[1], first + "的" + kDayKey, teacher.caps.day);
        if (what.empty())
            what = readCap(fields[2], first + "的" + kRowKey, teacher.caps.row);
        if (what.empty())
            m_content.teachers.push_back(std::move(teacher));
        return what;
    };
    auto reset = [&] {
        m_content = SContent();
        firstLine.clear();
    };

    // A file read in part is never used: no run may hold teachers to half
    // a file.
    int level = -1;
    if (reader.Read(reset, dataLine, level)) {
        m_content.level = level;
        return;
    }
    m_bValid = false;
    m_content = SContent();
    m_content.level = -1;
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
