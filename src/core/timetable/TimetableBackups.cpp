/*
 * Lists the timetable's numbered backups and puts one of them back over the timetable file.
 * Examine does the judging: it checks a path and reads it through one CCourse reused for every
 * file, whose messages land in m_pNotes. Even the const methods therefore change that shared pair,
 * so calls on one object must not overlap. Restore examines the backup, asks, examines it again
 * and takes its bytes; Replace then enters the school's lock, where ReplaceLocked keeps the old
 * timetable before writing over it.
 */
#include "timetable/TimetableBackups.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/RegularFile.h"
#include "foundation/SchoolLock.h"
#include "foundation/TextFileWriter.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

// What the reading of one file said, kept instead of shown: the listing
// marks a file that does not read and says why, without a message box
// for each. A damaged file is not read further (Abort), a question is
// answered No.
class CTimetableBackups::CNoteDialog : public IUserDialog {
public:
    void Report(const std::string& text) override { Note(text); }
    void Inform(const std::string& text) override { Note(text); }
    EDamageAnswer AskDamaged(const std::string& text) override
    {
        Note(text);
        return EDamageAnswer::Abort;
    }
    bool AskYesNo(const std::string&) override { return false; }

    void Clear() { m_First.clear(); }
    const std::string& First() const { return m_First; }

private:
    void Note(const std::string& text)
    {
        // Later messages are dropped until Clear, so SEntry::problem gives the first thing the
        // reader said about the file.
        if (m_First.empty())
            m_First = text;
    }

    std::string m_First;
};

namespace {

bool StatOf(const std::string& path, struct stat& info)
{
    // stat follows symbolic links, so a link to a regular file passes the S_ISREG checks below. A
    // false result leaves `info` as the caller set it.
    return ::stat(path.c_str(), &info) == 0;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "2026-09-01 08:30, 1638节课", or why the file does not read.
std::string Summary(const CTimetableBackups::SEntry& entry)
{
    const std::string time = CTimetableBackups::TimeText(entry.modified);
    if (!entry.readable)
        return time + ", 读不出 (已损坏)";
    return time + ", " + std::to_string(entry.lessons) + "节课";
}

} // namespace

// The reader is built on *m_pNotes, so m_pNotes has to stay declared before m_pReader in the
// class: it is then made first and destroyed last.
CTimetableBackups::CTimetableBackups(IClock& clock)
    : m_pNotes(std::make_unique<CNoteDialog>())
    , m_pReader(std::make_unique<CCourse>(*m_pNotes, clock, CCourse::EStart::Empty))
    , m_CoursePath(CDataFolder::PathOf(CCourse::kFileName))
{
}

// Defined here because the header only forward-declares CNoteDialog and CCourse, and unique_ptr
// needs the complete types to delete them.
CTimetableBackups::~CTimetableBackups() = default;

// Fills the entry as far as the file allows: with no file only number, path and name are set, and
// with something other than a regular file `exists` and the time are set too. `lessons` stays 0
// unless the file reads.
CTimetableBackups::SEntry CTimetableBackups::Examine(int number, const std::string& path) const
{
    SEntry entry;
    entry.number = number;
    entry.path = path;
    entry.name = FileNameOf(path);
    struct stat info {};
    if (!StatOf(path, info))
        return entry;
    entry.exists = true;
    entry.modified = info.st_mtime;
    if (!S_ISREG(info.st_mode)) {
        // Never opened: a pipe would keep the reading waiting.
        entry.problem = entry.name + wug::msg::NotRegularFile();
        return entry;
    }
    // Notes and reader are emptied first, or the message and lessons of the file examined before
    // would be taken for this one's.
    m_pNotes->Clear();
    m_pReader->DeleteAll();
    entry.readable = m_pReader->LoadFrom(path);
    if (entry.readable)
        entry.lessons = m_pReader->CountLessons();
    else
        entry.problem = m_pNotes->First().empty() ? wug::msg::DamagedFile(path) : m_pNotes->First();
    // The reader is left empty after a failed load as well, so no timetable stays in it between
    // calls.
    m_pReader->DeleteAll();
    return entry;
}

CTimetableBackups::SEntry CTimetableBackups::Current() const
{
    return Examine(0, m_CoursePath);
}

std::vector<CTimetableBackups::SEntry> CTimetableBackups::Backups() const
{
    // Gaps in the numbering are skipped: with only backups 1 and 3 on disk the result has two
    // entries, numbered 1 and 3. A damaged backup is still listed, with `readable` false.
    std::vector<SEntry> entries;
    for (int n = 1; n <= CCourse::kBackupCount; ++n) {
        SEntry entry = Examine(n, CCourse::BackupPath(m_CoursePath, n));
        if (entry.exists)
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::string CTimetableBackups::TimeText(std::time_t time)
{
    std::tm local {};
    // localtime_r fills the caller's own struct, where localtime would share a static one. The
    // text is in local time.
    localtime_r(&time, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool CTimetableBackups::OffersNoFirst(const SEntry& backup, const SEntry& current)
{
    // With 1600 lessons in the backup and 1638 in the current timetable this is true; with equal
    // counts it is false. A current timetable that is missing or does not read has no count worth
    // comparing, so it gives false.
    return current.readable && backup.lessons < current.lessons;
}

std::string CTimetableBackups::RestoreQuestion(const SEntry& backup, const SEntry& current)
{
    std::string text;
    if (OffersNoFirst(backup, current))
        text += "备份的课程表有" + std::to_string(backup.lessons) + "节课, 现在的有"
            + std::to_string(current.lessons) + "节\n";
    text += "是否用备份" + backup.name + "恢复课程表?\n";
    text += "备份" + backup.name + ": " + Summary(backup) + "\n";
    if (current.exists) {
        text += "现在的" + current.name + ": " + Summary(current) + "\n";
        text += "现在的课程表先另存为一个新的备份, 以后也可以再恢复";
    } else {
        text += "现在没有课程表(" + current.name + ")";
    }
    return text;
}

bool CTimetableBackups::Restore(IUserDialog& dialog, int number, int& keptAs)
{
    // Set before the first return, so the caller finds 0 after every refusal.
    keptAs = 0;
    const std::string path = CCourse::BackupPath(m_CoursePath, number);
    SEntry backup = Examine(number, path);
    // A number outside 1 to kBackupCount is refused even if a file lies at the path made from it.
    if (number < 1 || number > CCourse::kBackupCount || !backup.exists) {
        dialog.Report("备份(" + path + ")不存在");
        return false;
    }
    if (!backup.readable) {
        dialog.Report("备份(" + path + ")读不出, 不能用来恢复:\n" + backup.problem);
        return false;
    }
    const SEntry current = Current();
    const std::string question = RestoreQuestion(backup, current);
    // Both dialogs get the same text; only the default answer differs, so that confirming without
    // reading does not lose lessons.
    const bool yes = OffersNoFirst(backup, current) ? dialog.AskYesNoDefaultNo(question)
                                                    : dialog.AskYesNo(question);
    if (!yes)
        return false;
    // What is restored is what is judged, as it is after the answer.
    backup = Examine(number, path);
    std::string bytes;
    // The raw bytes are taken, not the parsed timetable, so COURSE.txt becomes a byte-for-byte
    // copy of the backup. `problem` is empty when the file parsed but ReadAll failed, hence the
    // test in the message.
    if (!backup.readable || !CRegularFile::ReadAll(path, bytes)) {
        dialog.Report("备份(" + path + ")读不出, 不能用来恢复"
                      + (backup.problem.empty() ? std::string() : ":\n" + backup.problem));
        return false;
    }
    return Replace(dialog, backup, bytes, keptAs);
}

bool CTimetableBackups::Replace(IUserDialog& dialog, const SEntry& backup,
                                const std::string& bytes, int& keptAs)
{
    return CSchoolLock::WithLock(dialog, CTextFileWriter::FolderOf(m_CoursePath), CSchoolLock::kRestore,
                                 [&] { return ReplaceLocked(dialog, backup, bytes, keptAs); });
}

// Must run under the lock Replace takes. The order matters: the old timetable is copied before the
// write, so a failed copy ends the restore with COURSE.txt untouched.
bool CTimetableBackups::ReplaceLocked(IUserDialog& dialog, const SEntry& backup,
                                      const std::string& bytes, int& keptAs)
{
    struct stat info {};
    // A missing COURSE.txt passes this check, and the restore then creates the file.
    if (StatOf(m_CoursePath, info) && !S_ISREG(info.st_mode)) {
        dialog.Report("课程表文件(" + m_CoursePath + ")" + wug::msg::NotRegularFile()
                      + ", 没有恢复");
        return false;
    }
    std::string made;
    std::string reason;
    if (!m_pReader->BackupFile(made, reason)) {
        dialog.Report("现在的课程表不能另存为备份(" + reason + "), 没有恢复");
        return false;
    }
    std::string error;
    if (!CTextFileWriter::WriteBytes(m_CoursePath, bytes, error)) {
        // COURSE.txt is as it was: the copy of it just made goes again.
        if (!made.empty())
            std::remove(made.c_str());
        dialog.Report(error + "\n没有用备份" + backup.name + "恢复");
        return false;
    }
    keptAs = 0;
    // BackupFile gives a path, not a number, so the number is found by comparing paths: if `made`
    // equals BackupPath(m_CoursePath, 4), keptAs becomes 4 and the loop ends. An empty `made`
    // means no copy was made, and keptAs stays 0.
    for (int n = 1; n <= CCourse::kBackupCount && !made.empty() && keptAs == 0; ++n)
        if (CCourse::BackupPath(m_CoursePath, n) == made)
            keptAs = n;
    return true;
}
