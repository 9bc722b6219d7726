#pragma once

#include "foundation/UserDialog.h"

// A dialog that shows nothing and answers every question the cautious way
// (Abort, No): for a look at a file that is nobody's business to hear of.
class CSilentDialog : public IUserDialog {
public:
    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};
