#include "foundation/TextRules.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace wug {

int Atoi(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool IsInteger(std::string_view text)
{
    const std::string number = Trim(text);
    std::size_t at = 0;
    if (at < number.size() && (number[at] == '+' || number[at] == '-'))
        ++at;
    if (at == number.size())
        return false;
    for (; at < number.size(); ++at)
        if (number[at] < '0' || number[at] > '9')
            return false;
    return true;
}

std::vector<std::string> SplitTabFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t first = line.find('\t');
    while (first != std::string_view::npos) {
        const std::size_t second = line.find('\t', first + 1);
        if (second == std::string_view::npos)
            break;
        fields.emplace_back(line.substr(first + 1, second - first - 1));
        first = second;
    }
    return fields;
}

std::string Trim(std::string_view text)
{
    const char* blanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(blanks);
    return std::string(text.substr(begin, end - begin + 1));
}

std::string Format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    // Most texts fit a small buffer: one pass.
    char small[256];
    const int size = std::vsnprintf(small, sizeof small, pattern, copy);
    va_end(copy);
    std::string text;
    if (size > 0 && static_cast<std::size_t>(size) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(size));
    } else if (size > 0) {
        text.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), pattern, args);
        text.resize(static_cast<std::size_t>(size));
    }
    va_end(args);
    return text;
}

std::size_t CharCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string DropLastChar(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    std::size_t end = utf8.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8.substr(0, end));
}

bool TeacherNumberBefore(const std::string& a, const std::string& b)
{
    const auto digits = [](const std::string& text) {
        return !text.empty()
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digits(a) && digits(b)) {
        const std::size_t za = a.find_first_not_of('0');
        const std::size_t zb = b.find_first_not_of('0');
        const std::string_view va = za == std::string::npos ? std::string_view() : std::string_view(a).substr(za);
        const std::string_view vb = zb == std::string::npos ? std::string_view() : std::string_view(b).substr(zb);
        if (va.size() != vb.size())
            return va.size() < vb.size();
        if (va != vb)
            return va < vb;
    }
    return a < b;
}

} // namespace wug
