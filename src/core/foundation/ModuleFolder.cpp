/*
 * Works out a helper program's path from the running program's own absolute path. When the link
 * read fails, RunningProgram gives an empty path, which ModulePath turns into no answer.
 */
#include "foundation/ModuleFolder.h"

namespace wug {

std::filesystem::path RunningProgram(std::error_code& error)
{
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

std::optional<std::filesystem::path> ModulePath(const std::filesystem::path& program,
                                                const std::filesystem::path& moduleDir,
                                                const std::string& name)
{
    if (program.empty() || !program.is_absolute())
        return std::nullopt;
    const std::filesystem::path programFolder = program.parent_path();
    std::error_code error;
    const std::filesystem::path beside = programFolder / name;
    // With the error code passed, a failed lookup does not throw but counts as not found.
    if (std::filesystem::exists(beside, error))
        return beside;
    const std::filesystem::path folder =
        moduleDir.is_absolute() ? moduleDir : programFolder / moduleDir;
    // Existence is not checked here: /opt/a/bin/x with ../lib and h gives /opt/a/lib/h.
    return (folder / name).lexically_normal();
}

} // namespace wug
