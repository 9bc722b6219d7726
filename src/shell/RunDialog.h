#pragma once

#include "foundation/UserDialog.h"

#include <atomic>

class QObject;

// The messages and questions of a run, asked from the run's thread: each is
// carried to the user-interface thread, shown there by the window's dialog,
// and the run waits for the answer. Once the window closes the dialog goes
// quiet: nothing more is shown, questions are answered No and damaged files
// Abort, so that the run can end without anybody to answer.
class CRunDialog : public IUserDialog {
public:
    // `context` lives on the user-interface thread.
    CRunDialog(IUserDialog& shown, QObject& context);

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

    void SetQuiet() { m_bQuiet = true; }
    bool IsQuiet() const { return m_bQuiet; }

private:
    IUserDialog& m_shown;
    QObject& m_context;
    std::atomic<bool> m_bQuiet {false};
};
