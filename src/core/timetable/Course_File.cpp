// The timetable file COURSE.txt and its numbered backups.
#include "timetable/Course.h"

#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "timetable/Course_Element.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <sys/stat.h>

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
                if (dayRow <= 5) {
                    const auto fields = wug::SplitTabFields(line);
                    for (std::size_t n = 1; n <= fields.size() && n <= 7; ++n) {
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
    std::string candidate;
    for (int n = 1; n <= kBackupCount && candidate.empty(); ++n) {
        const std::string name = BackupPath(m_Path, n);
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

std::string CCourse::BackupPath(const std::string& coursePath, int number)
{
    const std::string base = coursePath.substr(0, coursePath.size() - 4); // up to ".txt"
    return base + "_" + std::to_string(number) + ".txt";
}
