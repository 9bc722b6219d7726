#include "BiffReader.h"

#include "BiffPack.h"
#include "HelperProcess.h"
#include "SheetBuilder.h"

#include "foundation/ErrorText.h"
#include "foundation/ModuleFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A descriptor of a file in memory holding the bytes (nothing reaches a
// disk), or of the workbook's own file where the system has none.
class CWorkbookInput {
public:
    CWorkbookInput(std::string_view bytes, const std::string& path)
        : m_fd(memfd_create("wug-workbook", MFD_CLOEXEC))
    {
        std::size_t done = 0;
        while (m_fd >= 0 && done < bytes.size()) {
            const ssize_t written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                ::close(m_fd);
                m_fd = -1;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        // The reader takes its input from the start.
        if (m_fd >= 0 && ::lseek(m_fd, 0, SEEK_SET) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd < 0 && !path.empty())
            m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            m_error = errno;
    }
    ~CWorkbookInput()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CWorkbookInput(const CWorkbookInput&) = delete;
    CWorkbookInput& operator=(const CWorkbookInput&) = delete;

    int Fd() const { return m_fd; }
    int Error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
};

bool Within(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::optional<std::filesystem::path> CBiffReader::ReaderProgram()
{
    std::error_code error;
    const std::filesystem::path self = wug::RunningProgram(error);
    const auto installed = wug::ModulePath(self, WUG_HELPER_DIR, kReaderName);
    if (installed && std::filesystem::exists(*installed, error))
        return installed;
    // A program that runs from the build tree takes the reader built there;
    // no other program ever does.
    const std::filesystem::path built = WUG_XLS_READER_BUILD_PATH;
    if (!self.empty() && Within(self.lexically_normal(), WUG_BUILD_DIR)
        && std::filesystem::exists(built, error))
        return built;
    return installed;
}

bool CBiffReader::Read(std::string_view bytes, const std::string& file, const std::string& path,
                       const SXlsReading& reading, CSheetBuilder& builder, std::string& error)
{
    const std::string failed = "读取文件(" + file + ")失败: ";
    const std::optional<std::filesystem::path> program =
        reading.program.empty() ? ReaderProgram() : std::filesystem::path(reading.program);
    if (!program) {
        error = failed + "找不到读取程序" + kReaderName + " (不知道本程序所在的文件夹)";
        return false;
    }
    const CWorkbookInput input(bytes, path);
    if (input.Fd() < 0) {
        error = failed + wug::ErrorText(input.Error());
        return false;
    }
    CHelperProcess::SRun run;
    run.program = program->string();
    run.argument = file;
    run.input = input.Fd();
    run.maxOutput = reading.maxOutputBytes > 0 ? reading.maxOutputBytes : 2 * CSheetBuilder::kMaxBytes;
    run.timeLimitMs = reading.timeLimitSeconds * 1000;
    run.cancelled = reading.cancelled;
    std::string packed;
    int code = 0;
    const std::string damaged = "文件(" + file + ")已损坏,不是可以读取的Excel 97-2003工作簿(.xls)";
    switch (CHelperProcess::Run(run, packed, code)) {
    case CHelperProcess::EResult::Done:
        break;
    case CHelperProcess::EResult::CannotStart:
        error = failed + "不能启动读取程序(" + run.program + "): " + wug::ErrorText(code);
        return false;
    case CHelperProcess::EResult::TimedOut:
        error = damaged + "(读取超过" + std::to_string(reading.timeLimitSeconds) + "秒)";
        return false;
    case CHelperProcess::EResult::Cancelled:
        error = "读取文件(" + file + ")已取消";
        return false;
    case CHelperProcess::EResult::TooMuch:
        error = CSheetBuilder::TooMuchMessage(file);
        return false;
    case CHelperProcess::EResult::Failed:
        error = damaged;
        return false;
    }
    bool read = false;
    if (!CBiffPack::Unpack(packed, file, builder, read, error)) {
        error = damaged;
        return false;
    }
    return read;
}
