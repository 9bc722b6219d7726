#include "CheckCommand.h"
#include "CliSetup.h"
#include "CoverCommand.h"
#include "ImportCommand.h"
#include "RunCommand.h"
#include "SchoolBookExportCommand.h"
#include "ShowCommand.h"
#include "XlsxExportCommand.h"
#ifdef WUG_CLI_PDF
#include "ExportCommand.h"
#endif

#include "foundation/FileSizeSignal.h"
#include "foundation/SystemClock.h"

#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// Each command of wug-cli is one entry, given the command line parsed once
// and the dialog that answers as it says.
using CommandEntry = int (*)(const CCliOptions& options, CConsoleDialog& dialog);

int Check(const CCliOptions& options, CConsoleDialog& dialog)
{
    return CCheckCommand(options, dialog, std::cout).Run();
}

int Generate(const CCliOptions& options, CConsoleDialog& dialog)
{
    return CRunCommand(options, dialog).Generate();
}

int Optimise(const CCliOptions& options, CConsoleDialog& dialog)
{
    return CRunCommand(options, dialog).Optimise();
}

int Show(const CCliOptions& options, CConsoleDialog& dialog)
{
    return CShowCommand(options, dialog, std::cout).Run();
}

// One file per export: a workbook of the timetable or of the school's data,
// or the timetable's pages as PDF.
int Export(const CCliOptions& options, CConsoleDialog& dialog)
{
    if (options.xlsxFile && options.pdfFile) {
        std::cerr << "wug-cli: export 一次只写一个文件: --pdf FILE 或 --xlsx FILE\n";
        return 2;
    }
    if (options.schoolData)
        return CSchoolBookExportCommand(options, dialog, std::cout).Run();
    if (options.xlsxFile)
        return CXlsxExportCommand(options, dialog, std::cout).Run();
#ifdef WUG_CLI_PDF
    return CExportCommand(options, dialog, std::cout).Run();
#else
    std::cerr << "wug-cli: 这个版本不能写PDF (构建时没有 Qt)\n";
    return 2;
#endif
}

int Import(const CCliOptions& options, CConsoleDialog& dialog)
{
    return CImportCommand(options, dialog, std::cout).Run();
}

int Cover(const CCliOptions& options, CConsoleDialog& dialog)
{
    CSystemClock clock;
    return CCoverCommand(options, dialog, clock, std::cout).Run();
}

struct SCommand {
    std::string_view name;
    CommandEntry entry;
};

constexpr SCommand kCommands[] = {
    {"check", Check},   {"generate", Generate}, {"optimise", Optimise}, {"optimize", Optimise},
    {"show", Show},     {"export", Export},     {"import", Import},     {"cover", Cover},
};

} // namespace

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
    for (const SCommand& command : kCommands)
        if (command.name == options->command) {
            CConsoleDialog dialog = MakeDialog(*options);
            return command.entry(*options, dialog);
        }
    std::cerr << "wug-cli: 未知命令: " << options->command << "\n" << CCliOptions::Usage();
    return 2;
}
