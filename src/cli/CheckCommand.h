#pragma once

#include <iosfwd>

class IUserDialog;

// `wug-cli check`: loads every table the way a run does, prints a summary
// and every problem a clerk must fix before generating.
// Exit status: 0 nothing blocks a run, 1 something does, 2 a file cannot be read.
class CCheckCommand {
public:
    CCheckCommand(IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
