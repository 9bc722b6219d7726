#include "CliSetup.h"
#include "ImportCommand.h"
#include "SchoolBookExportCommand.h"
#include "XlsxExportCommand.h"

#include <iostream>

// The entry point of the workbook module (see ExportModule.h): the
// timetable or the school's data written as a workbook, and the school's
// data read from one.
extern "C" __attribute__((visibility("default"))) int wug_cli_export_main(int argc, char** argv)
{
    int status = 0;
    const auto options = ParseCommandLine(argc, argv, status);
    if (!options)
        return status;
    CConsoleDialog dialog = MakeDialog(*options);
    if (options->command == "import")
        return CImportCommand(*options, dialog, std::cout).Run();
    if (options->schoolData)
        return CSchoolBookExportCommand(*options, dialog, std::cout).Run();
    return CXlsxExportCommand(*options, dialog, std::cout).Run();
}
