#include "foundation/SchoolLock.h"

#include "foundation/ErrorText.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The lock file may be taken away by the holder that releases it just as
// another program opens it; the other program then tries again.
constexpr int kAttempts = 20;
// What a holder writes is one short line.
constexpr std::size_t kHolderLimit = 4096;

std::string ProgramName()
{
#ifdef __GLIBC__
    if (program_invocation_short_name && *program_invocation_short_name)
        return program_invocation_short_name;
#endif
    return "wug";
}

std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[32] = "";
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A line without tabs or line ends, to stand as a field of the holder line.
std::string Plain(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// "<program>\t<pid>\t<action>\t<since>\n", written over what an earlier
// holder left, so that a reader never finds the file empty once it was
// written.
void WriteHolder(int fd, const std::string& action)
{
    const std::string line = Plain(ProgramName()) + "\t" + std::to_string(::getpid()) + "\t"
        + Plain(action) + "\t" + Now() + "\n";
    if (::pwrite(fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size())
        && ::ftruncate(fd, static_cast<off_t>(line.size())) != 0) {
        // What holds the lock is told only as far as it could be written.
    }
}

std::string ReadHolder(int fd, bool& thisProgram)
{
    std::string text(kHolderLimit, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    text = text.substr(0, text.find('\n'));
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        fields.push_back(text.substr(start, tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    fields.resize(4);
    thisProgram = fields[1] == std::to_string(::getpid());
    return wug::msg::LockHolder(fields[0], fields[1], fields[2], fields[3]);
}

// A lock file root leaves in a clerk's folder by a crash is the clerk's,
// so that his next program can lock and remove it.
void GiveToFolderOwner(int fd, const std::string& folder)
{
    struct stat owner {};
    if (::geteuid() == 0 && ::stat(folder.c_str(), &owner) == 0 && owner.st_uid != 0
        && ::fchown(fd, owner.st_uid, owner.st_gid) != 0) {
        // A file system without owners.
    }
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

CSchoolLock::CSchoolLock(const std::string& folder, const std::string& action)
    : m_path((std::filesystem::path(folder) / kFileName).string())
{
    Take(folder, action);
}

void CSchoolLock::Take(const std::string& folder, const std::string& action)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Never through a link: a lock file is written, and root must not
        // write where a link in a clerk's folder points.
        int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        bool writable = true;
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A lock file another user left: locked all the same, unwritten.
            fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            writable = false;
        }
        if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            // A folder that is missing, or where this user can make no
            // file: nobody can write the school through it, this program
            // neither, and its writes fail with their own reasons.
            m_bHeld = true;
            return;
        }
        if (fd < 0) {
            m_refusal = wug::msg::CannotLock(m_path, wug::ErrorText(errno));
            return;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            m_refusal = wug::msg::CannotLock(m_path, wug::msg::NotRegularFile());
            ::close(fd);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) {
                ::close(fd);
                continue;
            }
            if (error == EWOULDBLOCK) {
                bool thisProgram = false;
                const std::string holder = ReadHolder(fd, thisProgram);
                m_refusal = wug::msg::SchoolInUse(holder, thisProgram);
            } else if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
                // A file system without locks (a network share mounted
                // so): the school is written as it was before there was a
                // lock, rather than never.
                m_bHeld = true;
            } else {
                m_refusal = wug::msg::CannotLock(m_path, wug::ErrorText(error));
            }
            ::close(fd);
            return;
        }
        // The holder before may have removed the file between our open and
        // our lock: what is locked must be the file the folder holds.
        struct stat named {};
        if (::lstat(m_path.c_str(), &named) != 0 || !SameFile(named, opened)) {
            ::close(fd);
            continue;
        }
        if (writable && opened.st_nlink == 1) {
            WriteHolder(fd, action);
            GiveToFolderOwner(fd, folder);
        }
        m_fd = fd;
        m_bHeld = true;
        m_recovery = CFileSetWriter::Recover(folder);
        return;
    }
    m_refusal = wug::msg::CannotLock(m_path, wug::ErrorText(EAGAIN));
}

CSchoolLock::~CSchoolLock()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that the folder keeps no lock file;
    // a program that opened it just before locks it and sees it is gone.
    struct stat named {};
    struct stat held {};
    if (::lstat(m_path.c_str(), &named) == 0 && ::fstat(m_fd, &held) == 0 && SameFile(named, held))
        ::unlink(m_path.c_str());
    ::close(m_fd);
}

bool CSchoolLock::HeldOrReported(IUserDialog& dialog) const
{
    if (IsHeld())
        return true;
    dialog.Report(m_refusal);
    return false;
}

bool CSchoolLock::WithLock(IUserDialog& dialog, const std::string& folder,
                           const std::string& action, const std::function<bool()>& write)
{
    const CSchoolLock lock(folder, action);
    return lock.HeldOrReported(dialog) && write();
}

CFileSetWriter::ERecovery CSchoolLock::Tidy(const std::string& folder)
{
    // A lock file a killed holder left goes too, once nobody holds it.
    struct stat info {};
    const bool lockFileLeft =
        ::lstat((std::filesystem::path(folder) / kFileName).c_str(), &info) == 0;
    if (!lockFileLeft && !CFileSetWriter::NeedsRecovery(folder))
        return CFileSetWriter::ERecovery::Nothing;
    const CSchoolLock lock(folder, kRecover);
    return lock.Recovery();
}
