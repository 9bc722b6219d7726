#include "foundation/LineReader.h"

#include "foundation/ErrorText.h"
#include "foundation/GbkCodec.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"
#include "foundation/Utf8Scan.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
} // namespace

CLineReader::~CLineReader()
{
    Close();
}

bool CLineReader::Open(const std::string& path)
{
    Close();
    m_path = path;
    m_openError = 0;
    m_openMode = 0;
    m_utf8 = -1;
    // Looked at before it is opened: opening a pipe waits for a writer, and
    // opening a device may do something to it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        m_openError = errno;
        m_open = errno == ENOENT ? EOpen::Absent : EOpen::Failed;
        return false;
    }
    m_openMode = static_cast<unsigned>(info.st_mode);
    if (!S_ISREG(info.st_mode)) {
        m_open = EOpen::NotRegular;
        return false;
    }
    // Without waiting, should something else have taken its place since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        m_open = errno == ENOENT ? EOpen::Absent : EOpen::Failed;
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_openMode = static_cast<unsigned>(info.st_mode);
        m_open = EOpen::NotRegular;
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char start[3] = {};
    if (::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start)
        && std::memcmp(start, kByteOrderMark, sizeof start) == 0) {
        m_open = EOpen::ByteOrderMark;
        ::close(fd);
        return false;
    }
    m_file = ::fdopen(fd, "rb");
    if (!m_file) {
        m_openError = errno;
        m_open = EOpen::Failed;
        ::close(fd);
        return false;
    }
    m_open = EOpen::Opened;
    return Rewind();
}

bool CLineReader::Open(const std::string& path, IUserDialog& dialog)
{
    if (Open(path))
        return true;
    dialog.Report(OpenRefusal());
    return false;
}

void CLineReader::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool CLineReader::Rewind()
{
    if (!m_file)
        return false;
    std::rewind(m_file);
    m_buffer.clear();
    m_pos = 0;
    m_eof = false;
    m_error = false;
    m_lineNumber = 0;
    m_lastEnded = true;
    return true;
}

std::string CLineReader::OpenRefusal() const
{
    switch (m_open) {
    case EOpen::Opened:
        return {};
    case EOpen::Absent:
        return wug::msg::MissingFile(m_path);
    case EOpen::NotRegular:
        return wug::msg::NotRegularFile(m_path, KindOf(m_openMode));
    case EOpen::ByteOrderMark:
        return wug::msg::ByteOrderMark(m_path);
    case EOpen::Failed:
        break;
    }
    return wug::msg::CannotOpen(m_path, wug::ErrorText(m_openError));
}

std::string CLineReader::KindOf(unsigned mode)
{
    if (S_ISREG(mode))
        return "文件";
    if (S_ISDIR(mode))
        return "文件夹";
    if (S_ISFIFO(mode))
        return "管道";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "设备";
    if (S_ISSOCK(mode))
        return "套接字";
    return "特殊文件";
}

bool CLineReader::Fill()
{
    if (m_eof || m_error)
        return false;
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    const std::size_t old = m_buffer.size();
    m_buffer.resize(old + kChunk);
    const std::size_t got = std::fread(m_buffer.data() + old, 1, kChunk, m_file);
    m_buffer.resize(old + got);
    if (got < kChunk) {
        if (std::ferror(m_file))
            m_error = true;
        else
            m_eof = true;
    }
    return got > 0;
}

CLineReader::EResult CLineReader::Next(std::string& line)
{
    line.clear();
    const EResult result = NextRaw(m_raw);
    if (result != EResult::Line)
        return result;
    return DecodeLine(m_raw, line);
}

bool CLineReader::IsUtf8File()
{
    if (m_utf8 >= 0 || !m_file)
        return m_utf8 == 1;
    // The whole file, read beside the lines without moving them on; it
    // ends at the first byte UTF-8 does not allow, which in a GBK file
    // is the first Chinese character.
    const int fd = ::fileno(m_file);
    CUtf8Scan scan;
    std::string chunk(kChunk, '\0');
    off_t offset = 0;
    bool readWhole = false;
    while (!scan.IsInvalid()) {
        const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            readWhole = got == 0;
            break;
        }
        scan.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        offset += got;
    }
    m_utf8 = readWhole && scan.IsUtf8Text() ? 1 : 0;
    return m_utf8 == 1;
}

bool CLineReader::LastLineCutInACharacter(const std::string& raw) const
{
    if (m_lastEnded || raw.empty())
        return false;
    std::string text;
    return !CGbkCodec::ToUtf8(raw, text)
        && CGbkCodec::ToUtf8(std::string_view(raw).substr(0, raw.size() - 1), text);
}

CLineReader::EResult CLineReader::DecodeLine(const std::string& raw, std::string& line)
{
    line.clear();
    if (raw.find('\0') != std::string::npos)
        return EResult::NulByte;
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (IsUtf8File())
                return EResult::Utf8File;
            break;
        }
    if (!CGbkCodec::ToUtf8(raw, line))
        return EResult::BadText;
    return EResult::Line;
}

std::string CLineReader::ReasonOf(EResult result)
{
    switch (result) {
    case EResult::BadText:
        return wug::msg::NotGbkText();
    case EResult::NulByte:
        return wug::msg::NulByteText();
    case EResult::Utf8File:
        return wug::msg::Utf8FileText();
    case EResult::TooLong:
        return wug::msg::TooLongText();
    case EResult::ReadError:
        return "读取失败";
    case EResult::Line:
    case EResult::End:
        break;
    }
    return {};
}

bool CLineReader::IsLineFault(EResult result)
{
    return result == EResult::BadText || result == EResult::NulByte || result == EResult::TooLong;
}

std::string CLineReader::Refusal(EResult result) const
{
    if (result == EResult::ReadError)
        return wug::msg::ReadFailed(m_path);
    return wug::msg::FileText(m_path, IsLineFault(result) ? m_lineNumber : 0, ReasonOf(result));
}

CLineReader::EResult CLineReader::NextRaw(std::string& raw)
{
    raw.clear();
    if (!m_file)
        return EResult::End;
    bool tooLong = false;
    bool sawAny = false;
    bool ended = false;
    for (;;) {
        if (m_pos >= m_buffer.size() && !Fill()) {
            if (m_error)
                return EResult::ReadError;
            if (!sawAny)
                return EResult::End;
            break; // last line without a line end
        }
        sawAny = true;
        const char* begin = m_buffer.data() + m_pos;
        const std::size_t avail = m_buffer.size() - m_pos;
        const void* lf = std::memchr(begin, '\n', avail);
        const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : avail;
        if (!tooLong) {
            if (raw.size() + take > kMaxLineBytes)
                tooLong = true; // keep scanning for the line end, store nothing more
            else
                raw.append(begin, take);
        }
        m_pos += take;
        if (lf) {
            ++m_pos; // the LF itself
            ended = true;
            break;
        }
    }
    ++m_lineNumber;
    m_lastEnded = ended;
    if (tooLong)
        return EResult::TooLong;
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    return EResult::Line;
}
