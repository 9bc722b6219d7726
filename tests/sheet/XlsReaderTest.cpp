// The reader of Excel 97-2003 workbooks, a program of its own started for
// each workbook: found from the running program, bounded in time and
// output, cancelled by its caller, and killed whenever it is given up.
#include "BiffReader.h"
#include "SheetBuilder.h"
#include "WorkbookReader.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kTeachers = std::string(WUG_SHEET_TEST_DATA) + "/teachers.xls";

class XlsReaderTest : public ::testing::Test {
protected:
    // A reader program that does what `body` says (a shell script), after
    // it has written its process id where PidOf() finds it.
    std::string Reader(const std::string& name, const std::string& body) const
    {
        const fs::path path = folder.Path() / name;
        std::ofstream(path) << "#!/bin/sh\necho $$ > '" << PidFile().string() << "'\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    fs::path PidFile() const { return folder.Path() / "reader.pid"; }
    pid_t PidOf() const
    {
        std::ifstream in(PidFile());
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
    // Whether the process is gone (reaped: no such process at all).
    static bool Gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

    bool Read(const SXlsReading& reading, std::string& error) const
    {
        SWorkbookData book;
        CSheetBuilder builder(book);
        return CBiffReader::Read(ReadAll(kTeachers), "教师.xls", "", reading, builder, error);
    }

    CTempDataFolder folder;
};

// The program reads through the reader built beside it: a process of its
// own, whose cells come back whole.
TEST_F(XlsReaderTest, TheReaderProgramIsFoundAndReadsTheWorkbook)
{
    const auto program = CBiffReader::ReaderProgram();
    ASSERT_TRUE(program.has_value());
    EXPECT_TRUE(fs::exists(*program)) << program->string();
    EXPECT_EQ(program->filename(), CBiffReader::kReaderName);

    SWorkbookData book;
    std::string error;
    ASSERT_TRUE(CWorkbookReader::Read(kTeachers, book, error)) << error;
    ASSERT_FALSE(book.sheets.empty());
    EXPECT_EQ(book.sheets.front().name, "教师");
}

// A reader that hangs is given up at the caller's cancel or at the time
// limit, one that floods its pipe at the output bound, one that crashes or
// hands back no pack of cells is a damaged workbook, one that is not there
// says so: every one of them killed and reaped, nothing of theirs kept.
TEST_F(XlsReaderTest, AReaderGivenUpIsKilledAndTold)
{
    const std::string hang = Reader("hang.sh", "exec sleep 60");
    const struct {
        const char* what;
        SXlsReading reading;
        std::string message;
    } cases[] = {
        {"cancelled", {hang, 60, 0, [this] { return PidOf() > 0; }}, "读取文件(教师.xls)已取消"},
        {"out of time", {hang, 1, 0, {}},
         "文件(教师.xls)已损坏,不是可以读取的Excel 97-2003工作簿(.xls)(读取超过1秒)"},
        {"too much", {Reader("flood.sh", "exec cat /dev/zero"), 60, 1u << 20, {}},
         "文件(教师.xls)的内容太多,超出了能读入的范围(64MB)"},
        {"crash", {Reader("crash.sh", "kill -SEGV $$"), 60, 0, {}},
         "文件(教师.xls)已损坏,不是可以读取的Excel 97-2003工作簿(.xls)"},
        {"no pack", {Reader("hello.sh", "echo hello"), 60, 0, {}},
         "文件(教师.xls)已损坏,不是可以读取的Excel 97-2003工作簿(.xls)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove(PidFile());
        std::string error;
        EXPECT_FALSE(Read(test.reading, error));
        EXPECT_EQ(error, test.message);
        const pid_t pid = PidOf();
        EXPECT_GT(pid, 0) << "the reader ran";
        EXPECT_TRUE(Gone(pid)) << pid;
    }

    const std::string missing = (folder.Path() / "没有这个程序").string();
    std::string error;
    EXPECT_FALSE(Read({missing, 60, 0, {}}, error));
    EXPECT_EQ(error, "读取文件(教师.xls)失败: 不能启动读取程序(" + missing + "): 文件或文件夹不存在");
}

// The reader's standard input is the workbook, and it is given nothing of
// the caller's but its standard error: a descriptor the caller left open
// across programs does not leak into it.
TEST_F(XlsReaderTest, TheReaderGetsTheWorkbookAndNoOtherDescriptor)
{
    const fs::path copy = folder.Path() / "copy.xls";
    const fs::path fds = folder.Path() / "fds.txt";
    const std::string reader = Reader("look.sh", "cat > '" + copy.string()
                                                     + "'\nexec ls /proc/self/fd > '" + fds.string() + "'");
    const int open = ::open("/dev/null", O_RDONLY); // without O_CLOEXEC
    ASSERT_GE(open, 0);
    std::string error;
    EXPECT_FALSE(Read({reader, 60, 0, {}}, error));
    ::close(open);
    EXPECT_TRUE(ReadAll(copy) == ReadAll(kTeachers)) << ReadAll(copy).size() << " bytes";
    // ls's own: its input, output and error, and the folder it lists.
    EXPECT_EQ(ReadAll(fds), "0\n1\n2\n3\n");
}

// The real reader, cancelled before it is done, is told so.
TEST_F(XlsReaderTest, TheRealReaderCancelledIsTold)
{
    std::string error;
    EXPECT_FALSE(Read({"", 60, 0, [] { return true; }}, error));
    EXPECT_EQ(error, "读取文件(教师.xls)已取消");
}

} // namespace
