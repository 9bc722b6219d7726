#include "WugApp.h"

#include "foundation/FileSizeSignal.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    wug::IgnoreFileSizeSignal();
    // Answered before the application starts, so it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("wug " WUG_VERSION);
        return 0;
    }
    return CWugApp::Run(argc, argv);
}
