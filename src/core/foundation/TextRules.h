#pragma once

#include <string>
#include <string_view>
#include <vector>

// The small text rules that every reader shares.
namespace wug {

// The decimal value of a text as the C function atoi reads it: leading
// blanks skipped, an optional sign, then digits up to the first non-digit;
// 0 without digits. Values beyond the int range saturate.
int Atoi(std::string_view text);

// Tab fields: a field is the text between one tab and the next tab; text
// before the first tab and after the last tab belongs to no field.
std::vector<std::string> SplitTabFields(std::string_view line);

// The text with leading and trailing blanks (space, tab, CR, LF) removed.
std::string Trim(std::string_view text);

// printf-style formatting into a string of any length.
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Exact equality of two short texts such as teacher numbers, quicker than
// operator== where most pairs differ: numbers of one school share their
// length and first characters, so the last one is looked at first.
inline bool SameText(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n == 0)
        return true;
    if (a[n - 1] != b[n - 1])
        return false;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The number of UTF-8 characters of a text.
std::size_t CharCount(std::string_view utf8);
// The text without its last UTF-8 character.
std::string DropLastChar(std::string_view utf8);

} // namespace wug
