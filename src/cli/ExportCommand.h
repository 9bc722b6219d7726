#pragma once

#include "CliOptions.h"

#include <iosfwd>

class CCourse;
class IUserDialog;

// `wug-cli export --pdf FILE`: the saved timetable as printed pages in a PDF
// file, one A4 landscape sheet per page: a class, every class of a grade or
// of the school, one teacher or every teacher. Needs no display.
class CExportCommand {
public:
    CExportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:

    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
