#pragma once

#include "CliOptions.h"

#include <iosfwd>

class IUserDialog;

// `wug-cli export --xlsx FILE --school-data`: the school's data files as a
// workbook a clerk can edit and import again (班级, 课时, 教师, 任课 and the
// constraint sheets). Every file must read; nothing is written otherwise.
class CSchoolBookExportCommand {
public:
    CSchoolBookExportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
