// The libFuzzer entry of one reader; WUG_FUZZ_TARGET names it.
#include "FuzzFolder.h"
#include "FuzzTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const wug::fuzz::STarget* g_target = nullptr;
std::unique_ptr<CFuzzFolder> g_folder;

void RemoveFolder()
{
    g_folder.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_target = wug::fuzz::FindTarget(WUG_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "unknown fuzz target %s\n", WUG_FUZZ_TARGET);
        std::abort();
    }
    g_folder = std::make_unique<CFuzzFolder>(WUG_FUZZ_SCHOOL);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g_target->run({reinterpret_cast<const char*>(data), size});
    return 0;
}
