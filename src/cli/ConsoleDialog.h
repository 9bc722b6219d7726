#pragma once

#include "foundation/UserDialog.h"

#include <cstdio>

// The dialog of the command line: reports go to stderr; the damaged-file
// question is answered by an option (Abort by default) and yes/no questions
// by --yes / --no, or asked on a terminal (No when there is none). --yes
// does not answer a question whose Yes loses lessons (AskYesNoLosing): it
// is answered No unless asked on a terminal.
class CConsoleDialog : public IUserDialog {
public:
    enum class EYesNo { Ask, Yes, No };

    CConsoleDialog(EDamageAnswer damagedAnswer, EYesNo yesNo);

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    // On a terminal the default answer is shown, "[否]", and taken on Enter.
    bool AskYesNoDefaultNo(const std::string& text) override;
    bool AskYesNoLosing(const std::string& text) override;

    // Said after such a question that --yes left unanswered.
    static const char* const kLosingNotAnswered;

    int ReportCount() const { return m_reports; }
    int DamagedCount() const { return m_damaged; }

private:
    enum class EForm { Yes, DefaultNo, Losing };
    bool Ask(const std::string& text, EForm form);

    EDamageAnswer m_damagedAnswer;
    EYesNo m_yesNo;
    int m_reports = 0;
    int m_damaged = 0;
};
