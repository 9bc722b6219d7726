#pragma once

#include "CliOptions.h"
#include "ConsoleDialog.h"

#include <optional>

// The start of every wug-cli command: the command line parsed (help and
// errors told on the terminal, with the exit status in `status`), the data
// folder fixed (and what an interrupted write left there finished or
// undone), and the console dialog that answers as the options say.
std::optional<CCliOptions> ParseCommandLine(int argc, char** argv, int& status);
CConsoleDialog MakeDialog(const CCliOptions& options);
