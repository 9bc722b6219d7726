/*
 * Detects whether the files a run depends on have changed since the object was made. The
 * constructor takes a state, size and hash for each file; Changed takes them again and compares,
 * and AllowsSave turns the result into a yes or a report. Contents are not kept, so it can name a
 * changed file but not say what changed in it.
 */
#include "engine/DataFingerprint.h"

#include "foundation/RegularFile.h"

#include "foundation/Messages.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"
#include "timetable/SchoolFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FNV-1a, 64 bits: enough to tell an edited file from the one read.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

// The order built here is the order in which Changed lists names.
std::vector<std::string> FileNames()
{
    std::vector<std::string> names(CSchoolFolder::DataFiles().begin(),
                                   CSchoolFolder::DataFiles().end());
    names.insert(names.end(), CSchoolFolder::OptionalFiles().begin(),
                 CSchoolFolder::OptionalFiles().end());
    names.emplace_back(CCourse::kFileName);
    return names;
}

} // namespace

CDataFingerprint::CDataFingerprint(std::string folder)
    : m_folder(std::move(folder))
{
    for (const std::string& name : FileNames())
        m_files.push_back(Take(name));
}

CDataFingerprint::SFile CDataFingerprint::Take(const std::string& name) const
{
    // Size and hash stay zero unless the file is read, so the other states compare by name and
    // state alone. An absent file that appears later therefore counts as changed.
    SFile file;
    file.name = name;
    const std::string path = (std::filesystem::path(m_folder) / name).string();
    // Never waits on a pipe or a device that stands where a file should.
    std::string bytes;
    int error = 0;
    switch (CRegularFile::Read(path, bytes, error)) {
    case CRegularFile::EResult::Absent:
        file.state = EState::Absent;
        return file;
    case CRegularFile::EResult::NotRegular:
        file.state = EState::NotRegular;
        return file;
    case CRegularFile::EResult::TooLarge:
    case CRegularFile::EResult::Failed:
        file.state = EState::Unreadable;
        return file;
    case CRegularFile::EResult::Read:
        break;
    }
    file.state = EState::Read;
    file.size = bytes.size();
    file.hash = kHashStart;
    for (const char byte : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and would
        // flip the upper bits of the hash too.
        file.hash ^= static_cast<unsigned char>(byte);
        file.hash *= kHashPrime;
    }
    return file;
}

std::vector<std::string> CDataFingerprint::Changed() const
{
    std::vector<std::string> changed;
    // Reads each file in full again, so the cost grows with the folder's data.
    for (const SFile& file : m_files)
        if (!(Take(file.name) == file))
            changed.push_back(file.name);
    return changed;
}

bool CDataFingerprint::AllowsSave(IUserDialog& dialog) const
{
    const std::vector<std::string> changed = Changed();
    if (changed.empty())
        return true;
    dialog.Report(wug::msg::DataChangedDuringRun(changed));
    return false;
}
