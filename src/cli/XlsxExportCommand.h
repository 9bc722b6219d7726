#pragma once

#include "CliOptions.h"

#include <iosfwd>

class IUserDialog;

// `wug-cli export --xlsx FILE`: the saved timetable as a spreadsheet
// workbook, one sheet per class or teacher (a grade or the school adds an
// overview sheet). Nothing is written when there is nothing to export or
// the file cannot be written; the message names the file.
class CXlsxExportCommand {
public:
    CXlsxExportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
