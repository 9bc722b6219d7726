#include "foundation/TextFileWriter.h"

#include "foundation/ErrorText.h"
#include "foundation/GbkCodec.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ToCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) { // nothing taken: no progress will be made
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names: the path itself, or the end of the chain of
// symbolic links it starts, so that a save through a link replaces the
// file the link points to and keeps the link. False on a loop.
bool ResolveLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return false;
        std::string next(buffer.data(), static_cast<std::size_t>(n));
        if (next.empty())
            return false;
        if (next.front() != '/') { // relative to the folder of the link
            const std::size_t slash = target.rfind('/');
            if (slash != std::string::npos)
                next = target.substr(0, slash + 1) + next;
        }
        target = std::move(next);
    }
    errno = ELOOP;
    return false;
}


// The hexadecimal digits of a temporary file's suffix.
constexpr std::size_t kTemporaryDigits = 6;

// A new file beside `path` with a name of its own, created with mode 0666
// so that the kernel applies the process's umask, as to any new file.
int CreateTemporary(const std::string& path, std::string& temp)
{
    static std::atomic<unsigned> counter {0};
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned long long tag =
            stamp ^ (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull)
            ^ static_cast<unsigned long long>(::getpid());
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%06llx", tag & 0xFFFFFFull);
        temp = path + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}


// Gives the temporary file the owner, group and mode the file it stands in
// for should have. A replaced file keeps its own: root sets any owner, a
// user only a group he belongs to, and what is refused stays the writer's.
// A file new to a folder that another user owns gets that user and the
// folder's group when root writes it, so that a run as root leaves the
// clerk files he can save again. The mode comes last: a change of owner
// clears the set-id bits.
void TakeOwnerAndMode(int fd, const std::string& target, bool exists, const struct stat& existing)
{
    if (!exists) {
        struct stat folder {};
        if (::geteuid() == 0 && ::stat(CTextFileWriter::FolderOf(target).c_str(), &folder) == 0 && folder.st_uid != 0
            && ::fchown(fd, folder.st_uid, folder.st_gid) != 0) {
            // Kept as root's: a file system without owners.
        }
        return;
    }
    if (::geteuid() == 0) {
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // A file system without owners: the content is what matters.
        }
    } else if (existing.st_gid != ::getegid()
               && ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        // A group the user is not in: the new file keeps his own.
    }
    if (::fchmod(fd, existing.st_mode & 07777) != 0) {
        // The permissions are a nicety; the content is what matters.
    }
}

// What fills the temporary file: its descriptor and its path.
using Filler = std::function<bool(int fd, const std::string& temp, std::string& reason)>;

// The first half of every file the system writes: the checks of the file
// replaced, the temporary file filled, owned and flushed.
bool StageFilled(const std::string& path, const Filler& fill, CTextFileWriter::SStaged& staged,
                 std::string& error)
{
    staged = {path, {}, {}};
    std::string& target = staged.target;
    if (!ResolveLinks(path, target)) {
        error = wug::msg::CannotCreate(path, wug::ErrorText(errno));
        return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        error = wug::msg::CannotCreate(path, wug::ErrorText(errno));
        return false;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        error = wug::msg::CannotCreate(path, wug::ErrorText(EISDIR));
        return false;
    }
    // A rename would put a plain file where the device or the pipe was.
    if (exists && !S_ISREG(existing.st_mode)) {
        error = wug::msg::CannotCreate(path, wug::msg::NotRegularFile());
        return false;
    }
    // A file the user may not write is not replaced behind his back, even
    // though the folder would let the rename through.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = wug::msg::CannotCreate(path, wug::ErrorText(errno));
        return false;
    }

    const int fd = CreateTemporary(target, staged.temp);
    if (fd < 0) {
        error = wug::msg::CannotCreate(path, wug::ErrorText(errno));
        staged.temp.clear();
        return false;
    }

    std::string reason;
    bool ok = fill(fd, staged.temp, reason);
    if (ok)
        TakeOwnerAndMode(fd, target, exists, existing);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        reason = wug::ErrorText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = wug::ErrorText(errno);
    }
    if (!ok) {
        CTextFileWriter::Discard(staged);
        error = wug::msg::WriteFailed(path, reason);
        return false;
    }
    return true;
}

bool Replace(const std::string& path, const Filler& fill, std::string& error)
{
    CTextFileWriter::SStaged staged;
    return StageFilled(path, fill, staged, error) && CTextFileWriter::Install(staged, error);
}

} // namespace

bool CTextFileWriter::Encode(const std::string& text, std::string& bytes)
{
    std::string gbk;
    if (!CGbkCodec::FromUtf8(text, gbk))
        return false;
    bytes = ToCrLf(gbk);
    return true;
}

bool CTextFileWriter::Write(IUserDialog& dialog, const std::string& path, const std::string& text)
{
    std::string bytes;
    if (!Encode(text, bytes)) {
        dialog.Report(wug::msg::NotEncodable(path));
        return false;
    }
    std::string error;
    if (!WriteBytes(path, bytes, error)) {
        dialog.Report(error);
        return false;
    }
    return true;
}

bool CTextFileWriter::Stage(const std::string& path, const std::string& bytes, SStaged& staged,
                            std::string& error)
{
    return StageFilled(
        path,
        [&](int fd, const std::string&, std::string& reason) {
            if (WriteAll(fd, bytes))
                return true;
            reason = wug::ErrorText(errno);
            return false;
        },
        staged, error);
}

bool CTextFileWriter::Install(const SStaged& staged, std::string& error)
{
    if (::rename(staged.temp.c_str(), staged.target.c_str()) != 0) {
        const std::string reason = wug::ErrorText(errno);
        Discard(staged);
        error = wug::msg::WriteFailed(staged.path, reason);
        return false;
    }
    CTextFileWriter::SyncFolder(CTextFileWriter::FolderOf(staged.target));
    return true;
}

void CTextFileWriter::Discard(const SStaged& staged)
{
    if (!staged.temp.empty())
        ::unlink(staged.temp.c_str());
}

bool CTextFileWriter::IsTemporarySuffix(std::string_view suffix)
{
    constexpr std::string_view kStart = ".tmp-";
    if (suffix.size() != kStart.size() + kTemporaryDigits || suffix.substr(0, kStart.size()) != kStart)
        return false;
    for (const char c : suffix.substr(kStart.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool CTextFileWriter::IsTemporaryName(std::string_view name)
{
    constexpr std::size_t kSuffix = 5 + kTemporaryDigits; // ".tmp-" and the digits
    return name.size() > kSuffix && IsTemporarySuffix(name.substr(name.size() - kSuffix));
}

bool CTextFileWriter::WriteBytes(const std::string& path, const std::string& data,
                                 std::string& error)
{
    SStaged staged;
    return Stage(path, data, staged, error) && Install(staged, error);
}

bool CTextFileWriter::WriteProduced(const std::string& path, const Producer& produce,
                                    std::string& error)
{
    return Replace(
        path,
        [&](int, const std::string& temp, std::string& reason) {
            if (produce(temp, reason))
                return true;
            if (reason.empty())
                reason = wug::ErrorText(EIO);
            return false;
        },
        error);
}

std::string CTextFileWriter::FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

void CTextFileWriter::SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
