#pragma once

#include "foundation/UserDialog.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class QObject;

// The messages and questions of a run, asked from the run's thread: each is
// carried to the user-interface thread, shown there by the window's dialog,
// and the run waits for the answer. Once the window closes the dialog goes
// quiet: nothing more is shown, questions are answered No and damaged files
// Abort, so that the run can end without anybody to answer.
class CRunDialog : public IUserDialog {
public:
    // `context` lives on the user-interface thread. A question offers Yes
    // or No first as the run asks it (AskYesNo, AskYesNoDefaultNo).
    CRunDialog(IUserDialog& shown, QObject& context);

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;

    void SetQuiet() { m_bQuiet = true; }
    bool IsQuiet() const { return m_bQuiet; }

    // Whether a yes/no question was answered Yes, and the reports made
    // after that answer (what went wrong with the save it asked for).
    // Read once the run is over.
    bool SaveAsked() const { return m_bAnsweredYes; }
    const std::vector<std::string>& ReportsAfterQuestion() const { return m_ReportsAfterYes; }

private:
    bool Ask(const std::string& text, bool offerYes);

    IUserDialog& m_shown;
    QObject& m_context;
    std::atomic<bool> m_bQuiet {false};
    bool m_bAnsweredYes = false;
    std::vector<std::string> m_ReportsAfterYes;
};
