#include "foundation/FileSetWriter.h"

#include "foundation/RegularFile.h"

#include "foundation/ErrorText.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalHeader = "wug-journal 1\n";
constexpr const char* kJournalEnd = "end\n";
// A journal names a few files: anything longer is not one of ours.
constexpr std::size_t kJournalLimit = 1 << 20;

CFileSetWriter::StepHook g_stepHook = nullptr;

void Step(CFileSetWriter::EStep step, std::size_t index)
{
    if (g_stepHook)
        g_stepHook(step, index);
}

// One rename of a journal.
struct SRename {
    std::string temp;
    std::string target;
};

// A field of a journal line: its length, a colon and its bytes, so that a
// path may hold any byte.
std::string Field(const std::string& text)
{
    return std::to_string(text.size()) + ":" + text;
}

bool ReadField(const std::string& text, std::size_t& at, std::string& field)
{
    std::size_t length = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
        length = length * 10 + static_cast<std::size_t>(text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || at >= text.size() || text[at] != ':' || text.size() - at - 1 < length)
        return false;
    field = text.substr(at + 1, length);
    at += 1 + length;
    return true;
}

std::string JournalText(const std::vector<CTextFileWriter::SStaged>& staged)
{
    std::string text = kJournalHeader;
    for (const CTextFileWriter::SStaged& file : staged)
        text += Field(file.temp) + " " + Field(file.target) + "\n";
    return text + kJournalEnd;
}

// A rename the journal may ask for: the temporary file of its own target,
// never a file of another name.
bool IsOwnTemporary(const SRename& rename)
{
    return rename.temp.size() > rename.target.size()
        && rename.temp.compare(0, rename.target.size(), rename.target) == 0
        && CTextFileWriter::IsTemporarySuffix(
               std::string_view(rename.temp).substr(rename.target.size()));
}

// The renames of a journal; false when it is cut short or not a journal
// (the renames read so far are kept, to be undone).
bool ParseJournal(const std::string& text, std::vector<SRename>& renames)
{
    const std::string header = kJournalHeader;
    if (text.compare(0, header.size(), header) != 0)
        return false;
    std::size_t at = header.size();
    for (;;) {
        if (text.compare(at, std::string::npos, kJournalEnd) == 0)
            return true;
        SRename rename;
        if (!ReadField(text, at, rename.temp) || at >= text.size() || text[at] != ' ')
            return false;
        ++at;
        if (!ReadField(text, at, rename.target) || at >= text.size() || text[at] != '\n')
            return false;
        ++at;
        if (!IsOwnTemporary(rename))
            return false;
        renames.push_back(std::move(rename));
    }
}

bool ReadJournal(const std::string& path, std::string& text)
{
    int error = 0;
    return CRegularFile::Read(path, text, error, CRegularFile::ELinks::Refuse, kJournalLimit)
        == CRegularFile::EResult::Read;
}


// Whether the temporary file of a whole journal may be put in place: a
// plain file, not a link. A file outside the school's folder (reached
// through a link) is replaced by root only with a temporary file that has
// its owner, as every temporary file of the writer has, so that a file
// another user put beside someone else's file never replaces it.
bool MayInstall(const SRename& rename, const std::string& folder)
{
    struct stat temp {};
    if (::lstat(rename.temp.c_str(), &temp) != 0 || !S_ISREG(temp.st_mode))
        return false;
    struct stat school {};
    struct stat parent {};
    const bool inFolder = ::stat(folder.c_str(), &school) == 0
        && ::stat(CTextFileWriter::FolderOf(rename.target).c_str(), &parent) == 0 && school.st_dev == parent.st_dev
        && school.st_ino == parent.st_ino;
    if (inFolder || ::geteuid() != 0)
        return true;
    struct stat target {};
    if (::stat(rename.target.c_str(), &target) != 0)
        return true;
    return target.st_uid == temp.st_uid;
}

void RemoveTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (CTextFileWriter::IsTemporaryName(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
        ::unlink((fs::path(folder) / name).c_str());
    if (!names.empty())
        CTextFileWriter::SyncFolder(folder);
}

} // namespace

CFileSetWriter::CFileSetWriter(std::string folder)
    : m_folder(std::move(folder))
{
}

std::string CFileSetWriter::PathOf(const std::string& name) const
{
    return (fs::path(m_folder) / name).string();
}

void CFileSetWriter::AddText(const std::string& name, const std::string& text)
{
    SFile& file = m_files.emplace_back();
    file.name = name;
    file.encodable = CTextFileWriter::Encode(text, file.bytes);
}

void CFileSetWriter::AddBytes(const std::string& name, std::string bytes)
{
    m_files.push_back({name, std::move(bytes), true});
}

bool CFileSetWriter::Commit(std::string& error) const
{
    for (const SFile& file : m_files)
        if (!file.encodable) {
            error = wug::msg::NotEncodable(PathOf(file.name));
            return false;
        }
    std::vector<CTextFileWriter::SStaged> staged;
    const auto discard = [&] {
        for (const CTextFileWriter::SStaged& file : staged)
            CTextFileWriter::Discard(file);
    };
    for (const SFile& file : m_files) {
        CTextFileWriter::SStaged& one = staged.emplace_back();
        if (!CTextFileWriter::Stage(PathOf(file.name), file.bytes, one, error)) {
            staged.pop_back();
            discard();
            return false;
        }
        Step(EStep::Staged, staged.size() - 1);
    }
    if (staged.empty())
        return true;
    // From the moment the journal is whole, the change is made: a kill
    // from here on is finished by the next program that opens the school.
    const std::string journal = PathOf(kJournalName);
    if (!CTextFileWriter::WriteBytes(journal, JournalText(staged), error)) {
        discard();
        return false;
    }
    Step(EStep::Journaled, 0);
    bool all = true;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (::rename(staged[i].temp.c_str(), staged[i].target.c_str()) != 0) {
            // Kept with the journal: the next opening tries it again.
            if (all)
                error = wug::msg::WriteUnfinished(staged[i].path, wug::ErrorText(errno));
            all = false;
            continue;
        }
        Step(EStep::Renamed, i);
    }
    std::set<std::string> folders;
    for (const CTextFileWriter::SStaged& file : staged)
        folders.insert(CTextFileWriter::FolderOf(file.target));
    for (const std::string& folder : folders)
        CTextFileWriter::SyncFolder(folder);
    if (!all)
        return false;
    ::unlink(journal.c_str());
    CTextFileWriter::SyncFolder(m_folder);
    Step(EStep::Done, 0);
    return true;
}

bool CFileSetWriter::Commit(IUserDialog& dialog) const
{
    std::string error;
    if (Commit(error))
        return true;
    dialog.Report(error);
    return false;
}

CFileSetWriter::ERecovery CFileSetWriter::Recover(const std::string& folder)
{
    ERecovery done = ERecovery::Nothing;
    const std::string journal = (fs::path(folder) / kJournalName).string();
    struct stat info {};
    if (::lstat(journal.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        std::string text;
        std::vector<SRename> renames;
        const bool whole = ReadJournal(journal, text) && ParseJournal(text, renames);
        std::set<std::string> folders;
        for (const SRename& rename : renames) {
            folders.insert(CTextFileWriter::FolderOf(rename.target));
            if (!whole)
                ::unlink(rename.temp.c_str());
            else if (MayInstall(rename, folder))
                ::rename(rename.temp.c_str(), rename.target.c_str());
        }
        for (const std::string& one : folders)
            CTextFileWriter::SyncFolder(one);
        ::unlink(journal.c_str());
        CTextFileWriter::SyncFolder(folder);
        done = whole ? ERecovery::Finished : ERecovery::RolledBack;
    }
    RemoveTemporaries(folder);
    return done;
}

bool CFileSetWriter::NeedsRecovery(const std::string& folder)
{
    struct stat info {};
    if (::lstat((fs::path(folder) / kJournalName).c_str(), &info) == 0)
        return true;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir))
        if (CTextFileWriter::IsTemporaryName(entry->d_name)) {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

void CFileSetWriter::SetStepHook(StepHook hook)
{
    g_stepHook = hook;
}
