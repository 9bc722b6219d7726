#include "foundation/LineReader.h"

#include "foundation/GbkCodec.h"

#include <cstring>
#include <sys/stat.h>

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

CLineReader::~CLineReader()
{
    Close();
}

bool CLineReader::Open(const std::string& path)
{
    Close();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    return Rewind();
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
    return true;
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
    if (!Decode(m_raw, line))
        return EResult::BadText;
    return EResult::Line;
}

bool CLineReader::Decode(const std::string& raw, std::string& line)
{
    return CGbkCodec::ToUtf8(raw, line);
}

CLineReader::EResult CLineReader::NextRaw(std::string& raw)
{
    raw.clear();
    if (!m_file)
        return EResult::End;
    bool tooLong = false;
    bool sawAny = false;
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
            break;
        }
    }
    ++m_lineNumber;
    if (tooLong)
        return EResult::TooLong;
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    return EResult::Line;
}
