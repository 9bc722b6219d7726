#pragma once

#include "foundation/UserDialog.h"

#include <string>
#include <vector>

// A dialog that shows nothing: reports are kept for the caller to tell,
// the damaged-file question is answered Ignore (so that what could be read
// is there to look at) and remembered, yes/no questions are answered No.
class CQuietDialog : public IUserDialog {
public:
    void Report(const std::string& text) override { m_messages.push_back(text); }
    void Inform(const std::string& text) override { m_messages.push_back(text); }
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

    const std::vector<std::string>& Messages() const { return m_messages; }
    // Whether the damaged-file question was asked since the last Clear.
    bool WasDamaged() const { return m_damaged; }
    void Clear();

private:
    std::vector<std::string> m_messages;
    bool m_damaged = false;
};
