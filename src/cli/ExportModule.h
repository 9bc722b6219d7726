#pragma once

// `wug-cli export` lives in a module of its own, loaded only for that
// command: the pages are drawn with Qt, and loading Qt would more than
// double the time every other command takes to start.
//
// Loads the module that stands beside the wug-cli executable and runs the
// export with the whole command line; 2 with a message when it cannot.
int RunExportModule(int argc, char** argv);

// The module's entry point, by this name.
inline constexpr const char* kExportEntry = "wug_cli_export_main";
