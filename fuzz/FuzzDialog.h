#pragma once

#include "foundation/UserDialog.h"

#include <cstddef>
#include <string>

// The dialog of a fuzzed read: reports are dropped, yes/no is answered No,
// and the damaged-file question is answered by a policy picked from the
// input, so that Abort, Retry (once, then Ignore) and Ignore are all
// exercised. Retry is never answered twice: the file does not change
// between tries, so a second Retry would only read it again.
class CFuzzDialog : public IUserDialog {
public:
    enum class EPolicy { Abort, RetryThenIgnore, Ignore };

    explicit CFuzzDialog(EPolicy policy) : m_policy(policy) {}
    // The policy for an input of `size` bytes.
    static EPolicy PolicyFor(std::size_t size);
    // Every text the system shows must be valid UTF-8: a reader that cut a
    // character in two would show garbage to the clerk.
    static bool IsUtf8(const std::string& text);

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

    int QuestionCount() const { return m_questions; }

private:
    EPolicy m_policy;
    int m_questions = 0;
    bool m_retried = false;
};
