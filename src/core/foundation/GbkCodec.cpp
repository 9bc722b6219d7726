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
    // iconv's interface takes a non-const pointer but does not write through it.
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

// Code page 936's user-defined areas, which Windows maps in order onto the
// private use area from U+E000 and the iconv converters lack:
// AAA1-AFFE, then F8A1-FEFE (trail bytes A1-FE), then A140-A7A0 (trail
// bytes 40-7E and 80-A0).
struct SUserArea {
    unsigned char firstLead;
    unsigned char lastLead;
    unsigned char firstTrail;
    unsigned char lastTrail;
    char32_t firstPoint;
};
constexpr int TrailCount(const SUserArea& area)
{
    // The third area's trail bytes skip 7F.
    return area.lastTrail - area.firstTrail + 1 - (area.firstTrail < 0x7F && area.lastTrail > 0x7F ? 1 : 0);
}
constexpr SUserArea kUserAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
    {0xF8, 0xFE, 0xA1, 0xFE, 0xE000 + 6 * 94},
    {0xA1, 0xA7, 0x40, 0xA0, 0xE000 + 6 * 94 + 7 * 94},
};

// The private-use point of a user-defined double byte, or 0.
char32_t UserPointOf(unsigned char lead, unsigned char trail)
{
    for (const SUserArea& area : kUserAreas) {
        if (lead < area.firstLead || lead > area.lastLead || trail < area.firstTrail
            || trail > area.lastTrail || trail == 0x7F)
            continue;
        const int column = trail - area.firstTrail - (trail > 0x7F && area.firstTrail < 0x7F ? 1 : 0);
        return area.firstPoint + static_cast<char32_t>((lead - area.firstLead) * TrailCount(area) + column);
    }
    return 0;
}

// The double byte of a private-use point of the user-defined areas; false
// for any other point.
bool UserBytesOf(char32_t point, unsigned char& lead, unsigned char& trail)
{
    for (const SUserArea& area : kUserAreas) {
        const int perLead = TrailCount(area);
        const int leads = area.lastLead - area.firstLead + 1;
        if (point < area.firstPoint || point >= area.firstPoint + static_cast<char32_t>(perLead * leads))
            continue;
        const int offset = static_cast<int>(point - area.firstPoint);
        lead = static_cast<unsigned char>(area.firstLead + offset / perLead);
        int value = area.firstTrail + offset % perLead;
        if (area.firstTrail < 0x7F && value >= 0x7F)
            ++value; // past the gap at 7F
        trail = static_cast<unsigned char>(value);
        return true;
    }
    return false;
}

void AppendUtf8(char32_t point, std::string& out)
{
    // Only private-use points come here: three bytes.
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
}

// GBK to UTF-8: runs of ordinary text go through iconv, the user-defined
// double bytes are mapped here.
bool DecodeGbk(std::string_view in, std::string& out)
{
    out.clear();
    std::string piece;
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        const auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x81 || lead == 0xFF || i + 1 >= in.size()) {
            ++i; // one byte; iconv judges it
            continue;
        }
        const auto trail = static_cast<unsigned char>(in[i + 1]);
        const char32_t point = UserPointOf(lead, trail);
        if (point == 0) {
            i += 2;
            continue;
        }
        if (!Convert(EDirection::ToUtf8, in.substr(runStart, i - runStart), piece))
            return false;
        out += piece;
        AppendUtf8(point, out);
        i += 2;
        runStart = i;
    }
    if (!Convert(EDirection::ToUtf8, in.substr(runStart), piece))
        return false;
    out += piece;
    return true;
}

// UTF-8 to GBK: the private-use points of the user-defined areas are
// mapped here (U+E000 to U+E765 are EE 80 80 to EE 9D A5), the rest goes
// through iconv.
bool EncodeGbk(std::string_view in, std::string& out)
{
    out.clear();
    std::string piece;
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        const auto first = static_cast<unsigned char>(in[i]);
        if (first != 0xEE || i + 2 >= in.size()) {
            ++i;
            continue;
        }
        const auto second = static_cast<unsigned char>(in[i + 1]);
        const auto third = static_cast<unsigned char>(in[i + 2]);
        if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) {
            ++i;
            continue;
        }
        const char32_t point = (char32_t {0x0E} << 12) | (char32_t {second & 0x3Fu} << 6) | (third & 0x3Fu);
        unsigned char lead = 0;
        unsigned char trail = 0;
        if (!UserBytesOf(point, lead, trail)) {
            i += 3;
            continue;
        }
        if (!Convert(EDirection::ToGbk, in.substr(runStart, i - runStart), piece))
            return false;
        out += piece;
        out += static_cast<char>(lead);
        out += static_cast<char>(trail);
        i += 3;
        runStart = i;
    }
    if (!Convert(EDirection::ToGbk, in.substr(runStart), piece))
        return false;
    out += piece;
    return true;
}

} // namespace

bool CGbkCodec::ToUtf8(std::string_view gbk, std::string& utf8)
{
    return DecodeGbk(gbk, utf8);
}

bool CGbkCodec::FromUtf8(std::string_view utf8, std::string& gbk)
{
    return EncodeGbk(utf8, gbk);
}

std::string CGbkCodec::ToUtf8Marked(std::string_view gbk)
{
    std::string utf8;
    if (DecodeGbk(gbk, utf8))
        return utf8;
    utf8.clear();
    std::string piece;
    std::size_t i = 0;
    while (i < gbk.size()) {
        if (static_cast<unsigned char>(gbk[i]) < 0x80) {
            utf8 += gbk[i++];
        } else if (i + 1 < gbk.size() && DecodeGbk(gbk.substr(i, 2), piece)) {
            utf8 += piece;
            i += 2;
        } else if (DecodeGbk(gbk.substr(i, 1), piece)) {
            utf8 += piece;
            ++i;
        } else {
            // The byte begins no character: marked, and the next one tried
            // as a beginning.
            utf8 += kMark;
            ++i;
        }
    }
    return utf8;
}

std::string CGbkCodec::GbkForm(std::string_view utf8)
{
    std::string gbk;
    if (!FromUtf8(utf8, gbk))
        return std::string(utf8);
    return gbk;
}
