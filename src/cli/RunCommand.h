#pragma once

#include "CliOptions.h"

class IUserDialog;

// `wug-cli generate` and `wug-cli optimise`: a run on this thread, its log
// on stdout, Ctrl+C as the stop button, a summary at the end.
// The school's lock is held from the reading of the data to the save.
// Exit status: 0 the job was done (for generate: a complete timetable),
// 1 the run was refused (another program writes the school), proved that
// no complete timetable exists, or ended without one, 2 a file could not
// be read, 3 (generate) stopped or out of time before it was decided.
class CRunCommand {
public:
    CRunCommand(const CCliOptions& options, IUserDialog& dialog);
    int Generate();
    int Optimise();

private:
    const CCliOptions& m_options;
    IUserDialog& m_dialog;
};
