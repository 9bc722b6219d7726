#pragma once

#include "CliOptions.h"

#include <iosfwd>

class IUserDialog;

// `wug-cli import --xlsx FILE`: the school's data read from a workbook
// (.xlsx, .xls or CSV), checked row by row against the data folder, the
// change list shown, and the files that change written once the user
// agrees ("是否写入"). A workbook with any problem writes nothing: every
// problem is told with its sheet, row and column. A data folder without a
// school gets one only when asked (--new, or Yes on a terminal).
class CImportCommand {
public:
    CImportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    // Whether a new school may be made in a data folder that has none.
    bool AgreeToNewSchool();

    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
