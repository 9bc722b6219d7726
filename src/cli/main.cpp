#include "CheckCommand.h"
#include "CliSetup.h"
#include "ExportModule.h"
#include "RunCommand.h"
#include "ShowCommand.h"

#include "foundation/FileSizeSignal.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    wug::IgnoreFileSizeSignal();
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "wug-cli " << WUG_VERSION << "\n";
        return 0;
    }
    int status = 0;
    const auto options = ParseCommandLine(argc, argv, status);
    if (!options)
        return status;
    if (options->command == "export") {
        if (options->xlsxFile && options->pdfFile) {
            std::cerr << "wug-cli: export 一次只写一个文件: --pdf FILE 或 --xlsx FILE\n";
            return 2;
        }
        if (options->xlsxFile || options->schoolData)
            return RunExportModule(WUG_CLI_XLSX_MODULE, argc, argv);
#ifdef WUG_CLI_EXPORT_MODULE
        return RunExportModule(WUG_CLI_EXPORT_MODULE, argc, argv);
#else
        std::cerr << "wug-cli: 这个版本不能写PDF (构建时没有 Qt)\n";
        return 2;
#endif
    }
    // Workbooks are read by the module that writes them.
    if (options->command == "import")
        return RunExportModule(WUG_CLI_XLSX_MODULE, argc, argv);

    CConsoleDialog dialog = MakeDialog(*options);
    if (options->command == "check")
        return CCheckCommand(*options, dialog, std::cout).Run();
    if (options->command == "generate")
        return CRunCommand(*options, dialog).Generate();
    if (options->command == "optimise" || options->command == "optimize")
        return CRunCommand(*options, dialog).Optimise();
    if (options->command == "show")
        return CShowCommand(*options, dialog, std::cout).Run();

    std::cerr << "wug-cli: 未知命令: " << options->command << "\n" << CCliOptions::Usage();
    return 2;
}
