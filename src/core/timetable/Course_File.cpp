// The timetable file COURSE.txt and its numbered backups.
#include "timetable/Course.h"

#include "foundation/ErrorText.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "timetable/Course_Element.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string WithoutAngles(const std::string& line)
{
    std::string out;
    for (char c : line)
        if (c != '<' && c != '>')
            out += c;
    return out;
}

} // namespace

bool CCourse::Load()
{
    SetValid(true);
    m_bReadDamaged = false;
    CLineReader reader;
    if (!reader.Open(m_Path)) {
        m_dialog.Report(wug::msg::CannotCreate(m_Path));
        SetValid(false);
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

// Reads the timetables of the opened file; false when it is damaged (reported).
bool CCourse::ReadFile(CLineReader& reader)
{
    bool inCourse = false;
    bool inClass = false;
    int dayRow = 0;
    int counted = 1;
    int grade = 0;
    int classNo = 0;
    std::string raw;
    std::string line;
    for (;;) {
        bool atEnd = false;
        // Lines before "<course>" are only looked for the tag: their bytes
        // are not judged.
        switch (reader.NextRaw(raw)) {
        case CLineReader::EResult::Line:
        case CLineReader::EResult::BadText: // NextRaw does not judge the text
            if (!inCourse)
                line = raw;
            else if (!CLineReader::Decode(raw, line)) {
                m_dialog.Report(wug::msg::BadEncoding(m_Path, reader.LineNumber()));
                return false;
            }
            break;
        case CLineReader::EResult::End:
            line.clear();
            atEnd = true;
            break;
        case CLineReader::EResult::TooLong:
            if (inCourse) {
                m_dialog.Report(wug::msg::LineTooLong(m_Path, reader.LineNumber()));
                return false;
            }
            line.clear();
            break;
        case CLineReader::EResult::ReadError:
            m_dialog.Report(wug::msg::ReadFailed(m_Path));
            return false;
        }
        if (line == "</course>")
            return true;
        if (inCourse) {
            if (line.find("</") != std::string::npos) {
                inClass = false;
                continue;
            }
            if (line.find('<') != std::string::npos) {
                inClass = true;
                dayRow = 0;
                const std::string header = WithoutAngles(line);
                const std::size_t hash = header.find('#');
                if (hash == std::string::npos) {
                    m_dialog.Report(wug::msg::DamagedFile(m_Path));
                    return false;
                }
                grade = wug::Atoi(header.substr(0, hash));
                classNo = wug::Atoi(header.substr(hash + 1));
                continue;
            }
            if (inClass) {
                ++dayRow;
                if (dayRow <= wug::kDayCount) {
                    const auto fields = wug::SplitTabFields(line);
                    for (std::size_t n = 1; n <= fields.size() && n <= wug::kPeriodCount; ++n) {
                        const std::string& field = fields[n - 1];
                        const std::size_t hash = field.find('#');
                        if (hash == std::string::npos) {
                            m_dialog.Report(wug::msg::DamagedFile(m_Path));
                            return false;
                        }
                        SetLesson(grade, classNo, dayRow, static_cast<int>(n),
                                  field.substr(0, hash), field.substr(hash + 1));
                    }
                }
            }
        }
        if (line == "<course>")
            inCourse = true;
        ++counted;
        if (counted >= kFileLineLimit || atEnd) {
            m_dialog.Inform(wug::msg::DamagedFile(m_Path));
            return false;
        }
    }
}

bool CCourse::Save(bool backupOldFile)
{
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
    struct stat info {};
    if (::stat(m_Path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return true; // nothing to keep
        reason = wug::msg::ReadFailed(m_Path) + ": " + wug::ErrorText(errno);
        return false;
    }
    // A pipe or a device is never opened: reading it could wait for ever.
    if (S_ISDIR(info.st_mode)) {
        reason = "文件(" + m_Path + ")是一个文件夹, 不是普通文件";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "文件(" + m_Path + ")" + wug::msg::NotRegularFile();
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
    // Opened without waiting, and looked at again once open: what was a
    // regular file a moment ago may have been replaced since.
    const int fd = ::open(m_Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = wug::msg::ReadFailed(m_Path) + ": " + wug::ErrorText(errno);
        return false;
    }
    std::string bytes;
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!read)
        reason = "文件(" + m_Path + ")" + wug::msg::NotRegularFile();
    char buffer[64 * 1024];
    while (read) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = wug::msg::ReadFailed(m_Path) + ": " + wug::ErrorText(errno);
            read = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!read)
        return false;
    if (!CTextFileWriter::WriteBytes(candidate, bytes, reason))
        return false;
    made = candidate;
    return true;
}

std::string CCourse::BackupPath(const std::string& coursePath, int number)
{
    const std::string base = coursePath.substr(0, coursePath.size() - 4); // up to ".txt"
    return base + "_" + std::to_string(number) + ".txt";
}
