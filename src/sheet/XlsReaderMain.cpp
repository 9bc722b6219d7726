// wug-xls-reader: the cells of one Excel 97-2003 workbook, read with
// libfreexl in a process of its own (see CBiffReader). The workbook is the
// standard input, the name it is told by in messages the one argument; the
// cells go to the standard output packed (CBiffPack), and the status is 0
// when they all went out. The program that starts it bounds its time and
// what it hands back; an alarm ends a reader whose caller has gone.
#include "BiffCells.h"
#include "BiffPack.h"
#include "SheetBuilder.h"
#include "XlsReading.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// libfreexl 1.0.6 (Debian 12) loses an allocation of 320 bytes when it
// opens some damaged workbooks (tests/data/fuzz/xls holds such a file); in
// a build with LeakSanitizer the reader would end with its report, and the
// workbook be taken for damaged, for a loss that ends with the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfreexl.so\n";
}

namespace {

// The largest workbook read (the callers read none larger).
constexpr std::size_t kMaxBytes = 200u << 20;

// The workbook on the standard input: mapped when it is a file (as the
// callers give it), else read whole; and a path libfreexl reads it by.
class CInput {
public:
    CInput()
    {
        struct stat status {};
        if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)
            && static_cast<unsigned long long>(status.st_size) <= kMaxBytes) {
            m_size = static_cast<std::size_t>(status.st_size);
            void* map = m_size > 0 ? ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0)
                                   : MAP_FAILED;
            if (map != MAP_FAILED) {
                m_map = map;
                m_bytes = std::string_view(static_cast<const char*>(map), m_size);
                m_source = "/proc/self/fd/0";
                m_ok = ::access(m_source.c_str(), R_OK) == 0;
                return;
            }
        }
        // A pipe, or an empty file: read whole into a file in memory.
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || m_copy.size() + static_cast<std::size_t>(n) > kMaxBytes)
                return;
            if (n == 0)
                break;
            m_copy.append(buffer, static_cast<std::size_t>(n));
        }
        m_bytes = m_copy;
        m_memory = memfd_create("wug-workbook", MFD_CLOEXEC);
        std::size_t done = 0;
        while (m_memory >= 0 && done < m_copy.size()) {
            const ssize_t n = ::write(m_memory, m_copy.data() + done, m_copy.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
        if (m_memory >= 0) {
            m_source = "/proc/self/fd/" + std::to_string(m_memory);
            m_ok = ::access(m_source.c_str(), R_OK) == 0;
        }
    }
    ~CInput()
    {
        if (m_map)
            ::munmap(m_map, m_size);
        if (m_memory >= 0)
            ::close(m_memory);
    }
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    bool Ok() const { return m_ok; }
    std::string_view Bytes() const { return m_bytes; }
    const std::string& Source() const { return m_source; }

private:
    void* m_map = nullptr;
    std::size_t m_size = 0;
    std::string m_copy;
    int m_memory = -1;
    std::string_view m_bytes;
    std::string m_source;
    bool m_ok = false;
};

bool WriteAll(const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ::alarm(SXlsReading::kDefaultSeconds * 2);
    const std::string file = argc > 1 ? argv[1] : "";
    SWorkbookData book;
    CSheetBuilder builder(book);
    std::string error;
    bool read = false;
    {
        const CInput input;
        if (input.Ok())
            read = CBiffCells::Read(input.Bytes(), input.Source(), file, builder, error);
        else
            error = "读取文件(" + file + ")失败: 无法在内存中打开";
    }
    if (!read)
        book.sheets.clear();
    return WriteAll(CBiffPack::Packed(read, error, book)) ? 0 : 1;
}
