#pragma once

#include "foundation/UserDialog.h"

class QWidget;

// The message boxes of the desktop application: reports titled "提示" with
// the error icon, the system-modal damaged-file question and yes/no
// questions titled "wug". May be called from any thread: a call from a
// worker is carried to the user-interface thread and waits for the answer.
class CMessageDialog : public IUserDialog {
public:
    explicit CMessageDialog(QWidget* parent = nullptr);

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;

    void SetParent(QWidget* parent) { m_parent = parent; }

private:
    bool Ask(const std::string& text, int defaultButton);

    QWidget* m_parent;
};
