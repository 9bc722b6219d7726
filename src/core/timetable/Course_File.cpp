// The timetable file COURSE.txt and its numbered backups.
#include "timetable/Course.h"

#include "foundation/ErrorText.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/RegularFile.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course_Element.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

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

bool CCourse::LoadFrom(const std::string& path)
{
    // Load reads, and its messages name, the model's file: for this one
    // reading that is `path`.
    const std::string own = std::exchange(m_Path, path);
    const bool read = Load();
    m_Path = own;
    return read;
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
        // A last line without its line end was cut short: that, not what
        // it lacks, is what is wrong.
        if (!reader.LastLineEnded())
            m_dialog.Report(wug::msg::DamagedFile(
                m_Path, 0, wug::msg::CutLine(reader.LineNumber(), wug::msg::NoCloseTag(kCourseEnd))));
        else
            m_dialog.Report(wug::msg::DamagedFile(m_Path, reader.LineNumber(), what));
        return false;
    };
    for (;;) {
        CLineReader::EResult result = reader.NextRaw(raw);
        if (result == CLineReader::EResult::End) {
            // A last line without its line end is where the file was cut.
            const bool cut = reader.LineNumber() > 0 && !reader.LastLineEnded();
            m_dialog.Inform(wug::msg::DamagedFile(
                m_Path, 0, cut ? wug::msg::CutLine(reader.LineNumber(), wug::msg::NoCloseTag(kCourseEnd))
                               : wug::msg::MissingCloseTag(kCourseEnd)));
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
    std::string backup;
    if (backupOldFile) {
        std::string reason;
        if (!BackupFile(backup, reason)) {
            m_dialog.Report("保存旧文件失败: " + reason);
            return false;
        }
    }
    std::string text = "<course>\n";
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Element>(i);
        const std::string tag =
            std::to_string(element->m_nGradeNo) + "#" + std::to_string(element->m_nClassNo) + ">\n";
        text += "<" + tag;
        for (int day = 1; day <= wug::kDayCount; ++day) {
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                text += "\t" + cell.TeacherId + "#" + cell.Subject;
            }
            text += "\t\n";
        }
        text += "</" + tag;
    }
    text += "</course>\n";
    if (CTextFileWriter::Write(m_dialog, m_Path, text))
        return true;
    // The old file is still there as it was: a copy of it made for this
    // save would only be one more numbered file.
    if (!backup.empty())
        ::unlink(backup.c_str());
    return false;
}

bool CCourse::BackupFile()
{
    std::string made;
    std::string reason;
    return BackupFile(made, reason);
}

bool CCourse::BackupFile(std::string& made, std::string& reason)
{
    made.clear();
    reason.clear();
    // A pipe or a device is never opened to wait on, nor copied.
    std::string bytes;
    int error = 0;
    switch (CRegularFile::Read(m_Path, bytes, error)) {
    case CRegularFile::EResult::Absent:
        return true; // nothing to keep
    case CRegularFile::EResult::Read:
        break;
    case CRegularFile::EResult::NotRegular:
        reason = SaveBlocker(m_Path);
        return false;
    case CRegularFile::EResult::TooLarge:
    case CRegularFile::EResult::Failed:
        reason = wug::msg::ReadFailed(m_Path) + ": " + wug::ErrorText(error);
        return false;
    }
    const std::string base = m_Path.substr(0, m_Path.size() - 4); // up to ".txt"
    const std::string name = base.substr(base.rfind('/') + 1);
    std::string candidate;
    for (int n = 1; n <= kBackupCount && candidate.empty(); ++n)
        if (!Exists(BackupPath(m_Path, n)))
            candidate = BackupPath(m_Path, n);
    if (candidate.empty()) {
        reason = wug::Format("已有%d个备份文件(%s_1.txt至%s_%d.txt), 请先移走一些", kBackupCount,
                             name.c_str(), name.c_str(), kBackupCount);
        return false;
    }
    if (!CTextFileWriter::WriteBytes(candidate, bytes, reason))
        return false;
    made = candidate;
    return true;
}

std::string CCourse::SaveBlocker(const std::string& coursePath)
{
    struct stat info {};
    if (::stat(coursePath.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return wug::msg::NotRegularFile(coursePath, CLineReader::KindOf(info.st_mode));
}

std::string CCourse::BackupPath(const std::string& coursePath, int number)
{
    const std::string base = coursePath.substr(0, coursePath.size() - 4); // up to ".txt"
    return base + "_" + std::to_string(number) + ".txt";
}
