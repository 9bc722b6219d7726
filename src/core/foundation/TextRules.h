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

// Whether the text is a whole decimal integer: an optional sign and
// digits, blanks around them allowed.
bool IsInteger(std::string_view text);

// Tab fields: a field is the text between one tab and the next tab; text
// before the first tab and after the last tab belongs to no field.
std::vector<std::string> SplitTabFields(std::string_view line);

// The text with leading and trailing blanks (space, tab, CR, LF) removed.
std::string Trim(std::string_view text);

// Teacher numbers in the order of 按编号: as numbers when both are digits
// (leading zeros aside), else byte for byte.
bool TeacherNumberBefore(const std::string& a, const std::string& b);

// printf-style formatting into a string of any length.
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Exact equality with one short text such as a teacher number, tested
// against many others: quicker than operator== where most differ, since
// the numbers of one school share their length and first characters, so
// the last one is looked at first.
class CTextKey {
public:
    explicit CTextKey(const std::string& text)
        : m_text(text)
        , m_last(text.empty() ? '\0' : text.back())
    {
    }
    bool Matches(const std::string& other) const
    {
        const std::size_t n = m_text.size();
        if (other.size() != n)
            return false;
        if (n == 0)
            return true;
        if (other[n - 1] != m_last)
            return false;
        const char* a = other.data();
        const char* b = m_text.data();
        for (std::size_t i = n - 1; i-- > 0;)
            if (a[i] != b[i])
                return false;
        return true;
    }

private:
    const std::string& m_text;
    char m_last;
};

// The number of UTF-8 characters of a text.
std::size_t CharCount(std::string_view utf8);
// The text without its last UTF-8 character.
std::string DropLastChar(std::string_view utf8);

} // namespace wug
