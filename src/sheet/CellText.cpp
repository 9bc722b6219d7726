#include "CellText.h"

#include <algorithm>
#include <utility>

namespace {

// The blanks of any width that may stand around a cell's text.
constexpr std::string_view kWideBlanks[] = {"\xC2\xA0", "\xE3\x80\x80"};

// The length of the blank at `at`, 0 when none stands there.
std::size_t BlankAt(std::string_view text, std::size_t at)
{
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
        return 1;
    for (std::string_view blank : kWideBlanks)
        if (text.substr(at, blank.size()) == blank)
            return blank.size();
    return 0;
}

// The length of the blank that ends at `end`, 0 when none does.
std::size_t BlankBefore(std::string_view text, std::size_t end)
{
    const char c = text[end - 1];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
        return 1;
    for (std::string_view blank : kWideBlanks)
        if (end >= blank.size() && text.substr(end - blank.size(), blank.size()) == blank)
            return blank.size();
    return 0;
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::string CCellText::Trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t n = BlankAt(text, begin);
        if (n == 0)
            break;
        begin += n;
    }
    while (end > begin) {
        const std::size_t n = BlankBefore(text, end);
        if (n == 0)
            break;
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string CCellText::AsciiDigits(std::string_view text)
{
    // U+FF10 … U+FF19: EF BC 90 … EF BC 99.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF
            && static_cast<unsigned char>(text[i + 1]) == 0xBC
            && static_cast<unsigned char>(text[i + 2]) >= 0x90
            && static_cast<unsigned char>(text[i + 2]) <= 0x99) {
            out += static_cast<char>('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> CCellText::WholeNumber(std::string_view text, bool negative,
                                                  long long maximum)
{
    std::string number = AsciiDigits(Trimmed(text));
    const bool minus = negative && !number.empty() && number.front() == '-';
    const std::string_view digits = std::string_view(number).substr(minus ? 1 : 0);
    if (!AllDigits(digits) || digits.size() > 12)
        return std::nullopt;
    if (std::stoll(std::string(digits)) > maximum)
        return std::nullopt;
    return number;
}

int CCellText::ClassNumber(std::string_view text)
{
    std::string number = AsciiDigits(Trimmed(text));
    const std::string_view suffix = "班";
    if (number.size() > suffix.size()
        && std::string_view(number).substr(number.size() - suffix.size()) == suffix)
        number = Trimmed(number.substr(0, number.size() - suffix.size()));
    static constexpr std::pair<std::string_view, std::string_view> kBrackets[] = {
        {"(", ")"}, {"（", "）"}};
    for (const auto& [open, close] : kBrackets)
        if (number.size() > open.size() + close.size() && number.rfind(open, 0) == 0
            && std::string_view(number).substr(number.size() - close.size()) == close)
            number = number.substr(open.size(), number.size() - open.size() - close.size());
    if (!AllDigits(number) || number.size() > 4)
        return 0;
    return std::stoi(number);
}

std::optional<std::vector<int>> CCellText::ClassList(std::string_view text)
{
    const std::string written = AsciiDigits(Trimmed(text));
    static constexpr std::string_view kSeparators[] = {"、", "，", "；", ";", " ", "\xE3\x80\x80"};
    // Every separator becomes a comma, copied over rather than replaced in
    // place.
    std::string list;
    list.reserve(written.size());
    for (std::size_t at = 0; at < written.size();) {
        std::size_t width = 0;
        for (std::string_view separator : kSeparators)
            if (std::string_view(written).substr(at, separator.size()) == separator) {
                width = separator.size();
                break;
            }
        list += width ? ',' : written[at];
        at += width ? width : 1;
    }
    std::vector<int> classes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string part = list.substr(start, comma - start);
        if (!part.empty()) {
            const int number = ClassNumber(part);
            if (number <= 0)
                return std::nullopt;
            classes.push_back(number);
        }
        start = comma + 1;
    }
    return classes;
}
