#pragma once

#include <iosfwd>

struct CCliOptions;
class IUserDialog;

// `wug-cli check`: loads every table the way a run does, prints a summary
// and every problem a clerk must fix before generating; with --deep, when
// nothing blocks a run, the complete search then says whether a complete
// timetable exists, and when none does the smallest change that gives one.
// Exit status: 0 nothing blocks a run (with --deep: and a timetable exists,
// or the search could not tell in time), 1 something does, 2 a file cannot
// be read.
class CCheckCommand {
public:
    CCheckCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    int Deep();

    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
