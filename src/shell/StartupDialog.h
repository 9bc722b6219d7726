#pragma once

#include "foundation/UserDialog.h"

#include <string>
#include <vector>

// The message boxes while the window is built at start-up. The data files
// missing from the data folder are announced in one message; the reports
// of the tables built meanwhile on that folder (each its own missing file,
// and what follows from it) are not shown besides. Questions, and every
// message once the window stands, pass to the dialog shown.
class CStartupDialog : public IUserDialog {
public:
    explicit CStartupDialog(IUserDialog& shown);

    // The data files of the school (not the timetable, which a first run
    // writes) that the data folder lacks, by name.
    static std::vector<std::string> MissingFiles();
    // Reports the missing files, if any, in one message; true when there
    // were any.
    bool AnnounceMissingFiles();
    // The window is built: from now on every message is shown.
    void EndStartup() { m_bStarting = false; }

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;

private:
    IUserDialog& m_shown;
    bool m_bStarting = true;
    bool m_bAnnounced = false; // missing files were said
};
