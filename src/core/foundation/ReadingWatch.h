#pragma once

#include "foundation/UserDialog.h"

#include <string>
#include <vector>

// The dialog of reading the data files: every message and question is
// passed on to the dialog shown, and what kept a file from being read
// whole is noted: each report (a missing or unreadable file, a damaged one
// said as a message) and each damaged-file question answered Abort or
// Ignore. A question answered Retry notes nothing of its own: the reading
// starts again and says what is still wrong.
class CReadingWatch : public IUserDialog {
public:
    explicit CReadingWatch(IUserDialog& shown);

    // The texts of what went wrong, in the order said; empty when every
    // file was read whole.
    const std::vector<std::string>& Problems() const { return m_Problems; }

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;
    bool AskYesNoLosing(const std::string& text) override;

private:
    IUserDialog& m_shown;
    std::vector<std::string> m_Problems;
};
