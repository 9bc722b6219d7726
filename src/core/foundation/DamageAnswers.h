#pragma once

#include "foundation/UserDialog.h"

#include <map>
#include <string>

// The dialog of one reading of a school by several tables at once (the
// main window's selectors and its view each read some files): the
// damaged-file question is asked once per file, and the answer given,
// Abort or Ignore, stands for every other table that finds the same file
// damaged in that reading. Retry is never kept: the table reads the file
// again and asks again only if it is still damaged. Every other message
// and question is passed on as it comes. After Forget every question is
// passed on again, for the readings that come later each on their own.
class CDamageAnswers : public IUserDialog {
public:
    explicit CDamageAnswers(IUserDialog& shown);

    // The reading is over: later questions are asked as they come.
    void Forget();

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;
    bool AskYesNoLosing(const std::string& text) override;

private:
    IUserDialog& m_shown;
    bool m_bRemembering = true;
    std::map<std::string, EDamageAnswer> m_Answers; // by file
};
