// wug-cli and the other programs on one school: a school another program
// writes is refused, an interrupted write is finished before a command
// reads, and a file size limit is a write error, not a silent death.
#include "CliFixture.h"

#include "foundation/FileSetWriter.h"
#include "foundation/GbkCodec.h"
#include "foundation/SchoolLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// wug-cli run under a file size limit, its output (stdout and stderr
// together) through a pipe, which the limit does not touch.
SOutcome RunLimited(const std::vector<std::string>& args, rlim_t bytes, bool& killed)
{
    int out[2];
    SOutcome outcome;
    if (::pipe(out) != 0)
        return outcome;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const int none = ::open("/dev/null", O_RDONLY);
        if (none < 0 || ::dup2(none, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(out[1], 2) < 0)
            ::_exit(120);
        std::signal(SIGXFSZ, SIG_DFL); // as a shell leaves it
        const rlimit limit {bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(121);
        std::vector<char*> argv {const_cast<char*>(WUG_CLI_PATH)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(WUG_CLI_PATH, argv.data());
        ::_exit(122);
    }
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        outcome.out.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    killed = WIFSIGNALED(status);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class SchoolLockCliTest : public CliTest {
protected:
    std::string Bytes(const std::string& name) const { return Slurp(data.Path() / "database" / name); }
};

// While another program holds the school (here: this test, as a desktop
// adjusting the timetable would), generate, optimise and import write
// nothing and say what holds it; check, which only reads, still runs.
TEST_F(SchoolLockCliTest, ASchoolAnotherProgramWritesIsRefused)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    const std::string timetable = Bytes("COURSE.txt");
    const std::string teachers = Bytes("JSDAWH.txt");
    std::string csv;
    ASSERT_TRUE(CGbkCodec::FromUtf8("编号,姓名,性别\r\n001,向帆,男\r\n", csv));
    scratch.WriteBytes("教师.csv", csv);

    const CSchoolLock lock(Dir(), CSchoolLock::kAdjust);
    ASSERT_TRUE(lock.IsHeld()) << lock.Refusal();
    const std::vector<std::vector<std::string>> writers {
        {"generate", "--seed", "1", "--yes", "--quiet"},
        {"optimise", "--yes", "--quiet"},
        {"import", "--xlsx", (scratch.Path() / "教师.csv").string(), "--yes"},
    };
    for (const auto& args : writers) {
        SCOPED_TRACE(args[0]);
        const SOutcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        EXPECT_NE(outcome.err.find("这所学校的数据正在被另一个程序使用 ("), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find("进程" + std::to_string(::getpid()) + ", 调整课程表"),
                  std::string::npos)
            << outcome.err;
        EXPECT_EQ(Bytes("COURSE.txt"), timetable);
        EXPECT_EQ(Bytes("JSDAWH.txt"), teachers);
        EXPECT_FALSE(fs::exists(data.Path() / "database" / "COURSE_1.txt"));
    }
    EXPECT_EQ(Run({"check"}).status, 0);
}

// A write killed after its journal was whole: the next command, even one
// that only reads, first carries it out, and no temporary file is left.
TEST_F(SchoolLockCliTest, TheNextCommandFinishesAnInterruptedWrite)
{
    Use("small");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CFileSetWriter::SetStepHook([](CFileSetWriter::EStep step, std::size_t) {
            if (step == CFileSetWriter::EStep::Journaled)
                ::raise(SIGKILL);
        });
        CFileSetWriter files(Dir());
        files.AddBytes("QTYS.txt", Bytes("QTYS.txt") + "\r\n");
        files.AddBytes("XBYS.txt", Bytes("XBYS.txt") + "\r\n");
        std::string error;
        files.Commit(error);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string before = Bytes("QTYS.txt");
    ASSERT_TRUE(CFileSetWriter::NeedsRecovery(Dir()));

    const SOutcome outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(Bytes("QTYS.txt"), before + "\r\n");
    EXPECT_FALSE(CFileSetWriter::NeedsRecovery(Dir()));
    for (const auto& entry : fs::directory_iterator(data.Path() / "database")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.size() > 4 && name.find('.') == name.size() - 4) << "left behind: " << name;
    }
}

// Over the file size limit the save fails with its reason; the program
// is not killed by SIGXFSZ.
TEST_F(SchoolLockCliTest, AFileSizeLimitIsAFailedSaveWithItsReason)
{
    Use("small");
    bool killed = false;
    const SOutcome outcome =
        RunLimited({"generate", "--data", Dir(), "--seed", "20260901", "--yes", "--quiet"}, 512, killed);
    EXPECT_FALSE(killed) << outcome.out;
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_NE(outcome.out.find("文件太大"), std::string::npos) << outcome.out;
    EXPECT_FALSE(fs::exists(data.Path() / "database" / "COURSE.txt"));
}

} // namespace
