#include "RunTestSupport.h"

#include "engine/OptimiseRun.h"

#include <filesystem>

namespace {

using namespace run_test;

class OptimiseRunTest : public RunTest {
protected:
    OptimiseRunTest()
    {
        school.classes = {1, 0, 0, 0, 0, 0};
        school.lessons["数学"] = {4};
        school.lessons["体育"] = {2};
        school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
        WriteSchool(folder, school);
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.Path() / name); }

    SSchool school;
    const std::string freeDay = "\t#\t#\t#\t#\t#\t#\t#\t\n";
    const std::string saved = "<course>\n<1#1>\n\tB#体育\tA#数学\t#\t#\t#\t#\t#\t\n" + freeDay + freeDay
        + freeDay + freeDay + "</1#1>\n</course>\n";
    const std::string exchange =
        "<font color=16711680>年级:1,班级:1(星期:1,节数:1,课程:体育)<->(星期:1,节数:2,课程:数学)</font>\r\n";
};

TEST_F(OptimiseRunTest, TheSavedTimetableIsImprovedAndSavedWithABackup)
{
    folder.Write("COURSE.txt", saved);
    const std::string before = folder.ReadBytes("COURSE.txt");
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings);
    EXPECT_TRUE(result.timetableRead);
    EXPECT_EQ(result.exchanges, 1);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(viewer.lines, std::vector<std::string> {exchange}); // no start or end lines
    EXPECT_EQ(viewer.events, (std::vector<std::string> {"mode 100", "progress 0", "line", "ended",
                                                        "ask 是否存盘", "progress 2", "mode 1"}));
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), before);
    const std::string after = folder.ReadUtf8("COURSE.txt");
    EXPECT_EQ(after.substr(0, after.find("\r\n", after.find("<1#1>") + 7)),
              "<course>\r\n<1#1>\r\n\tA#数学\tB#体育\t#\t#\t#\t#\t#\t");
    EXPECT_TRUE(dialog.Reports().empty());
}

TEST_F(OptimiseRunTest, AnswerNoLeavesTheFilesAlone)
{
    folder.Write("COURSE.txt", saved);
    folder.WriteBytes("COURSE_1.txt", "older");
    const std::string before = folder.ReadBytes("COURSE.txt");
    dialog.QueueYesNo(false);
    const SRunResult result = OptimiseRun(settings);
    EXPECT_EQ(result.exchanges, 1);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), "older");
    EXPECT_FALSE(Exists("COURSE_2.txt"));
}

TEST_F(OptimiseRunTest, WithoutATimetableAnEmptyOneIsSaved)
{
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings);
    EXPECT_FALSE(result.timetableRead);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"创建文件(" + folder.PathOf("COURSE.txt") + ")失败"});
    EXPECT_EQ(result.exchanges, 0);
    EXPECT_TRUE(viewer.lines.empty());
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(folder.ReadUtf8("COURSE.txt"), "<course>\r\n</course>\r\n");
    EXPECT_FALSE(Exists("COURSE_1.txt"));
}

TEST_F(OptimiseRunTest, AFailedSaveIsReported)
{
    folder.Write("COURSE.txt", saved);
    for (int n = 1; n <= 100; ++n)
        folder.WriteBytes("COURSE_" + std::to_string(n) + ".txt", "old");
    const std::string before = folder.ReadBytes("COURSE.txt");
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.saveFailed);
    EXPECT_EQ(dialog.Reports(),
              (std::vector<std::string> {
                  "保存旧文件失败: 已有100个备份文件(COURSE_1.txt至COURSE_100.txt), 请先移走一些", "存盘失败"}));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
}

// A timetable read only in part (a damaged field, bytes that are not GBK)
// is never optimised and saved over the whole: the run says so and ends
// without the save question, and no file is touched.
TEST_F(OptimiseRunTest, ADamagedTimetableIsLeftAsItIs)
{
    const std::string damaged[] = {
        "<course>\n<1#1>\n\tB#体育\tA数学\t#\t#\t#\t#\t#\t\n" + freeDay + "</1#1>\n</course>\n",
        "<course>\n<1#1>\n\tB#体育\tA#数学\t#\t#\t#\t#\t#\t\n" + freeDay, // no closing line
    };
    for (const std::string& text : damaged) {
        folder.Write("COURSE.txt", text);
        const std::string before = folder.ReadBytes("COURSE.txt");
        dialog.Clear();
        viewer.lines.clear();
        viewer.events.clear();
        const SRunResult result = OptimiseRun(settings);
        EXPECT_TRUE(result.refused);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.exchanges, 0);
        EXPECT_TRUE(dialog.YesNoQuestions().empty());
        EXPECT_EQ(viewer.Texts(), std::vector<std::string> {"课程表文件(" + folder.PathOf("COURSE.txt")
                                                             + ")已损坏, 未优化, 文件保持不变"});
        EXPECT_EQ(viewer.events, (std::vector<std::string> {"mode 100", "progress 0", "line", "ended",
                                                            "progress 2", "mode 1"}));
        EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
        EXPECT_FALSE(Exists("COURSE_1.txt"));
    }
}

TEST_F(OptimiseRunTest, AStoppedRunChangesNothingButStillAsks)
{
    folder.Write("COURSE.txt", saved);
    const std::string before = folder.ReadBytes("COURSE.txt");
    g_bRunning = 0;
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.exchanges, 0);
    EXPECT_TRUE(viewer.lines.empty());
    EXPECT_EQ(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    EXPECT_EQ(dialog.DefaultNoQuestions(), std::vector<std::string> {"是否存盘"}); // No first
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), before);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before); // the same timetable written again
}

TEST_F(OptimiseRunTest, TheRunReadsTheFlagOfItsSettings)
{
    folder.Write("COURSE.txt", saved);
    // Its own flag set: the global one cleared does not stop it.
    std::atomic<int> own {1};
    settings.running = &own;
    g_bRunning = 0;
    dialog.QueueYesNo(false);
    SRunResult result = OptimiseRun(settings);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(dialog.DefaultNoQuestions().empty()); // a finished run offers Yes first
    EXPECT_EQ(result.exchanges, 1);
    // Its own flag cleared: the global one set does not keep it going.
    own = 0;
    g_bRunning = 1;
    dialog.QueueYesNo(false);
    result = OptimiseRun(settings);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.exchanges, 0);
}

} // namespace
