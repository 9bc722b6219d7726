#include "ExportModule.h"

#include "support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Where a module is looked for: beside the program when it is there (the
// build tree), else in the module folder, relative to the program's folder
// or absolute as it was given; never a relative path.
TEST(ExportModulePathTest, BesideTheProgramOrInTheModuleFolder)
{
    const CTempDataFolder root;
    const fs::path bin = root.Path() / "usr" / "bin";
    const fs::path build = root.Path() / "build" / "src" / "cli";
    fs::create_directories(bin);
    fs::create_directories(build);
    std::ofstream(build / "wug-cli-xlsx.so") << "module";

    const struct {
        fs::path folder;
        const char* moduleDir;
        fs::path expected;
    } cases[] = {
        {build, "../libexec/wug", build / "wug-cli-xlsx.so"},
        {build, "/usr/lib/wug", build / "wug-cli-xlsx.so"},
        {bin, "../libexec/wug", root.Path() / "usr" / "libexec" / "wug" / "wug-cli-xlsx.so"},
        {bin, "../../opt/wug/", root.Path() / "opt" / "wug" / "wug-cli-xlsx.so"},
        {bin, "/usr/lib/x86_64-linux-gnu/wug", "/usr/lib/x86_64-linux-gnu/wug/wug-cli-xlsx.so"},
        {bin, "", bin / "wug-cli-xlsx.so"},
    };
    for (const auto& entry : cases) {
        const fs::path path = ExportModulePath(entry.folder, entry.moduleDir, "wug-cli-xlsx.so");
        EXPECT_EQ(path, entry.expected) << entry.folder << " " << entry.moduleDir;
        EXPECT_TRUE(path.is_absolute()) << path;
    }
}

} // namespace
