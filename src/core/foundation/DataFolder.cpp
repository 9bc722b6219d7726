#include "foundation/DataFolder.h"

#include <filesystem>
#include <mutex>

namespace {

std::mutex g_folderMutex;
std::string g_folder;

std::string FromCurrentDirectory()
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    std::string text = ec ? std::string(".") : cwd.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text + "database/";
}

} // namespace

std::string CDataFolder::Get()
{
    std::lock_guard lock(g_folderMutex);
    if (g_folder.empty())
        g_folder = FromCurrentDirectory();
    return g_folder;
}

std::string CDataFolder::PathOf(std::string_view fileName)
{
    return Get() + std::string(fileName);
}

void CDataFolder::Fix()
{
    std::lock_guard lock(g_folderMutex);
    g_folder = FromCurrentDirectory();
}

void CDataFolder::Set(std::string_view dir)
{
    std::string text(dir.empty() ? std::string_view(".") : dir);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(text, ec);
    if (!ec)
        text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/')
        text += '/';
    std::lock_guard lock(g_folderMutex);
    g_folder = text;
}

void CDataFolder::Reset()
{
    std::lock_guard lock(g_folderMutex);
    g_folder.clear();
}
