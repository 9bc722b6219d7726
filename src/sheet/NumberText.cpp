#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr int kSignificantDigits = 15;
// Below this magnitude every integral value with 15 digits is written out.
constexpr double kPlainIntegerLimit = 1e15;
// Below this magnitude a value is written with an exponent.
constexpr double kSmallestPlain = 1e-4;

std::string_view TrimmedNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string CNumberText::Of(double value)
{
    if (!std::isfinite(value))
        return "#NUM!";
    char buffer[64];
    char* const last = buffer + sizeof buffer;
    // Round to the digits a spreadsheet keeps, then write the shortest text
    // of that rounded value.
    const std::to_chars_result digits =
        std::to_chars(buffer, last, value, std::chars_format::general, kSignificantDigits);
    double rounded = value;
    if (digits.ec == std::errc())
        std::from_chars(buffer, digits.ptr, rounded);
    if (rounded == 0)
        return "0";
    if (std::fabs(rounded) < kPlainIntegerLimit && rounded == std::trunc(rounded)) {
        const std::to_chars_result integer =
            std::to_chars(buffer, last, static_cast<long long>(rounded));
        return {buffer, integer.ptr};
    }
    // Very large and very small values are written with an exponent, as a
    // spreadsheet shows them; the rest in plain digits.
    const double magnitude = std::fabs(rounded);
    const bool exponent = magnitude >= kPlainIntegerLimit || magnitude < kSmallestPlain;
    const std::to_chars_result shortest = exponent
        ? std::to_chars(buffer, last, rounded, std::chars_format::scientific)
        : std::to_chars(buffer, last, rounded, std::chars_format::fixed);
    std::string text(buffer, shortest.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

std::string CNumberText::OfStored(std::string_view stored)
{
    const std::string_view text = TrimmedNumber(stored);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()
        || !std::isfinite(value))
        return std::string(stored);
    return Of(value);
}
