#include "CheckCommand.h"
#include "CliOptions.h"
#include "ConsoleDialog.h"
#ifdef WUG_CLI_PDF
#include "ExportCommand.h"
#endif
#include "RunCommand.h"
#include "ShowCommand.h"

#include "foundation/DataFolder.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::cout << CCliOptions::Usage();
        return 0;
    }
    std::string error;
    const auto options = CCliOptions::Parse(args, error);
    if (!options) {
        std::cerr << "wug-cli: " << error << "\n" << CCliOptions::Usage();
        return 2;
    }
    if (options->dataDir)
        CDataFolder::Set(*options->dataDir);
    else
        CDataFolder::Fix();

    CConsoleDialog dialog(options->damagedAnswer,
                          static_cast<CConsoleDialog::EYesNo>(options->yesNo));
    if (options->command == "check")
        return CCheckCommand(dialog, std::cout).Run();
    if (options->command == "generate")
        return CRunCommand(*options, dialog).Generate();
    if (options->command == "optimise" || options->command == "optimize")
        return CRunCommand(*options, dialog).Optimise();
    if (options->command == "show")
        return CShowCommand(*options, dialog, std::cout).Run();
    if (options->command == "export") {
#ifdef WUG_CLI_PDF
        return CExportCommand(*options, dialog, std::cout).Run();
#else
        std::cerr << "wug-cli: 这个版本不能写PDF (构建时没有 Qt)\n";
        return 2;
#endif
    }

    std::cerr << "wug-cli: 未知命令: " << options->command << "\n" << CCliOptions::Usage();
    return 2;
}
