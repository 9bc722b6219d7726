#include "engine/DataFingerprint.h"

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
    SFile file;
    file.name = name;
    const std::string path = (std::filesystem::path(m_folder) / name).string();
    // Never waits on a pipe or a device that stands where a file should.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.state = errno == ENOENT ? EState::Absent : EState::Unreadable;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.state = EState::NotRegular;
        ::close(fd);
        return file;
    }
    file.state = EState::Read;
    file.hash = kHashStart;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            file.state = EState::Unreadable;
            break;
        }
        if (n == 0)
            break;
        file.size += static_cast<std::uint64_t>(n);
        for (ssize_t i = 0; i < n; ++i) {
            file.hash ^= static_cast<unsigned char>(buffer[i]);
            file.hash *= kHashPrime;
        }
    }
    ::close(fd);
    return file;
}

std::vector<std::string> CDataFingerprint::Changed() const
{
    std::vector<std::string> changed;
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
