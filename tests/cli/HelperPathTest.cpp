#include "foundation/ModuleFolder.h"

#include "support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Where a helper program is looked for: beside the program when it is
// there (the build tree), else in the helper folder, relative to the
// program's folder or absolute as it was given; never a relative path.
TEST(HelperPathTest, BesideTheProgramOrInTheHelperFolder)
{
    const CTempDataFolder root;
    const fs::path bin = root.Path() / "usr" / "bin";
    const fs::path build = root.Path() / "build" / "src" / "cli";
    fs::create_directories(bin);
    fs::create_directories(build);
    std::ofstream(build / "wug-xls-reader") << "helper";

    const struct {
        fs::path folder;
        const char* helperDir;
        fs::path expected;
    } cases[] = {
        {build, "../libexec/wug", build / "wug-xls-reader"},
        {build, "/usr/lib/wug", build / "wug-xls-reader"},
        {bin, "../libexec/wug", root.Path() / "usr" / "libexec" / "wug" / "wug-xls-reader"},
        {bin, "../../opt/wug/", root.Path() / "opt" / "wug" / "wug-xls-reader"},
        {bin, "/usr/lib/x86_64-linux-gnu/wug", "/usr/lib/x86_64-linux-gnu/wug/wug-xls-reader"},
        {bin, "", bin / "wug-xls-reader"},
    };
    for (const auto& entry : cases) {
        const auto path = wug::ModulePath(entry.folder / "wug-cli", entry.helperDir, "wug-xls-reader");
        ASSERT_TRUE(path) << entry.folder;
        EXPECT_EQ(*path, entry.expected) << entry.folder << " " << entry.helperDir;
        EXPECT_TRUE(path->is_absolute()) << *path;
    }
}

// When the kernel cannot tell where wug-cli is (/proc not there, a path
// that is not absolute), no helper is run from anywhere: not even one
// beside a relative program path, which is the current folder.
TEST(HelperPathTest, WithoutItsOwnFolderNoHelperIsTrusted)
{
    const CTempDataFolder here;
    std::ofstream(here.Path() / "wug-xls-reader") << "a helper in the current folder";
    const fs::path current = fs::current_path();
    fs::current_path(here.Path());
    for (const fs::path& executable : {fs::path(), fs::path("wug-cli"), fs::path("./wug-cli")})
        for (const char* helperDir : {"../libexec/wug", "/usr/lib/wug", ""})
            EXPECT_FALSE(wug::ModulePath(executable, helperDir, "wug-xls-reader"))
                << executable << " " << helperDir;
    fs::current_path(current);
}

} // namespace
