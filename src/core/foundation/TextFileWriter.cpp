#include "foundation/TextFileWriter.h"

#include "foundation/GbkCodec.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"

#include <cerrno>
#include <cstring>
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
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t ModeFor(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

bool CTextFileWriter::WriteBytes(const std::string& path, const std::string& data,
                                 std::string& error)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = wug::msg::CannotCreate(path);
        return false;
    }

    std::vector<char> tempName(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    tempName.insert(tempName.end(), suffix, suffix + sizeof(suffix)); // with the NUL
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        error = wug::msg::CannotCreate(path);
        return false;
    }
    const std::string temp(tempName.data());

    bool ok = WriteAll(fd, data);
    int code = ok ? 0 : errno;
    if (ok && ::fchmod(fd, ModeFor(path)) != 0) {
        // The permissions are a nicety; the content is what matters.
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = wug::msg::WriteFailed(path, std::strerror(code));
        return false;
    }
    return true;
}
