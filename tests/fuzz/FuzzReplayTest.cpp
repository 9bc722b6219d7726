// Every reader runs over its seed corpus and over the inputs a fuzzer once
// broke it with. A fault aborts the test process (or trips a sanitizer in
// the sanitized build); otherwise the checks below make sure the inputs
// are really there and really read.
#include "FuzzTargets.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& dir)
{
    std::vector<fs::path> inputs;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    return inputs;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, SeedsAndFoundInputsReadWithoutFault)
{
    const wug::fuzz::STarget* target = wug::fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::vector<fs::path> seeds = InputsOf(fs::path(WUG_FUZZ_CORPUS_DIR) / GetParam());
    ASSERT_FALSE(seeds.empty()) << "no seed corpus for fuzz_" << GetParam();
    std::vector<fs::path> inputs = seeds;
    const std::vector<fs::path> found = InputsOf(fs::path(WUG_FUZZ_FOUND_DIR) / GetParam());
    inputs.insert(inputs.end(), found.begin(), found.end());

    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        CTempDataFolder folder;
        folder.CopyExample("small");
        const std::string bytes = ReadAll(input);
        target->run(bytes);
        // The target reads the input from its file: it must be there as given.
        if (*target->fileName) {
            EXPECT_EQ(folder.ReadBytes(target->fileName), bytes);
        }
    }
}

// One list of targets: the executables the build makes are the table's.
TEST(FuzzTargetList, TheBuildMakesAnExecutableForEveryTarget)
{
    std::string names;
    for (const wug::fuzz::STarget& target : wug::fuzz::Targets())
        names += (names.empty() ? "" : " ") + std::string(target.name);
    EXPECT_EQ(names, WUG_FUZZ_TARGET_LIST);
}

std::vector<const char*> TargetNames()
{
    std::vector<const char*> names;
    for (const wug::fuzz::STarget& target : wug::fuzz::Targets())
        names.push_back(target.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
