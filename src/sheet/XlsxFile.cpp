#include "XlsxFile.h"

#include "foundation/ErrorText.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <vector>

namespace {

std::string ScratchFolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The library's words for what went wrong, where the system gave none.
std::string ReasonOf(lxw_error result)
{
    switch (result) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return wug::ErrorText(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return wug::ErrorText(EIO);
    default: return "工作簿不能生成(错误代码 " + std::to_string(static_cast<int>(result)) + ")";
    }
}

} // namespace

lxw_workbook* CXlsxFile::Open(const std::string& file, const std::string& title, std::string& reason)
{
    // The library copies the options and the properties; it takes their
    // texts as char*.
    std::string folder = ScratchFolderOf(file);
    std::vector<char> scratch(folder.begin(), folder.end());
    scratch.push_back('\0');
    lxw_workbook_options options {};
    options.tmpdir = scratch.data();
    errno = 0;
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    if (!workbook) {
        reason = wug::ErrorText(errno ? errno : ENOMEM);
        return nullptr;
    }
    std::string name = title;
    char author[] = "wug";
    lxw_doc_properties properties {};
    properties.title = name.data();
    properties.author = author;
    workbook_set_properties(workbook, &properties);
    return workbook;
}

bool CXlsxFile::Close(lxw_workbook* workbook, std::string& reason)
{
    errno = 0;
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        reason = errno ? wug::ErrorText(errno) : ReasonOf(result);
        return false;
    }
    return true;
}
