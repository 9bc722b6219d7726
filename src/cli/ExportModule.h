#pragma once

// `wug-cli export` lives in modules of their own, loaded only for that
// command: the PDF pages are drawn with Qt, and the workbook library
// brings a compression and a crypto library along; loading either would
// slow the start of every other command.
//
// Loads the module of that file name and runs the export with the whole
// command line; 2 with a message when it cannot. The module is looked for
// beside the wug-cli executable, then in the installed module folder.
int RunExportModule(const char* module, int argc, char** argv);

// The modules' entry point, by this name.
inline constexpr const char* kExportEntry = "wug_cli_export_main";
