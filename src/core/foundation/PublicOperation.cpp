#include "foundation/PublicOperation.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"

#include <cstdio>

namespace {

// The UTF-8 characters of a text, each as its own string.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80)
            ++j;
        chars.push_back(text.substr(i, j - i));
        i = j;
    }
    return chars;
}

std::string Format(const char* pattern, int value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

} // namespace

CPublicOperation::CPublicOperation()
    : m_subjects(wug::SplitList(wug::SubjectList))
{
}

bool CPublicOperation::IsAllOf(std::string_view text, std::string_view allowed)
{
    const auto allowedChars = Characters(allowed);
    for (std::string_view c : Characters(text)) {
        bool found = false;
        for (std::string_view a : allowedChars)
            if (a == c) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

CPublicOperation::CFieldCheck CPublicOperation::CheckNumberFieldOnce(
    std::string_view text, std::string_view kind, int minimum, int maximum, bool stripZeros)
{
    CFieldCheck result {std::string(text), {}};
    if (kind != "数字")
        return result;
    if (!IsAllOf(text, "1234567890")) {
        result.messages.push_back("请输入数字");
        result.text = wug::DropLastChar(text);
        return result;
    }
    // Only digits: the value cannot be negative; saturate long texts.
    long long value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000'000LL)
            value = 1'000'000'000'000LL;
    }
    if (value > maximum) {
        result.messages.push_back(Format("班级数不能大于%d", maximum));
        result.text = wug::DropLastChar(result.text);
    }
    if (value < minimum) {
        result.messages.push_back(Format("班级数不能小于%d", minimum));
        result.text = wug::DropLastChar(result.text);
    }
    if (stripZeros) {
        const std::size_t first = result.text.find_first_of("891234567");
        if (first != std::string::npos && first > 0)
            result.text = result.text.substr(first);
        else if (value == 0 && result.text.size() > 1)
            result.text = "0";
    }
    return result;
}

CPublicOperation::CFieldCheck CPublicOperation::CheckNumberField(
    std::string_view text, std::string_view kind, int minimum, int maximum, bool stripZeros)
{
    CFieldCheck result {std::string(text), {}};
    // Every round that changes the text shortens it or leaves it standing,
    // so this ends; the bound is only a guard.
    for (std::size_t round = 0; round <= text.size() + 1; ++round) {
        CFieldCheck once = CheckNumberFieldOnce(result.text, kind, minimum, maximum, stripZeros);
        result.messages.insert(result.messages.end(), once.messages.begin(), once.messages.end());
        const bool changed = once.text != result.text;
        result.text = std::move(once.text);
        if (!changed)
            break;
    }
    return result;
}
