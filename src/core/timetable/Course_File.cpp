// The timetable file COURSE.txt and its numbered backups.
#include "timetable/Course.h"

#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course_Element.h"

#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

constexpr int kDayRows = wug::kDayCount;
constexpr std::size_t kPeriodCells = wug::kPeriodCount;
constexpr int kMaxClassNo = 9999;
constexpr const char* kCourseStart = "<course>";
constexpr const char* kCourseEnd = "</course>";

// The grade and class of a class header exactly as Save writes it,
// "<%d#%d>"; false for any other line.
bool ReadClassHeader(const std::string& line, int& grade, int& classNo)
{
    if (line.size() < 5 || line.front() != '<' || line.back() != '>')
        return false;
    const std::string inner = line.substr(1, line.size() - 2);
    const std::size_t hash = inner.find('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == inner.size())
        return false;
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (i != hash && (inner[i] < '0' || inner[i] > '9'))
            return false;
    grade = wug::Atoi(inner.substr(0, hash));
    classNo = wug::Atoi(inner.substr(hash + 1));
    // Written without leading zeros (and too many digits saturate): the
    // text must be what Save makes of it.
    return grade >= 1 && grade <= wug::kGradeCount && classNo >= 1 && classNo <= kMaxClassNo
        && inner == std::to_string(grade) + "#" + std::to_string(classNo);
}

} // namespace

bool CCourse::Load()
{
    SetValid(true);
    m_bReadDamaged = false;
    CLineReader reader;
    if (!reader.Open(m_Path)) {
        SetValid(false);
        if (reader.IsAbsent()) {
            m_dialog.Report(wug::msg::CannotCreate(m_Path));
            return false;
        }
        // Something is there that cannot be read: it must not be saved over.
        m_bReadDamaged = true;
        if (reader.OpenResult() == CLineReader::EOpen::ByteOrderMark)
            m_dialog.Report(wug::msg::DamagedFile(m_Path, 0, "文件" + wug::msg::ByteOrderMarkText()));
        else
            m_dialog.Report(reader.OpenRefusal());
        return false;
    }
    DeleteAll();
    if (ReadFile(reader))
        return true;
    SetValid(false);
    m_bReadDamaged = true;
    return false;
}

// Reads the timetables of the opened file; false when it is damaged
// (reported). The file must read exactly as Save writes it: "<course>",
// then for every class its header "<g#c>", five day lines of seven cells
// "\t<teacher>#<subject>" and a tab, its closing line "</g#c>", and then
// "</course>". Any other line, anywhere, is damage: a blank line or a
// line lost would move every later lesson of its class to another day.
bool CCourse::ReadFile(CLineReader& reader)
{
    bool inClass = false;
    bool inCourse = false;
    int dayRow = 0;
    int counted = 1;
    int grade = 0;
    int classNo = 0;
    std::string classStart;
    std::string classEnd;
    std::set<std::pair<int, int>> seen;
    std::string raw;
    std::string line;
    auto damaged = [&](const std::string& what) {
        m_dialog.Report(wug::msg::DamagedFile(m_Path, reader.LineNumber(), what));
        return false;
    };
    for (;;) {
        CLineReader::EResult result = reader.NextRaw(raw);
        if (result == CLineReader::EResult::End) {
            m_dialog.Inform(wug::msg::DamagedFile(m_Path, 0, wug::msg::MissingCloseTag(kCourseEnd)));
            return false;
        }
        if (result == CLineReader::EResult::Line)
            result = reader.DecodeLine(raw, line);
        if (result == CLineReader::EResult::ReadError) {
            m_dialog.Report(wug::msg::ReadFailed(m_Path));
            return false;
        }
        if (result == CLineReader::EResult::Utf8File) {
            m_dialog.Report(wug::msg::DamagedFile(m_Path, 0, "文件" + CLineReader::ReasonOf(result)));
            return false;
        }
        if (result != CLineReader::EResult::Line)
            return damaged(CLineReader::ReasonOf(result));

        if (!inCourse) {
            if (line != kCourseStart)
                return damaged(wug::msg::ExpectedLine(kCourseStart));
            inCourse = true;
        } else if (!inClass) {
            if (line == kCourseEnd)
                return true;
            if (line.empty())
                return damaged(wug::msg::BlankLine());
            if (ReadClassHeader(line, grade, classNo)) {
                if (!seen.insert({grade, classNo}).second)
                    return damaged(wug::msg::RepeatedSection(line));
                inClass = true;
                dayRow = 0;
                classStart = line;
                classEnd = "</" + line.substr(1);
                continue; // not counted
            }
            if (line.rfind("</", 0) == 0)
                return damaged(wug::msg::StrayEndTag(line));
            if (line.front() == '<')
                return damaged(wug::msg::BadClassHeader(line));
            return damaged(wug::msg::LineOutsideClass());
        } else {
            if (line == classEnd) {
                if (dayRow != kDayRows)
                    return damaged(wug::msg::DayRows(kDayRows, dayRow));
                inClass = false;
                continue; // not counted
            }
            if (line.empty())
                return damaged(wug::msg::BlankLine());
            if (line.front() == '<')
                return damaged(wug::msg::SectionNotClosed(classStart, classEnd));
            if (++dayRow > kDayRows)
                return damaged(wug::msg::DayRows(kDayRows, dayRow));
            const auto fields = wug::SplitTabFields(line);
            if (fields.size() != kPeriodCells || line.front() != '\t' || line.back() != '\t')
                return damaged(wug::msg::PeriodCells(kPeriodCells, fields.size()));
            for (std::size_t n = 1; n <= kPeriodCells; ++n) {
                const std::string& field = fields[n - 1];
                const std::size_t hash = field.find('#');
                if (hash == std::string::npos)
                    return damaged(wug::msg::CellWithoutHash(static_cast<int>(n)));
                SetLesson(grade, classNo, dayRow, static_cast<int>(n), field.substr(0, hash),
                          field.substr(hash + 1));
            }
        }
        ++counted;
        if (counted >= kFileLineLimit) {
            m_dialog.Inform(wug::msg::DamagedFile(m_Path, reader.LineNumber(),
                                                  wug::msg::TooManyLines(kFileLineLimit - 2)));
            return false;
        }
    }
}

bool CCourse::Save(bool backupOldFile)
{
    if (m_bReadDamaged) {
        // Only part of the file is in memory: saving it would lose the rest.
        m_dialog.Report(wug::msg::PartlyRead(m_Path));
        return false;
    }
    if (backupOldFile && !BackupFile()) {
        m_dialog.Report("保存旧文件失败");
        return false;
    }
    std::string text = "<course>\n";
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Element>(i);
        const std::string tag =
            std::to_string(element->m_nGradeNo) + "#" + std::to_string(element->m_nClassNo) + ">\n";
        text += "<" + tag;
        for (int day = 1; day <= 5; ++day) {
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                text += "\t" + cell.TeacherId + "#" + cell.Subject;
            }
            text += "\t\n";
        }
        text += "</" + tag;
    }
    text += "</course>\n";
    return CTextFileWriter::Write(m_dialog, m_Path, text);
}

bool CCourse::BackupFile()
{
    if (!Exists(m_Path))
        return true;
    const std::string base = m_Path.substr(0, m_Path.size() - 4); // up to ".txt"
    std::string candidate;
    for (int n = 1; n <= kBackupCount && candidate.empty(); ++n) {
        const std::string name = base + "_" + std::to_string(n) + ".txt";
        if (!Exists(name))
            candidate = name;
    }
    if (candidate.empty())
        return false;
    std::ifstream in(m_Path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return false;
    std::string error;
    return CTextFileWriter::WriteBytes(candidate, bytes.str(), error);
}
