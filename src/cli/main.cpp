#include "CheckCommand.h"
#include "CliSetup.h"
#ifdef WUG_CLI_EXPORT_MODULE
#include "ExportModule.h"
#endif
#include "RunCommand.h"
#include "ShowCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    int status = 0;
    const auto options = ParseCommandLine(argc, argv, status);
    if (!options)
        return status;
    if (options->command == "export") {
#ifdef WUG_CLI_EXPORT_MODULE
        return RunExportModule(argc, argv);
#else
        std::cerr << "wug-cli: 这个版本不能写PDF (构建时没有 Qt)\n";
        return 2;
#endif
    }

    CConsoleDialog dialog = MakeDialog(*options);
    if (options->command == "check")
        return CCheckCommand(dialog, std::cout).Run();
    if (options->command == "generate")
        return CRunCommand(*options, dialog).Generate();
    if (options->command == "optimise" || options->command == "optimize")
        return CRunCommand(*options, dialog).Optimise();
    if (options->command == "show")
        return CShowCommand(*options, dialog, std::cout).Run();

    std::cerr << "wug-cli: 未知命令: " << options->command << "\n" << CCliOptions::Usage();
    return 2;
}
