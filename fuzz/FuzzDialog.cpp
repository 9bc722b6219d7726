#include "FuzzDialog.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A question asked this often for one input means a reader loops on it.
constexpr int kQuestionLimit = 1000;

void CheckText(const std::string& text)
{
    if (!CFuzzDialog::IsUtf8(text)) {
        std::fprintf(stderr, "message is not valid UTF-8: %s\n", text.c_str());
        std::abort();
    }
    // For looking into what an input does: WUG_FUZZ_VERBOSE=1 prints every
    // message and question.
    static const bool verbose = std::getenv("WUG_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "[wug] %s\n", text.c_str());
}

} // namespace

bool CFuzzDialog::IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

CFuzzDialog::EPolicy CFuzzDialog::PolicyFor(std::size_t size)
{
    switch (size % 3) {
    case 0:
        return EPolicy::Abort;
    case 1:
        return EPolicy::RetryThenIgnore;
    default:
        return EPolicy::Ignore;
    }
}

void CFuzzDialog::Report(const std::string& text)
{
    CheckText(text);
}

void CFuzzDialog::Inform(const std::string& text)
{
    CheckText(text);
}

EDamageAnswer CFuzzDialog::AskDamaged(const std::string& text)
{
    CheckText(text);
    if (++m_questions > kQuestionLimit) {
        std::fprintf(stderr, "damaged-file question asked %d times\n", m_questions);
        std::abort();
    }
    switch (m_policy) {
    case EPolicy::Abort:
        return EDamageAnswer::Abort;
    case EPolicy::RetryThenIgnore:
        if (!m_retried) {
            m_retried = true;
            return EDamageAnswer::Retry;
        }
        return EDamageAnswer::Ignore;
    case EPolicy::Ignore:
        break;
    }
    return EDamageAnswer::Ignore;
}

bool CFuzzDialog::AskYesNo(const std::string& text)
{
    CheckText(text);
    return false;
}
