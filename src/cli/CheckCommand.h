#pragma once

#include <iosfwd>

class CConsoleDialog;

// `wug-cli check`: loads every table the way a run does, prints a summary
// and every problem a clerk must fix before generating.
// Exit status: 0 nothing blocks a run, 1 something does, 2 a file cannot be read.
class CCheckCommand {
public:
    CCheckCommand(CConsoleDialog& dialog, std::ostream& out);
    int Run();

private:
    CConsoleDialog& m_dialog;
    std::ostream& m_out;
};
