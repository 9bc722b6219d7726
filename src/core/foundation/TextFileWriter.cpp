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

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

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

// Flushes the folder's entry of a renamed file, so that a power cut cannot
// bring the old file back. File systems that cannot sync a folder are
// taken as they are.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool CTextFileWriter::Write(IUserDialog& dialog, const std::string& path, const std::string& text)
{
    std::string gbk;
    if (!CGbkCodec::FromUtf8(text, gbk)) {
        dialog.Report(wug::msg::NotEncodable(path));
        return false;
    }
    std::string error;
    if (!WriteBytes(path, ToCrLf(gbk), error)) {
        dialog.Report(error);
        return false;
    }
    return true;
}

namespace {

// What fills the temporary file: its descriptor and its path.
using Filler = std::function<bool(int fd, const std::string& temp, std::string& reason)>;

// The one routine behind every file the system writes.
bool Replace(const std::string& path, const Filler& fill, std::string& error)
{
    std::string target;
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

    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0) {
        error = wug::msg::CannotCreate(path, wug::ErrorText(errno));
        return false;
    }

    std::string reason;
    bool ok = fill(fd, temp, reason);
    if (ok && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        // The permissions are a nicety; the content is what matters.
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        reason = wug::ErrorText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = wug::ErrorText(errno);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = wug::ErrorText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = wug::msg::WriteFailed(path, reason);
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

} // namespace

bool CTextFileWriter::WriteBytes(const std::string& path, const std::string& data,
                                 std::string& error)
{
    return Replace(
        path,
        [&](int fd, const std::string&, std::string& reason) {
            if (WriteAll(fd, data))
                return true;
            reason = wug::ErrorText(errno);
            return false;
        },
        error);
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
