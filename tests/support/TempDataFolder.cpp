#include "support/TempDataFolder.h"

#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <vector>

CTempDataFolder::CTempDataFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "wug-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buffer.data();
    CDataFolder::Set(m_path.string());
}

CTempDataFolder::~CTempDataFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    CDataFolder::Reset();
}

std::string CTempDataFolder::PathOf(std::string_view name) const
{
    return CDataFolder::PathOf(name);
}

void CTempDataFolder::Write(std::string_view name, std::string_view utf8, bool crlf) const
{
    std::string gbk;
    if (!CGbkCodec::FromUtf8(utf8, gbk))
        ADD_FAILURE() << "test text is not encodable in GBK";
    std::string bytes;
    for (char c : gbk) {
        if (c == '\n' && crlf)
            bytes += '\r';
        bytes += c;
    }
    WriteBytes(name, bytes);
}

void CTempDataFolder::WriteBytes(std::string_view name, std::string_view bytes) const
{
    std::ofstream out(m_path / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CTempDataFolder::ReadBytes(std::string_view name) const
{
    std::ifstream in(m_path / std::string(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CTempDataFolder::ReadUtf8(std::string_view name) const
{
    std::string utf8;
    if (!CGbkCodec::ToUtf8(ReadBytes(name), utf8))
        ADD_FAILURE() << "file is not GBK: " << name;
    return utf8;
}

void CTempDataFolder::CopyExample(std::string_view school) const
{
    const std::filesystem::path from =
        std::filesystem::path(WUG_EXAMPLES_DIR) / std::string(school) / "database";
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), m_path / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}
