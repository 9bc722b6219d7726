// An export module that must never be loaded: it says so as soon as it is,
// and its export "succeeds" without writing anything.
#include <cstdio>

namespace {

__attribute__((constructor)) void SayLoaded()
{
    std::fputs("假的导出模块被载入\n", stdout);
    std::fputs("假的导出模块被载入\n", stderr);
    std::fflush(stdout);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int wug_cli_export_main(int, char**)
{
    return 0;
}
