#pragma once

#include <string>
#include <string_view>

// Converts between GBK (code page 936, the files' encoding) and UTF-8 (the
// encoding in memory). Invalid input is rejected, never altered (only
// ToUtf8Marked marks it, for a clerk to mend).
// The user-defined areas of code page 936 (AAA1-AFFE, F8A1-FEFE, A140-A7A0)
// map to U+E000-U+E765 as on Windows, so names entered with characters a
// school defined itself are read and written back byte for byte.
class CGbkCodec {
public:
    // False when `gbk` holds bytes that are not valid GBK; `utf8` is then
    // unspecified.
    static bool ToUtf8(std::string_view gbk, std::string& utf8);
    // The characters of a GBK text that are valid, each byte that begins no
    // GBK character replaced by kMark: a damaged line shown to a clerk who
    // is to mend it. kMark has no GBK form, so that the text cannot be
    // written back before it is mended.
    static std::string ToUtf8Marked(std::string_view gbk);
    static constexpr const char* kMark = "\xEF\xBF\xBD"; // U+FFFD
    // False when `utf8` is not valid UTF-8 or holds a character GBK lacks.
    static bool FromUtf8(std::string_view utf8, std::string& gbk);
    // The GBK form of a UTF-8 text, for rules that compare, sort or measure
    // GBK bytes; the text itself when it cannot be converted.
    static std::string GbkForm(std::string_view utf8);
};
