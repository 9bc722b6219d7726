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
        const auto path = ExportModulePath(entry.folder / "wug-cli", entry.moduleDir, "wug-cli-xlsx.so");
        ASSERT_TRUE(path) << entry.folder;
        EXPECT_EQ(*path, entry.expected) << entry.folder << " " << entry.moduleDir;
        EXPECT_TRUE(path->is_absolute()) << *path;
    }
}

// When the kernel cannot tell where wug-cli is (/proc not there, a path
// that is not absolute), no module is loaded from anywhere: not even a
// module beside a relative program path, which is the current folder.
TEST(ExportModulePathTest, WithoutItsOwnFolderNoModuleIsTrusted)
{
    const CTempDataFolder here;
    std::ofstream(here.Path() / "wug-cli-xlsx.so") << "a module in the current folder";
    const fs::path current = fs::current_path();
    fs::current_path(here.Path());
    for (const fs::path& executable : {fs::path(), fs::path("wug-cli"), fs::path("./wug-cli")})
        for (const char* moduleDir : {"../libexec/wug", "/usr/lib/wug", ""})
            EXPECT_FALSE(ExportModulePath(executable, moduleDir, "wug-cli-xlsx.so"))
                << executable << " " << moduleDir;
    fs::current_path(current);
}

} // namespace
