/*
 * Reads a file into memory through one descriptor: open, check type and size, then read in chunks
 * until the end. A single result steers these steps, and anything but Read leaves the caller's
 * bytes empty.
 */
#include "foundation/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CRegularFile::EResult CRegularFile::Read(const std::string& path, std::string& bytes, int& error,
                                         ELinks links, std::size_t limit)
{
    bytes.clear();
    error = 0;
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before its type could
    // be checked.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == ELinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = errno;
        if (error == ENOENT)
            return EResult::Absent;
        // Under Follow the same errno means a loop of links, which counts as Failed.
        if (error == ELOOP && links == ELinks::Refuse)
            return EResult::NotRegular;
        return EResult::Failed;
    }
    struct stat info {};
    EResult result = EResult::Read;
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = EResult::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        result = EResult::NotRegular;
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        result = EResult::TooLarge;
    }
    char buffer[64 * 1024];
    // Skipped when a check above has already changed the result.
    while (result == EResult::Read) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            result = EResult::Failed;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file of exactly the limit passes: with limit 10, 10 bytes are Read and 11 are
        // TooLarge.
        if (bytes.size() > limit)
            result = EResult::TooLarge; // it grew while it was read
    }
    ::close(fd);
    if (result != EResult::Read)
        bytes.clear();
    return result;
}

bool CRegularFile::ReadAll(const std::string& path, std::string& bytes)
{
    int error = 0;
    return Read(path, bytes, error) == EResult::Read;
}
