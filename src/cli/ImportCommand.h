#pragma once

#include "CliOptions.h"

#include <iosfwd>

class IUserDialog;

// `wug-cli import --xlsx FILE`: the school's data read from a workbook
// (.xlsx, .xls or CSV), checked row by row against the data folder, the
// change list shown, and the files that change written once the user
// agrees ("是否写入"). A workbook with any problem writes nothing: every
// problem is told with its sheet, row and column.
class CImportCommand {
public:
    CImportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
