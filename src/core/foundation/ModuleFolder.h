#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// Where the programs find the helper programs installed beside them (the
// reader of Excel 97-2003 workbooks) in the helper folder, found from the
// running program's own folder and never from the current one, so that a
// file planted where the user works is never run.
namespace wug {

// The running program's own path as the kernel tells it; empty, with the
// reason in `error`, when it cannot be told.
std::filesystem::path RunningProgram(std::error_code& error);

// Where the helper of that file name is taken from, given the running
// program's path: beside the program when it is there (a build tree), else
// in `moduleDir`, taken as it is when absolute and from the
// program's folder when relative. None when the program's path is unknown
// or not absolute: no folder may be trusted then.
std::optional<std::filesystem::path> ModulePath(const std::filesystem::path& program,
                                                const std::filesystem::path& moduleDir,
                                                const std::string& name);

} // namespace wug
