#include "WorkbookReader.h"

#include "BiffReader.h"
#include "CsvReader.h"
#include "OpenXmlReader.h"
#include "SheetBuilder.h"
#include "ZipPackage.h"

#include "foundation/Messages.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest workbook read at all (its container; a CSV file has a
// bound of its own).
constexpr std::size_t kMaxWorkbookBytes = 200u << 20;

enum class EFormat { OpenXml, Biff, Csv, Unknown };

std::string LowerExtension(const std::string& name)
{
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

bool IsBiffBof(std::string_view bytes)
{
    // The first record of a worksheet stream of BIFF2 to BIFF4 (which have
    // no compound document around them).
    if (bytes.size() < 4 || bytes[0] != '\x09')
        return false;
    return bytes[1] == '\x00' || bytes[1] == '\x02' || bytes[1] == '\x04';
}

// The format by the file's first bytes, then by its name.
EFormat FormatOf(std::string_view bytes, const std::string& name)
{
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)
        || bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4))
        return EFormat::OpenXml;
    if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return EFormat::Biff;
    const std::string extension = LowerExtension(name);
    if (extension == ".xls" && IsBiffBof(bytes))
        return EFormat::Biff;
    if (extension == ".xlsx" || extension == ".xlsm" || extension == ".xltx"
        || extension == ".xls" || extension == ".ods" || extension == ".et")
        return EFormat::Unknown;
    // A file named as text is read as text, and told what keeps it from
    // being one; a file of another name only when it looks like text.
    if (extension == ".csv" || extension == ".txt" || extension == ".tsv")
        return EFormat::Csv;
    return CCsvReader::LooksLikeText(bytes) ? EFormat::Csv : EFormat::Unknown;
}

// The largest file of that format that is read.
std::size_t MaxBytesOf(EFormat format)
{
    return format == EFormat::Csv ? CCsvReader::kMaxFileBytes : kMaxWorkbookBytes;
}

std::string TooLarge(const std::string& path, std::size_t limit)
{
    return "文件(" + path + ")太大(超过" + std::to_string(limit >> 20) + "MB),无法读取";
}

std::string NotWorkbook(std::string_view bytes, const std::string& name)
{
    std::string text = "文件(" + name + ")不是Excel工作簿";
    if (bytes.empty())
        return text + "(文件是空的)";
    // Web systems often hand out a web page or an XML spreadsheet named .xls.
    const std::size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string_view::npos && bytes[first] == '<')
        return text + "(可能是网页或XML格式),请在表格软件中另存为.xlsx后再读入";
    return text;
}

std::string ReasonOf(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return "没有读取权限";
    case EISDIR:
        return "这是文件夹";
    case EIO:
        return "磁盘读写出错";
    case ENAMETOOLONG:
        return "路径太长";
    case ENOTDIR:
        return "路径中有一部分不是文件夹";
    case ELOOP:
        return "符号链接太多";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    case ENOMEM:
        return "内存不足";
    default:
        return "系统错误" + std::to_string(code);
    }
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error)
{
    // Opened without waiting, and read only when it is a plain file: a FIFO
    // or a device would never end.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        error = code == ENOENT ? wug::msg::MissingFile(path)
                               : wug::msg::ReadFailed(path) + ": " + ReasonOf(code);
        return false;
    }
    struct stat status {};
    bool ok = fstat(fd, &status) == 0;
    if (ok && S_ISDIR(status.st_mode)) {
        error = "(" + path + ")是文件夹,不是文件";
        ok = false;
    } else if (ok && !S_ISREG(status.st_mode)) {
        error = "(" + path + ")不是普通文件,不能读取";
        ok = false;
    } else if (!ok) {
        error = wug::msg::ReadFailed(path) + ": " + ReasonOf(errno);
    }
    bytes.clear();
    // The first bytes tell a workbook from a text, and so how large the
    // file may be: one too large is refused before it is read.
    std::size_t limit = kMaxWorkbookBytes;
    for (bool head = true; ok;) {
        char buffer[64 * 1024];
        const std::size_t want = head ? 8 : sizeof buffer;
        const ssize_t count = read(fd, buffer, want);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = wug::msg::ReadFailed(path) + ": " + ReasonOf(errno);
            ok = false;
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(count) > limit) {
            error = TooLarge(path, limit);
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (head) {
            head = false;
            limit = MaxBytesOf(FormatOf(bytes, path));
            if (static_cast<unsigned long long>(status.st_size) > limit) {
                error = TooLarge(path, limit);
                ok = false;
                break;
            }
            bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);
        }
        if (count == 0)
            break;
    }
    close(fd);
    return ok;
}

bool ReadAs(const std::string& bytes, const std::string& name, const std::string& path,
            const SXlsReading& reading, SWorkbookData& book, std::string& error)
{
    book.sheets.clear();
    error.clear();
    CSheetBuilder builder(book);
    bool ok = false;
    switch (FormatOf(bytes, name)) {
    case EFormat::OpenXml: {
        CZipPackage package;
        if (!package.Open(bytes)) {
            error = "文件(" + name + ")已损坏,不是可以读取的Excel工作簿(压缩包打不开)";
            break;
        }
        ok = COpenXmlReader(name, package, builder).Read(error);
        break;
    }
    case EFormat::Biff:
        ok = CBiffReader::Read(bytes, name, path, reading, builder, error);
        break;
    case EFormat::Csv:
        ok = CCsvReader::Read(bytes, name, std::filesystem::path(name).stem().string(), builder,
                              error);
        break;
    case EFormat::Unknown:
        error = NotWorkbook(bytes, name);
        break;
    }
    if (!ok)
        book.sheets.clear();
    return ok;
}

} // namespace

bool CWorkbookReader::Read(const std::string& path, SWorkbookData& book, std::string& error,
                           const SXlsReading& reading)
{
    std::string bytes;
    if (!ReadFile(path, bytes, error)) {
        book.sheets.clear();
        return false;
    }
    return ReadAs(bytes, path, path, reading, book, error);
}

bool CWorkbookReader::ReadBytes(const std::string& bytes, const std::string& name,
                                SWorkbookData& book, std::string& error, const SXlsReading& reading)
{
    return ReadAs(bytes, name, "", reading, book, error);
}
