#include "foundation/GbkCodec.h"

#include <cerrno>
#include <iconv.h>

namespace {

bool IsAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// One converter of each direction per thread, opened when first needed:
// opening one costs more than converting a line.
class CConverter {
public:
    CConverter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~CConverter()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

enum class EDirection { ToUtf8, ToGbk };

bool Convert(EDirection direction, std::string_view in, std::string& out)
{
    out.clear();
    if (IsAscii(in)) { // both encodings agree on ASCII
        out.assign(in);
        return true;
    }
    thread_local CConverter toUtf8("UTF-8", "GBK");
    thread_local CConverter toGbk("GBK", "UTF-8");
    const CConverter& converter = direction == EDirection::ToUtf8 ? toUtf8 : toGbk;
    if (!converter.Valid())
        return false;
    iconv_t cd = converter.Handle();
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t written = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        written = static_cast<std::size_t>(outPtr - out.data());
        if (rc != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL: invalid or truncated sequence
        break;
    }
    out.resize(written);
    return ok;
}

} // namespace

bool CGbkCodec::ToUtf8(std::string_view gbk, std::string& utf8)
{
    return Convert(EDirection::ToUtf8, gbk, utf8);
}

bool CGbkCodec::FromUtf8(std::string_view utf8, std::string& gbk)
{
    return Convert(EDirection::ToGbk, utf8, gbk);
}

std::string CGbkCodec::GbkForm(std::string_view utf8)
{
    std::string gbk;
    if (!FromUtf8(utf8, gbk))
        return std::string(utf8);
    return gbk;
}
