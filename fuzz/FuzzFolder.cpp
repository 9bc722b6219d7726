#include "FuzzFolder.h"

#include "foundation/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

CFuzzFolder::CFuzzFolder(const std::string& exampleDatabase)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wug-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_path = std::filesystem::path(buffer.data());
    // File by file: a target that misses the school's other files would
    // stop at its first cross reference and fuzz nothing.
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(exampleDatabase)) {
        if (!entry.is_regular_file())
            continue;
        std::filesystem::copy_file(entry.path(), m_path / entry.path().filename());
        ++copied;
    }
    if (copied == 0) {
        std::fprintf(stderr, "no school files in %s\n", exampleDatabase.c_str());
        std::abort();
    }
    CDataFolder::Set(m_path.string());
}

CFuzzFolder::~CFuzzFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
