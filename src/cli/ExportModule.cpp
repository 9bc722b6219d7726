#include "ExportModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

int RunExportModule(const char* module, int argc, char** argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
    // Beside the executable in the build tree; in the module folder once
    // installed (given relative to the folder of the executables).
    std::filesystem::path path = folder / module;
    if (!std::filesystem::exists(path, error))
        path = (folder / WUG_CLI_MODULE_DIR / module).lexically_normal();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        std::cerr << "wug-cli: 不能载入导出模块(" << path.string() << "): " << (why ? why : "")
                  << "\n";
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto* entry = reinterpret_cast<Entry>(dlsym(handle, kExportEntry));
    if (!entry) {
        std::cerr << "wug-cli: 导出模块(" << path.string() << ")不完整\n";
        dlclose(handle);
        return 2;
    }
    const int status = entry(argc, argv);
    // The module stays loaded: Qt does not like to be unloaded before exit.
    return status;
}
