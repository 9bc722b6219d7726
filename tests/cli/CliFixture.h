#pragma once

// wug-cli run as a process, in a data folder of its own.
#include "support/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace cli_test {

struct SOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The exit status of a program that `timeout` had to kill.
constexpr int kTimedOut = 124;

// Runs a program with the arguments in a folder (by default the test's
// own), no terminal on stdin; with `timeoutSeconds`, one that is still
// running then is killed (status kTimedOut), so that a program that waits
// for ever fails its test instead of hanging it.
inline SOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& scratch,
                           const std::filesystem::path& folder = {}, int timeoutSeconds = 0)
{
    std::string command = folder.empty() ? "" : "cd " + Quote(folder.string()) + " && ";
    if (timeoutSeconds > 0)
        command += "timeout -k 5 " + std::to_string(timeoutSeconds) + " ";
    command += Quote(program);
    for (const auto& arg : args)
        command += " " + Quote(arg);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    command += " </dev/null >" + Quote(out.string()) + " 2>" + Quote(err.string());
    SOutcome outcome;
    const int raw = std::system(command.c_str());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = Slurp(out);
    outcome.err = Slurp(err);
    return outcome;
}

// Runs wug-cli with the arguments, no terminal on stdin.
inline SOutcome RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    return RunProgram(WUG_CLI_PATH, args, scratch);
}

class CliTest : public ::testing::Test {
protected:
    CliTest() { std::filesystem::create_directory(data.Path() / "database"); }
    std::string Dir() const { return (data.Path() / "database").string(); }
    void Use(const std::string& school)
    {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(WUG_EXAMPLES_DIR) / school / "database"))
            std::filesystem::copy_file(entry.path(), data.Path() / "database" / entry.path().filename());
    }
    SOutcome Run(std::vector<std::string> args, int timeoutSeconds = 0)
    {
        args.insert(args.begin() + 1, {"--data", Dir()});
        return RunProgram(WUG_CLI_PATH, args, scratch.Path(), {}, timeoutSeconds);
    }

    CTempDataFolder data;
    CTempDataFolder scratch;
};

} // namespace cli_test
