#pragma once

#include <cstddef>
#include <functional>
#include <string>

// A helper program run as a process of its own, started with posix_spawn
// (never a fork of the calling program, which may have threads): its
// standard input a file the caller opened, its standard output read
// through a pipe up to a bound, within a time limit and until the caller
// cancels. A helper that goes beyond the bound or the time, or is
// cancelled, is killed, and nothing of what it wrote is kept.
class CHelperProcess {
public:
    struct SRun {
        std::string program;   // an absolute path
        std::string argument;  // the one argument after the program's name
        int input = -1;        // the descriptor that becomes its standard input
        std::size_t maxOutput = 0;
        int timeLimitMs = 0;   // 0: none
        // Asked about every few hundredths of a second while the helper runs.
        std::function<bool()> cancelled;
    };
    enum class EResult {
        Done,        // it ended with status 0; `output` holds what it wrote
        Failed,      // it ended otherwise (a signal, a status of its own)
        CannotStart, // `error` holds the system's error number
        TimedOut,
        Cancelled,
        TooMuch      // it wrote more than maxOutput
    };

    static EResult Run(const SRun& run, std::string& output, int& error);
};
