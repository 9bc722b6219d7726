#include "CliFixture.h"

#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "support/XlsxReader.h"

#include "constraints/DoubleLessons.h"
#include "foundation/DataFolder.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace cli_test;

TEST_F(CliTest, CheckPassesTheBundledSchools)
{
    for (const std::string school : {"school", "small"}) {
        // Reads the examples where they are, without a copy, so this checks the very files that
        // Use hands to the other tests.
        const SOutcome outcome = RunCli({"check", "--data",
                                         std::string(WUG_EXAMPLES_DIR) + "/" + school + "/database"},
                                        scratch.Path());
        EXPECT_EQ(outcome.status, 0) << school << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("检查结果: 可以排课"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err, "") << school;
    }
}

// check --deep: a school with a timetable says so; one that the checks let
// through but that has none is proved so, with the smallest change.
TEST_F(CliTest, CheckDeepSaysWhetherATimetableExistsAndTheSmallestChange)
{
    Use("small");
    SOutcome outcome = Run({"check", "--deep", "--time-limit", "60"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("\n完整搜索: 按现有的排课规则和任课安排排得出完整的课程表\n"), std::string::npos)
        << outcome.out;

    // 政治's two lessons only in Monday's periods 4 and 5, which one teacher
    // may not both hold in a class.
    school_files::SSchool hopeless;
    hopeless.lessons["政治"] = {2};
    hopeless.teachers = {{"A", "甲", 1990, "男"}};
    hopeless.assignments = {{"A", "甲", 1, 1, "政治", 2}};
    hopeless.subjectLevel = 1;
    hopeless.allowed["政治"] = {{1, 4}, {1, 5}};
    school_files::WriteSchool(data, hopeless);
    outcome = RunCli({"check", "--data", data.Path().string(), "--deep", "--verbose"}, scratch.Path());
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("检查结果: 可以排课\n"), std::string::npos) << outcome.out;
    // The proof, then the change (progress lines may come between, on a slow machine).
    const std::size_t proof = outcome.out.find("\n完整搜索已证明: 按现有的排课规则和任课安排排不出完整的课程表\n");
    ASSERT_NE(proof, std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\n最小的改动: 在科目节次约束中允许政治排在星期", proof), std::string::npos)
        << outcome.out;
}

// A run that proves there is no timetable says so even when quiet, with
// the smallest change, and fails; it is no run that ran out of time.
TEST_F(CliTest, AProofIsSaidWhenQuietAndFails)
{
    // 政治's two lessons only in Monday's periods 4 and 5, which one teacher
    // may not both hold in a class.
    school_files::SSchool hopeless;
    hopeless.lessons["政治"] = {2};
    hopeless.teachers = {{"A", "甲", 1990, "男"}};
    hopeless.assignments = {{"A", "甲", 1, 1, "政治", 2}};
    hopeless.subjectLevel = 1;
    hopeless.allowed["政治"] = {{1, 4}, {1, 5}};
    school_files::WriteSchool(data, hopeless);
    const SOutcome outcome = RunCli({"generate", "--data", data.Path().string(), "--seed", "1", "--no", "--quiet",
                                     "--time-limit", "60"},
                                    scratch.Path());
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("\n已证明排不出: 最小的改动: 在科目节次约束中允许政治排在星期"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.out.find("成功"), std::string::npos) << outcome.out; // quiet: no steps
}

TEST_F(CliTest, CheckExitStatusFollowsTheProblems)
{
    Use("small");
    // A class of 初一 with 40 lessons a week blocks a run.
    std::string lessons = data.ReadUtf8("database/KSWH.txt");
    // Each find passes one line end, so math is the start of the fourth line. The replacement runs
    // from there up to the next tab and puts 15 in the first field: "\t5\t4" would become
    // "\t15\t4".
    const std::size_t math = lessons.find('\n', lessons.find('\n', lessons.find('\n') + 1) + 1) + 1;
    lessons.replace(math, lessons.find('\t', math + 1) - math, "\t15");
    data.Write("database/KSWH.txt", lessons, false);
    SOutcome outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_NE(outcome.out.find("KSWH.txt"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("多于一周的35个节次"), std::string::npos) << outcome.out;

    // A generation of that school is refused at once.
    outcome = Run({"generate", "--seed", "1", "--no", "--quiet"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.out.find("拒绝排课"), std::string::npos) << outcome.out;
    // The refusal has to come before anything is saved, so no timetable may exist.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE.txt"));
}

TEST_F(CliTest, UnreadableFilesExitWithTwoAndNameTheFile)
{
    SOutcome outcome = Run({"check"}); // an empty folder
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("BJSWH.txt)不存在"), std::string::npos) << outcome.err;

    Use("small");
    // 0xFF cannot begin a GBK character. The bad bytes stand in the second line, which the message
    // has to name.
    data.WriteBytes("database/JSDAWH.txt", "<techerinfo>\r\n\t001\t\xFF\xFF\t1970\t\r\n</techerinfo>\r\n");
    outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("JSDAWH.txt)第2行不是有效的GBK编码"), std::string::npos) << outcome.err;
    outcome = Run({"generate", "--no"});
    EXPECT_EQ(outcome.status, 2);

    // An unknown command shares status 2 with unreadable files.
    outcome = Run({"frobnicate"});
    EXPECT_EQ(outcome.status, 2);
}

// --data at something that is not a folder says so once, in its own
// words, not as every data file missing.
TEST_F(CliTest, DataAtSomethingThatIsNotAFolderIsRefused)
{
    Use("small");
    const std::string file = (data.Path() / "database" / "BJSWH.txt").string();
    const std::string fifo = (scratch.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, kind] : std::vector<std::pair<std::string, std::string>> {
             {file, "文件"}, {"/dev/null", "设备"}, {fifo, "管道"}}) {
        for (const std::string command : {"check", "generate", "optimise"}) {
            const SOutcome outcome = RunCli({command, "--data", path, "--yes"}, scratch.Path());
            EXPECT_EQ(outcome.status, 2) << command << " " << path;
            EXPECT_NE(outcome.err.find("数据文件夹(" + path + ")不是文件夹(是" + kind + ")"), std::string::npos)
                << outcome.err;
            EXPECT_EQ(outcome.err.find("不存在"), std::string::npos) << outcome.err;
        }
    }
}

// Whatever the answer to the damaged-file question, check calls a file it
// could not read whole a problem, as a run does.
TEST_F(CliTest, CheckRefusesAFileItCouldNotReadWholeEvenOnIgnore)
{
    Use("school");
    const std::string subjects = data.ReadBytes("database/KMKCYS.txt");
    data.WriteBytes("database/KMKCYS.txt", subjects.substr(0, subjects.size() / 2));
    for (const std::string answer : {"abort", "ignore"}) {
        const SOutcome outcome = Run({"check", "--damaged", answer});
        EXPECT_EQ(outcome.status, 2) << answer << outcome.out;
        EXPECT_NE(outcome.out.find("检查结果: 有数据文件不能读入"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find("KMKCYS.txt)可能被破坏"), std::string::npos) << outcome.err;
    }
    const SOutcome outcome = Run({"generate", "--seed", "1", "--yes", "--quiet", "--damaged", "ignore"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE.txt"));
}

// A command reads each data file once: its check, the start of its run and
// the run itself all judge by what that one reading gave. A damaged file
// answered Ignore is told once, by every command alike.
TEST_F(CliTest, EveryCommandReadsTheDataFilesOnce)
{
    Use("school");
    const std::string subjects = data.ReadBytes("database/KMKCYS.txt");
    data.WriteBytes("database/KMKCYS.txt", subjects.substr(0, subjects.size() / 2));
    auto told = [](const std::string& err) {
        std::size_t count = 0;
        for (std::size_t at = err.find("KMKCYS.txt)可能被破坏"); at != std::string::npos;
             at = err.find("KMKCYS.txt)可能被破坏", at + 1))
            ++count;
        return count;
    };
    for (const std::vector<std::string>& command :
         {std::vector<std::string> {"check", "--damaged", "ignore"},
          std::vector<std::string> {"generate", "--seed", "1", "--no", "--quiet", "--damaged", "ignore"},
          std::vector<std::string> {"optimise", "--no", "--quiet", "--damaged", "ignore"}}) {
        const SOutcome outcome = Run(command);
        EXPECT_NE(outcome.status, 0) << command.front();
        EXPECT_EQ(told(outcome.err), 1u) << command.front() << ": " << outcome.err;
    }
}

// An optional file that is there but is no file, or not GBK, is a problem;
// only one that is absent is none.
TEST_F(CliTest, AnOptionalFileThatIsThereButUnreadableIsAProblem)
{
    Use("school");
    const std::filesystem::path folder = data.Path() / "database";
    std::filesystem::remove(folder / "GDKC.txt");
    ASSERT_EQ(::mkfifo((folder / "GDKC.txt").c_str(), 0600), 0);
    SOutcome outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 2) << outcome.out;
    EXPECT_NE(outcome.err.find("GDKC.txt)不是普通文件(是管道)"), std::string::npos) << outcome.err;

    std::filesystem::remove(folder / "GDKC.txt");
    std::filesystem::remove(folder / "JSSJYS.txt");
    std::filesystem::create_directory(folder / "JSSJYS.txt");
    outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 2) << outcome.out;
    EXPECT_NE(outcome.err.find("JSSJYS.txt)不是普通文件(是文件夹)"), std::string::npos) << outcome.err;

    std::filesystem::remove(folder / "JSSJYS.txt");
    std::filesystem::remove(folder / "LTYS.txt");
    ASSERT_EQ(::mkfifo((folder / "LTYS.txt").c_str(), 0600), 0);
    outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 2) << outcome.out;
    EXPECT_NE(outcome.err.find("LTYS.txt)不是普通文件(是管道)"), std::string::npos) << outcome.err;

    std::filesystem::remove(folder / "LTYS.txt");
    outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
}

// A double-lesson file cut short, or with a line that cannot be taken, is
// named among the files check cannot read, and no run starts on it.
TEST_F(CliTest, ADamagedDoubleLessonFileIsNamedAndNoRunStarts)
{
    Use("school");
    const std::string head = "<ltys>\n<Level>\n1\n</Level>\n<count>\n";
    struct SCase {
        std::string text;
        std::string said;
    };
    const SCase cases[] = {
        {head + "\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n", "LTYS.txt)可能被破坏"},
        {head + "\t物理\t0\t0\t0\t0\tx\t0\t1\t0\t\n</count>\n</ltys>\n",
         "LTYS.txt)第6行: 物理高二(理)的连堂次数(x)不是整数"},
        {head + "</count>\n<break>\n\t4\t\n</break>\n</ltys>\n", "LTYS.txt)第8行: 课间的节次不能是4"},
    };
    for (const SCase& c : cases)
        for (const std::string answer : {"abort", "ignore"}) {
            data.Write("database/LTYS.txt", c.text);
            SOutcome outcome = Run({"check", "--damaged", answer});
            EXPECT_EQ(outcome.status, 2) << c.said << outcome.out;
            EXPECT_NE(outcome.out.find("检查结果: 有数据文件不能读入"), std::string::npos) << outcome.out;
            EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
            outcome = Run({"generate", "--seed", "1", "--yes", "--quiet", "--damaged", answer});
            EXPECT_NE(outcome.status, 0) << c.said;
            EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE.txt")) << c.said;
        }
}

// A damaged COURSE.txt is never optimised nor saved over.
TEST_F(CliTest, OptimiseRefusesATimetableThatDoesNotReadExactly)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    const std::string saved = data.ReadBytes("database/COURSE.txt");
    const std::size_t secondDay = saved.find("\r\n", saved.find("\r\n", saved.find("\r\n") + 2) + 2) + 2;
    const std::string spoilt[] = {
        saved.substr(0, secondDay) + "\r\n" + saved.substr(secondDay), // a blank line
        saved.substr(0, secondDay) + std::string(1, '\0') + "\r\n" + saved.substr(secondDay),
        "\xEF\xBB\xBF" + saved,
    };
    for (const std::string& bytes : spoilt) {
        data.WriteBytes("database/COURSE.txt", bytes);
        const SOutcome outcome = Run({"optimise", "--yes", "--quiet"});
        EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
        EXPECT_NE(outcome.err.find("COURSE.txt)可能被破坏"), std::string::npos) << outcome.err;
        EXPECT_EQ(data.ReadBytes("database/COURSE.txt"), bytes);
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE_1.txt"));
    }
}

TEST_F(CliTest, GenerateSavesAndShowPrintsTheGrids)
{
    Use("small");
    SOutcome outcome = Run({"generate", "--seed", "20260901", "--yes"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("成功 —— 年级：1，班级：1"), std::string::npos);
    EXPECT_NE(outcome.out.find("排课结束"), std::string::npos);
    EXPECT_NE(outcome.out.find("排课完成"), std::string::npos);
    EXPECT_EQ(outcome.out.find("\x1b["), std::string::npos); // plain when piped
    const std::string saved = Slurp(data.Path() / "database" / "COURSE.txt");
    // Slurp gives an empty text for a missing file, and two missing files would compare as equal
    // below.
    ASSERT_FALSE(saved.empty());

    // The same seed gives the same timetable.
    SOutcome again = Run({"generate", "--seed", "20260901", "--yes", "--quiet"});
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(Slurp(data.Path() / "database" / "COURSE.txt"), saved);
    // The second save had a timetable to replace, and the replaced one is expected under the first
    // backup name.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "database" / "COURSE_1.txt"));

    outcome = Run({"show", "--class", "初一", "1"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // rfind from position 0 can match only at the very start, so this checks that the output
    // begins with the class title.
    EXPECT_EQ(outcome.out.rfind("初一(1)\n", 0), 0u) << outcome.out;
    for (const char* word : {"星期一", "星期五", "第一节", "第七节", "语文"})
        EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
    // The grade may be given by number as well as by name, with identical output.
    EXPECT_EQ(Run({"show", "--class", "1", "1"}).out, outcome.out);

    outcome = Run({"show", "--grade", "高二"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("高二(1)"), std::string::npos);
    EXPECT_NE(outcome.out.find("高二(2)"), std::string::npos);
    EXPECT_EQ(outcome.out.find("高一("), std::string::npos);

    // A teacher's grid names the classes the teacher has in each period.
    std::string id;
    {
        std::istringstream lines(data.ReadUtf8("database/JSRKWH.txt"));
        std::string line;
        // The first line is read and thrown away; the second is the first record. In "\t001\t..."
        // the next tab is at index 4, so substr(1, 3) gives 001.
        std::getline(lines, line);
        std::getline(lines, line);
        id = line.substr(1, line.find('\t', 1) - 1);
    }
    outcome = Run({"show", "--teacher", id});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("(" + id + ")"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("初一(1)"), std::string::npos) << outcome.out;

    // A well-formed request for a class that does not exist is told apart from a command line that
    // chooses nothing.
    EXPECT_EQ(Run({"show", "--class", "初一", "9"}).status, 1);
    EXPECT_EQ(Run({"show"}).status, 2);

    outcome = Run({"optimise", "--no"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("优化完成"), std::string::npos);
}

TEST_F(CliTest, NoAnswerWithoutATerminalKeepsTheOldTimetable)
{
    Use("small");
    data.WriteBytes("database/COURSE.txt", "<course>\r\n</course>\r\n");
    // Neither --yes nor --no is given, so the question is put and meets the end of the input. The
    // default in the prompt, no, then applies, and declining to save still counts as success.
    const SOutcome outcome = Run({"generate", "--seed", "20260901", "--quiet"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.err.find("是否存盘 [否]"), std::string::npos) << outcome.err;
    EXPECT_EQ(Slurp(data.Path() / "database" / "COURSE.txt"), "<course>\r\n</course>\r\n");
}

// A run stopped by Ctrl+C says how far it got in the save question, and No
// is its answer: without a terminal, and on a terminal when Enter is
// pressed (script, of util-linux, gives the run a terminal).
TEST_F(CliTest, InterruptedRunSaysSoInTheSaveQuestionAndOffersNo)
{
    Use("school");
    int assigned = 0;
    {
        std::istringstream lines(data.ReadUtf8("database/JSRKWH.txt"));
        std::string line;
        while (std::getline(lines, line))
            if (line.size() > 1 && line[0] == '\t')
                assigned += std::stoi(line.substr(line.rfind('\t', line.size() - 3) + 1));
    }
    const std::string run = "timeout --foreground --preserve-status -s INT 0.5 " + Quote(WUG_CLI_PATH)
        + " generate --data " + Quote(Dir()) + " --pause-ms 2 --quiet";
    const std::string out = (scratch.Path() / "out.txt").string();
    const std::string prefix = "排课未完成(已排";
    const std::string suffix = "/" + std::to_string(assigned) + "节), 是否存盘 [否]";
    const auto placedIn = [&](const std::string& text) {
        const std::size_t at = text.find(prefix);
        const std::size_t end = text.find(suffix, at);
        if (at == std::string::npos || end == std::string::npos)
            return -1;
        return std::stoi(text.substr(at + prefix.size(), end - at - prefix.size()));
    };

    // Stopped before it was decided: 3, apart from a refusal or a proof.
    int raw = std::system((run + " </dev/null >/dev/null 2>" + Quote(out)).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 3);
    const std::string err = Slurp(out);
    EXPECT_NE(err.find("wug: " + prefix), std::string::npos) << err;
    EXPECT_GT(placedIn(err), 0) << err;
    EXPECT_LT(placedIn(err), assigned) << err;
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE.txt"));

    for (const std::string answer : {"", "y"}) {
        raw = std::system(("printf '" + answer + "\\n' | script -qec " + Quote(run) + " /dev/null >"
                           + Quote(out) + " 2>&1")
                              .c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        const std::string shown = Slurp(out);
        EXPECT_EQ(WEXITSTATUS(raw), 3) << shown;
        EXPECT_NE(shown.find(suffix + " (y/n) "), std::string::npos) << shown;
        EXPECT_GT(placedIn(shown), 0) << shown;
        EXPECT_EQ(std::filesystem::exists(data.Path() / "database" / "COURSE.txt"), answer == "y")
            << shown;
    }
}

// A save that was asked for and failed (every backup name taken) is no
// success; a timetable read damaged is never optimised over.
TEST_F(CliTest, FailedSavesAndDamagedTimetablesExitWithAnError)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    for (int n = 1; n <= 100; ++n)
        data.WriteBytes("database/COURSE_" + std::to_string(n) + ".txt", "old");
    const std::string saved = Slurp(data.Path() / "database" / "COURSE.txt");
    for (const std::string command : {"generate", "optimise"}) {
        const SOutcome outcome = Run({command, "--seed", "1", "--yes", "--quiet"});
        EXPECT_EQ(outcome.status, 1) << command << outcome.out << outcome.err;
        EXPECT_NE(outcome.err.find("保存旧文件失败"), std::string::npos) << command << outcome.err;
        EXPECT_NE(outcome.out.find(", 存盘失败"), std::string::npos) << command << outcome.out;
        // Failing to back up the old timetable must leave it in place, byte for byte.
        EXPECT_EQ(Slurp(data.Path() / "database" / "COURSE.txt"), saved) << command;
    }

    // The backup names are freed so that the last check of the test has a meaning: COURSE_1.txt
    // could then come only from a new save.
    for (int n = 1; n <= 100; ++n)
        std::filesystem::remove(data.Path() / "database" / ("COURSE_" + std::to_string(n) + ".txt"));
    std::string damaged = saved;
    // The search starts in the middle of the file, so the damage falls among the records and not
    // at the opening tag.
    damaged[damaged.find('#', damaged.size() / 2)] = 'X'; // a field without its '#'
    data.WriteBytes("database/COURSE.txt", damaged);
    // --yes would have agreed to a save, so an unchanged file shows that the program itself
    // refused.
    const SOutcome outcome = Run({"optimise", "--yes"});
    EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("已损坏, 未优化"), std::string::npos) << outcome.out;
    EXPECT_EQ(Slurp(data.Path() / "database" / "COURSE.txt"), damaged);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE_1.txt"));
}

// What check calls a problem to fix refuses every run: a weekly count of
// 0, -1 or 1000000000, or a class that does not exist, in the first
// teaching assignment. Neither generate --yes nor optimise --yes touches
// the complete timetable on disk.
TEST_F(CliTest, CheckAndTheStartOfARunGiveOneVerdict)
{
    Use("school");
    ASSERT_EQ(Run({"generate", "--seed", "1", "--yes", "--quiet"}).status, 0);
    const std::filesystem::path course = data.Path() / "database" / "COURSE.txt";
    const std::string saved = Slurp(course);
    std::filesystem::remove(data.Path() / "database" / "COURSE_1.txt");
    const std::string assignments = data.ReadUtf8("database/JSRKWH.txt");
    const std::size_t first = assignments.find("\r\n") + 2; // the first assignment
    const std::size_t end = assignments.find("\r\n", first);
    const std::string line = assignments.substr(first, end - first); // \t001\t…\t1班\t政治\t2\t
    for (const std::string& changed : std::vector<std::string> {"\t0\t", "\t-1\t", "\t1000000000\t", "0班", "99班"}) {
        std::string text = line;
        if (changed.front() == '\t')
            text.replace(text.rfind('\t', text.size() - 2), 3, changed);
        else
            text.replace(text.find("1班"), std::string("1班").size(), changed);
        data.Write("database/JSRKWH.txt", assignments.substr(0, first) + text + assignments.substr(end), false);

        SOutcome outcome = Run({"check"});
        EXPECT_EQ(outcome.status, 1) << changed << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("检查结果: 有1个问题必须改正后才能排课"), std::string::npos)
            << changed << outcome.out;
        outcome = Run({"generate", "--seed", "1", "--yes"});
        EXPECT_EQ(outcome.status, 1) << changed << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("有1个问题必须改正后才能排课,系统终止"), std::string::npos)
            << changed << outcome.out;
        EXPECT_NE(outcome.out.find("拒绝排课"), std::string::npos) << changed << outcome.out;
        EXPECT_EQ(outcome.out.find("成功 —— "), std::string::npos) << changed;
        EXPECT_EQ(outcome.err.find("是否存盘"), std::string::npos) << changed << outcome.err;
        outcome = Run({"optimise", "--yes", "--quiet"});
        EXPECT_EQ(outcome.status, 1) << changed << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("未优化: 数据有必须改正的问题, 未存盘"), std::string::npos)
            << changed << outcome.out;
        EXPECT_EQ(Slurp(course), saved) << changed;
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE_1.txt")) << changed;
    }
}

// A double lesson table the school cannot keep (two 物理 doubles in 高一,
// whose classes have 3 lessons) is a problem of check, named by file and
// line, and refuses a generation run before any lesson is placed.
TEST_F(CliTest, ADoubleLessonTableTheSchoolCannotKeepRefusesTheRun)
{
    // 物理 doubles in 高一, 高二(理) and 高三(理); a 大课间 after 第二节.
    auto table = [](int senior1) {
        return "<ltys>\n<Level>\n1\n</Level>\n<count>\n\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n\t物理\t0\t0\t0\t"
            + std::to_string(senior1) + "\t1\t0\t1\t0\t\n</count>\n<break>\n\t2\t\n</break>\n</ltys>\n";
    };
    Use("school");
    data.Write("database/LTYS.txt", table(2));
    SOutcome outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("  问题: LTYS.txt 第7行: 高一的物理每周3节, 最多排1次连堂, 这里却是2次\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("检查结果: 有1个问题必须改正后才能排课"), std::string::npos) << outcome.out;
    outcome = Run({"generate", "--seed", "1", "--yes"});
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("LTYS.txt 第7行: 高一的物理每周3节, 最多排1次连堂, 这里却是2次"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("拒绝排课"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("成功 —— "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE.txt"));

    // One double a week in 高一 is what its lessons allow.
    data.Write("database/LTYS.txt", table(1));
    outcome = Run({"check"});
    EXPECT_EQ(outcome.out.find("LTYS.txt"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("检查结果: 可以排课"), std::string::npos) << outcome.out;
}

// A timetable that reads but no longer fits the data (政治 of 初一 cut
// from 2 lessons to 1 since) is still shown as it is; check lists what no
// longer fits and optimise refuses it rather than save it again.
TEST_F(CliTest, CheckListsWhatTheSavedTimetableNoLongerFitsAndOptimiseRefusesIt)
{
    Use("school");
    SOutcome outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 0) << outcome.out; // no timetable yet: nothing to say of it
    EXPECT_EQ(outcome.out.find("课程表:"), std::string::npos) << outcome.out;
    ASSERT_EQ(Run({"generate", "--seed", "1", "--yes", "--quiet"}).status, 0);
    outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("\n课程表: 共1638节课, 符合排课规则\n"), std::string::npos) << outcome.out;

    const std::filesystem::path course = data.Path() / "database" / "COURSE.txt";
    const std::string saved = Slurp(course);
    std::string lessons = data.ReadUtf8("database/KSWH.txt");
    const std::size_t politics = lessons.find("\r\n") + 2; // 政治, 初一 first
    ASSERT_EQ(lessons.substr(politics, 3), "\t2\t");
    lessons.replace(politics, 3, "\t1\t");
    data.Write("database/KSWH.txt", lessons, false);

    outcome = Run({"check"});
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("检查结果: 可以排课"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("  问题: COURSE.txt: 初一(1)班: 政治每周应有1节, 课程表里有2节\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("处不符合现在的学校数据或排课规则, 优化会拒绝它"), std::string::npos)
        << outcome.out;

    outcome = Run({"optimise", "--yes"});
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("课程表不符合现在的数据: 初一(1)班: 政治每周应有1节, 课程表里有2节"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("未优化: 课程表不符合现在的学校数据或排课规则, 未存盘"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(Slurp(course), saved);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE_2.txt"));

    outcome = Run({"show", "--class", "初一", "1"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("政治"), std::string::npos) << outcome.out;
}

// A pipe where COURSE.txt should be is never opened: the save fails at
// once, naming it, and leaves no numbered copy (the runs are killed after
// a minute if they wait on it).
TEST_F(CliTest, APipeAsTheTimetableIsRefusedNotWaitedOn)
{
    Use("small");
    const std::filesystem::path course = data.Path() / "database" / "COURSE.txt";
    ASSERT_EQ(::mkfifo(course.c_str(), 0644), 0);
    // The run is refused before it starts: what it made could not be saved.
    SOutcome outcome = Run({"generate", "--seed", "20260901", "--yes", "--quiet"}, 60);
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("文件(" + course.string() + ")不是普通文件(是管道), 排出的课程表无处存放, 未排课"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("拒绝排课: 深度 0"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err.find("是否存盘"), std::string::npos) << outcome.err;
    outcome = Run({"optimise", "--yes", "--quiet"}, 60);
    EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("未存盘"), std::string::npos) << outcome.out;
    outcome = Run({"check"}, 60);
    EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
    EXPECT_TRUE(std::filesystem::is_fifo(course));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE_1.txt"));
}

// --yes answers "是否存盘", but not for a run that did not finish and
// would replace a timetable with more lessons: that one is No unless the
// user answers it himself.
TEST_F(CliTest, YesDoesNotReplaceATimetableWithASmallerUnfinishedOne)
{
    Use("school");
    ASSERT_EQ(Run({"generate", "--seed", "1", "--yes", "--quiet"}).status, 0);
    const std::filesystem::path course = data.Path() / "database" / "COURSE.txt";
    const std::string saved = Slurp(course);
    std::filesystem::remove(data.Path() / "database" / "COURSE_1.txt");
    const std::string out = (scratch.Path() / "err.txt").string();
    const std::string run = "timeout --foreground --preserve-status -s INT 0.5 " + Quote(WUG_CLI_PATH)
        + " generate --data " + Quote(Dir()) + " --pause-ms 2 --quiet --yes";
    const int raw = std::system((run + " </dev/null >/dev/null 2>" + Quote(out)).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 3); // stopped
    const std::string err = Slurp(out);
    EXPECT_NE(err.find("节), 新课程表有"), std::string::npos) << err;
    EXPECT_NE(err.find("节课, 原来的有1638节, 是否存盘 [否] (--yes 不替未完成且课数更少的课程表回答是)"),
              std::string::npos)
        << err;
    EXPECT_EQ(Slurp(course), saved);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "COURSE_1.txt"));
}

TEST_F(CliTest, ShowAndOptimiseNeedATimetable)
{
    // The example brings no COURSE.txt, so nothing can be shown or optimised until a generation
    // has been saved.
    Use("small");
    SOutcome outcome = Run({"show", "--all"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("COURSE.txt"), std::string::npos);
    outcome = Run({"optimise", "--no"});
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(CliTest, ExportXlsxWritesOneSheetPerClassWithTheTimetable)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    const std::string file = (scratch.Path() / "高二.xlsx").string();
    SOutcome outcome = Run({"export", "--xlsx", file, "--grade", "高二"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Two classes and the overview of the grade make three sheets.
    EXPECT_NE(outcome.out.find("3 张工作表"), std::string::npos) << outcome.out;

    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(file)) << workbook.Error();
    ASSERT_EQ(workbook.SheetNames(), std::vector<std::string>({"高二总表", "高二(1)", "高二(2)"}));
    // CCourse takes no path, so the folder has to be set before it is built. It then reads the
    // same files as the program did, which gives the expected cells independently of the workbook.
    CDataFolder::Set(Dir());
    CScriptedDialog dialog;
    CFakeClock clock;
    const CCourse course(dialog, clock);
    ASSERT_TRUE(course.IsValid());
    for (int classNo = 1; classNo <= 2; ++classNo) {
        const CCourse_Element* element = nullptr;
        // 5 is the number of the grade exported above by name.
        ASSERT_TRUE(course.FindTimetable(5, classNo, element));
        const std::string sheet = "高二(" + std::to_string(classNo) + ")";
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                // A period without a subject is written as self-study, and the teacher's name
                // follows on a second line only when the id is known.
                std::string expected = cell.Subject.empty() ? "自习" : cell.Subject;
                std::string name;
                if (course.Teachers().GetName(cell.TeacherId, name))
                    expected += "\n" + name;
                // Periods 1 to 4 are in rows 4 to 7 and periods 5 to 7 in rows 9 to 11, with row 8
                // between them left out. Day 1 is column B, so day 3, period 5 is D9.
                const int row = period <= 4 ? 3 + period : 4 + period;
                const std::string ref = std::string(1, static_cast<char>('A' + day)) + std::to_string(row);
                EXPECT_EQ(workbook.Cell(sheet, ref), expected) << sheet << " " << ref;
                // The overview: the class's column, the day's seven rows.
                const std::string across = std::string(1, static_cast<char>('B' + classNo))
                    + std::to_string(3 + (day - 1) * 7 + period);
                // In the overview class 1 has column C, and the days follow each other downward:
                // day 2, period 3 is row 3 + 7 + 3 = 13, cell C13.
                EXPECT_EQ(workbook.Cell("高二总表", across), expected) << across;
            }
    }

    // Exports to the same path again, so a single sheet also shows that the earlier workbook was
    // replaced and not added to.
    outcome = Run({"export", "--xlsx", file, "--teacher", "001"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_TRUE(workbook.Open(file));
    EXPECT_EQ(workbook.SheetNames().size(), 1u);
}

TEST_F(CliTest, ExportXlsxRefusesWhatItCannotWrite)
{
    Use("small");
    const auto leftovers = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            if (entry.path().extension() != ".txt")
                names.push_back(entry.path().filename().string());
        return names;
    };
    const std::string file = (scratch.Path() / "out.xlsx").string();

    // No timetable, an empty one, a damaged one.
    SOutcome outcome = Run({"export", "--xlsx", file, "--all-classes"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("COURSE.txt"), std::string::npos) << outcome.err;
    data.WriteBytes("database/COURSE.txt", "<course>\r\n</course>\r\n");
    outcome = Run({"export", "--xlsx", file, "--all-classes"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("是空的"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(file), std::string::npos) << outcome.err;
    data.WriteBytes("database/COURSE.txt", "<course>\r\n<1#1>\r\n\t001#语文\r\n");
    outcome = Run({"export", "--xlsx", file, "--all-classes"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("COURSE.txt"), std::string::npos) << outcome.err;
    EXPECT_TRUE(leftovers().empty()) << testing::PrintToString(leftovers());

    // A folder that cannot take the file.
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    const std::string nowhere = (scratch.Path() / "没有这个文件夹" / "out.xlsx").string();
    outcome = Run({"export", "--xlsx", nowhere, "--class", "初一", "1"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("创建文件(" + nowhere + ")失败"), std::string::npos) << outcome.err;
    outcome = Run({"export", "--xlsx", file, "--class", "初一", "9"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("没有初一9班"), std::string::npos) << outcome.err;
    EXPECT_TRUE(leftovers().empty()) << testing::PrintToString(leftovers());

    // One choice and one file.
    EXPECT_EQ(Run({"export", "--xlsx", file}).status, 2);
    EXPECT_EQ(Run({"export", "--xlsx", file, "--pdf", file + ".pdf", "--all-classes"}).status, 2);
}

// A folder the user may not write to. Root may write anywhere, so under
// root the export runs without the capabilities that override file modes
// (setpriv is part of util-linux).
TEST_F(CliTest, ExportXlsxIntoAReadOnlyFolderLeavesItEmpty)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    namespace fs = std::filesystem;
    const fs::path folder = scratch.Path() / "只读";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string file = (folder / "课程表.xlsx").string();
    const std::string as = ::geteuid() == 0
        ? "/usr/bin/setpriv --bounding-set=-dac_override,-dac_read_search "
          "--inh-caps=-dac_override,-dac_read_search "
        : "";
    const std::string command = as + Quote(WUG_CLI_PATH) + " export --data " + Quote(Dir())
        + " --xlsx " + Quote(file) + " --all-classes </dev/null >/dev/null 2>"
        + Quote((scratch.Path() / "err.txt").string());
    const int raw = std::system(command.c_str());
    fs::permissions(folder, fs::perms::owner_all);
    const std::string err = Slurp(scratch.Path() / "err.txt");
    ASSERT_TRUE(WIFEXITED(raw)) << err;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << err;
    EXPECT_NE(err.find("创建文件(" + file + ")失败"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(folder));
}

// The commands `wug-cli --help` lists, by the lines that start an entry
// between "命令:" and "选项:".
std::vector<std::string> ListedCommands(const std::string& usage)
{
    std::vector<std::string> commands;
    std::istringstream lines(usage.substr(usage.find("命令:\n")));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
        if (line[2] != ' ')
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

TEST_F(CliTest, EveryCommandPrintsItsOwnUsage)
{
    const SOutcome all = RunCli({"--help"}, scratch.Path());
    ASSERT_EQ(all.status, 0);
    const std::vector<std::string> commands = ListedCommands(all.out);
    ASSERT_GE(commands.size(), 5u) << all.out;
    for (const std::string& command : commands) {
        // No data folder is read: the current folder has none.
        const SOutcome outcome = RunProgram(WUG_CLI_PATH, {command, "--help"}, scratch.Path(),
                                            data.Path());
        EXPECT_EQ(outcome.status, 0) << command << outcome.err;
        EXPECT_EQ(outcome.err, "") << command;
        EXPECT_EQ(outcome.out.rfind("用法: wug-cli " + command + " [选项]\n", 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find("\n  " + command + " "), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find("\n  --data DIR"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find("\n退出码: "), std::string::npos) << outcome.out;
        for (const std::string& other : commands) {
            if (other != command) {
                EXPECT_EQ(outcome.out.find("\n  " + other + " "), std::string::npos)
                    << command << " shows " << other;
            }
        }
    }

    // Each command's options and no others; -h as --help, optimize as
    // optimise.
    const struct {
        std::vector<std::string> args;
        const char* option;
        bool shown;
    } cases[] = {
        {{"generate", "--help"}, "\n  --seed N", true},
        {{"generate", "--help"}, "\n  --stall-rollbacks N", true},
        {{"optimise", "--help"}, "\n  --seed N", false},
        {{"optimize", "-h"}, "\n  --yes, --no", true},
        {{"generate", "--help"}, "\n                       排课未完成且新课程表比原来的课少时, --yes 不替你回答", true},
        {{"show", "--class", "初一", "1", "--help"}, "\n  --quiet", false},
        {{"export", "-h"}, "(--pdf FILE | --xlsx FILE)", true},
        {{"check", "--help"}, "\n  --damaged ANSWER", true},
    };
    for (const auto& entry : cases) {
        const SOutcome outcome = RunCli(entry.args, scratch.Path());
        EXPECT_EQ(outcome.status, 0) << entry.args[0];
        EXPECT_EQ(outcome.out.find(entry.option) != std::string::npos, entry.shown)
            << entry.args[0] << " " << entry.option << "\n" << outcome.out;
    }
}

// Usage errors exit with 2 and the usage on stderr, before any file is
// read.
TEST_F(CliTest, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "--help"},
        {"generate", "--frobnicate"},
        {"generate", "--seed", "x", "--help"},
        {"show", "--class", "初一"},
        {"check", "--damaged", "never"},
    };
    for (const auto& args : cases) {
        const SOutcome outcome = RunProgram(WUG_CLI_PATH, args, scratch.Path(), data.Path());
        const std::string shown = testing::PrintToString(args);
        EXPECT_EQ(outcome.status, 2) << shown;
        EXPECT_EQ(outcome.out, "") << shown;
        EXPECT_NE(outcome.err.find("\n用法: wug-cli <命令> [选项]\n"), std::string::npos)
            << shown << outcome.err;
    }
}

// wug-cli is one program: copied alone into a folder of its own and run
// from another, it writes the timetable as a workbook and as PDF, with no
// module beside it or in a folder of modules.
TEST_F(CliTest, ExportsNeedNothingBesideTheProgram)
{
    namespace fs = std::filesystem;
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);

    const fs::path bin = scratch.Path() / "usr" / "bin";
    const fs::path here = scratch.Path() / "here";
    for (const fs::path& folder : {bin, here})
        fs::create_directories(folder);
    fs::copy_file(WUG_CLI_PATH, bin / "wug-cli");
    const std::string program = (bin / "wug-cli").string();

    const std::string book = (scratch.Path() / "课程表.xlsx").string();
    SOutcome outcome = RunProgram(program, {"export", "--data", Dir(), "--xlsx", book, "--all-classes"},
                                  scratch.Path(), here);
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(book)) << workbook.Error();
    ASSERT_FALSE(workbook.SheetNames().empty());
    EXPECT_EQ(workbook.SheetNames().front(), "全校总表");

    const std::string school = (scratch.Path() / "学校数据.xlsx").string();
    outcome = RunProgram(program, {"export", "--data", Dir(), "--xlsx", school, "--school-data"},
                         scratch.Path(), here);
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_TRUE(fs::is_regular_file(school));

#ifdef WUG_CLI_PDF
    const std::string pdf = (scratch.Path() / "初一.pdf").string();
    outcome = RunProgram(program, {"export", "--data", Dir(), "--pdf", pdf, "--grade", "初一"},
                         scratch.Path(), here);
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(Slurp(pdf).rfind("%PDF-", 0), 0u);
#endif
    // Nothing but the program itself was there, and nothing came beside it.
    std::vector<fs::path> installed;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path() / "usr"))
        installed.push_back(entry.path());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<fs::path> {bin, bin / "wug-cli"}));
}

// A saved timetable with lessons missing says so before show's grids and
// on the first sheet of an exported workbook.
TEST_F(CliTest, IncompleteTimetableIsSaidBeforeTheGridsAndOnTheFirstSheet)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    // Three lessons taken out of the file: their cells made free ("#").
    std::string timetable = data.ReadUtf8("database/COURSE.txt");
    int taken = 0;
    for (std::size_t at = timetable.find("\t0"); taken < 3 && at != std::string::npos;
         at = timetable.find("\t0", at + 1)) {
        const std::size_t end = timetable.find('\t', at + 1);
        timetable.replace(at + 1, end - at - 1, "#");
        ++taken;
    }
    data.Write("database/COURSE.txt", timetable, false);

    SOutcome outcome = Run({"show", "--class", "初一", "1"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("课程表不完整: 还有3节课未排\n初一(1)\n", 0), 0u) << outcome.out;

    const std::string file = (scratch.Path() / "初一.xlsx").string();
    outcome = Run({"export", "--xlsx", file, "--grade", "初一"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(file)) << workbook.Error();
    ASSERT_EQ(workbook.SheetNames(), std::vector<std::string>({"初一总表", "初一(1)"}));
    EXPECT_EQ(workbook.Cell("初一总表", "A1"), "课程表不完整: 还有3节课未排");
    EXPECT_EQ(workbook.Cell("初一总表", "A2"), "课程表");
    EXPECT_EQ(workbook.Cell("初一(1)", "A1"), "课程表");
}

TEST_F(CliTest, VersionIsPrinted)
{
    // Calls RunCli directly, since Run would add a data folder; the version has to be printed
    // without one.
    const SOutcome outcome = RunCli({"--version"}, scratch.Path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "wug-cli " WUG_VERSION "\n");
}

} // namespace
