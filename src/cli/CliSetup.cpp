#include "CliSetup.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/ErrorText.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"

#include <cerrno>
#include <sys/stat.h>

#include <iostream>

std::optional<CCliOptions> ParseCommandLine(int argc, char** argv, int& status)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::cout << CCliOptions::Usage();
        status = 0;
        return std::nullopt;
    }
    std::string error;
    auto options = CCliOptions::Parse(args, error);
    if (!options) {
        std::cerr << "wug-cli: " << error << "\n" << CCliOptions::Usage();
        status = 2;
        return std::nullopt;
    }
    if (options->help) {
        // A command's own usage; for no command of wug-cli, an error.
        const auto usage = CCliOptions::CommandUsage(options->command);
        if (usage)
            std::cout << *usage;
        else
            std::cerr << "wug-cli: 未知命令: " << options->command << "\n" << CCliOptions::Usage();
        status = usage ? 0 : 2;
        return std::nullopt;
    }
    if (options->dataDir) {
        // Something that is there but is no folder holds no data files:
        // said once, in its own words, not as every file missing from it.
        // A folder that is not there is left to the command.
        const std::string& dir = *options->dataDir;
        struct stat info {};
        const bool found = ::stat(dir.c_str(), &info) == 0;
        const int error = found ? 0 : errno;
        if (found ? !S_ISDIR(info.st_mode) : error != ENOENT) {
            std::cerr << "wug-cli: "
                      << (found ? wug::msg::NotAFolder(dir, CLineReader::KindOf(info.st_mode))
                                : wug::msg::FolderUnusable(dir, wug::ErrorText(error)))
                      << "\n";
            status = 2;
            return std::nullopt;
        }
        CDataFolder::Set(dir);
    } else {
        CDataFolder::Fix();
    }
    // A write a kill interrupted is finished or undone before any command
    // reads the school.
    CSchoolLock::Tidy(CDataFolder::Get());
    return options;
}

CConsoleDialog MakeDialog(const CCliOptions& options)
{
    return CConsoleDialog(options.damagedAnswer,
                          static_cast<CConsoleDialog::EYesNo>(options.yesNo));
}
