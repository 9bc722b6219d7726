#include "ExportModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

int RunExportModule(int argc, char** argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path module =
        (error ? std::filesystem::path(".") : self.parent_path()) / WUG_CLI_EXPORT_MODULE;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        std::cerr << "wug-cli: 不能载入写PDF的模块(" << module.string() << "): "
                  << (why ? why : "") << "\n";
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto* entry = reinterpret_cast<Entry>(dlsym(handle, kExportEntry));
    if (!entry) {
        std::cerr << "wug-cli: 写PDF的模块(" << module.string() << ")不完整\n";
        dlclose(handle);
        return 2;
    }
    const int status = entry(argc, argv);
    // The module stays loaded: Qt does not like to be unloaded before exit.
    return status;
}
