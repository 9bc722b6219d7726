#include "ExportModule.h"

#include "foundation/ErrorText.h"
#include "foundation/ModuleFolder.h"

#include <cerrno>
#include <dlfcn.h>
#include <iostream>

std::optional<std::filesystem::path> ExportModulePath(const std::filesystem::path& executable,
                                                      const std::filesystem::path& moduleDir,
                                                      const std::string& module)
{
    return wug::ModulePath(executable, moduleDir, module);
}

int RunExportModule(const char* module, int argc, char** argv)
{
    // The executable's folder from the kernel; without it there is no
    // folder the module may be trusted from (the current one is not).
    std::error_code error;
    const std::filesystem::path self = wug::RunningProgram(error);
    const std::optional<std::filesystem::path> found =
        ExportModulePath(self, WUG_CLI_MODULE_DIR, module);
    if (!found) {
        std::cerr << "wug-cli: 找不到 wug-cli 所在的文件夹 (/proc/self/exe: "
                  << (error ? wug::ErrorText(error) : self.string()) << "), 不能载入模块 " << module
                  << "\n";
        return 2;
    }
    const std::filesystem::path& path = *found;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's own words are English: what the clerk can act on is
        // whether the module is there.
        std::error_code missing;
        const std::string why = std::filesystem::exists(path, missing) ? "不是可以载入的模块"
                                                                         : wug::ErrorText(ENOENT);
        std::cerr << "wug-cli: 不能载入模块(" << path.string() << "): " << why << "\n";
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto* entry = reinterpret_cast<Entry>(dlsym(handle, kExportEntry));
    if (!entry) {
        std::cerr << "wug-cli: 模块(" << path.string() << ")不完整\n";
        dlclose(handle);
        return 2;
    }
    const int status = entry(argc, argv);
    // The module stays loaded: Qt does not like to be unloaded before exit.
    return status;
}
