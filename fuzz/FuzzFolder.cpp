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
    m_path = buffer.data();
    std::filesystem::copy(exampleDatabase, m_path, std::filesystem::copy_options::overwrite_existing);
    CDataFolder::Set(m_path);
}

CFuzzFolder::~CFuzzFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
