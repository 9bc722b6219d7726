#include "CliSetup.h"
#include "XlsxExportCommand.h"

#include <iostream>

// The entry point of the workbook export module (see ExportModule.h).
extern "C" __attribute__((visibility("default"))) int wug_cli_export_main(int argc, char** argv)
{
    int status = 0;
    const auto options = ParseCommandLine(argc, argv, status);
    if (!options)
        return status;
    CConsoleDialog dialog = MakeDialog(*options);
    return CXlsxExportCommand(*options, dialog, std::cout).Run();
}
