#pragma once

#include <filesystem>
#include <optional>
#include <string>

// `wug-cli export` lives in modules of their own, loaded only for that
// command: the PDF pages are drawn with Qt, and the workbook library
// brings a compression and a crypto library along; loading either would
// slow the start of every other command.
//
// Loads the module of that file name and runs the export with the whole
// command line; 2 with a message when it cannot. The module is looked for
// beside the wug-cli executable, then in the installed module folder,
// never in the current folder.
int RunExportModule(const char* module, int argc, char** argv);

// Where the module of that file name is loaded from, given the running
// wug-cli's own path as the kernel tells it: beside wug-cli when it is
// there (the build tree), else in `moduleDir`, which is taken as it is when
// absolute and from wug-cli's folder when relative. None when wug-cli's
// path is unknown or not absolute: no folder may be trusted then (the
// current one never is).
std::optional<std::filesystem::path> ExportModulePath(const std::filesystem::path& executable,
                                                      const std::filesystem::path& moduleDir,
                                                      const std::string& module);

// The modules' entry point, by this name.
inline constexpr const char* kExportEntry = "wug_cli_export_main";
