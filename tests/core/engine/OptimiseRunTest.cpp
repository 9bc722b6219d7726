#include "RunTestSupport.h"

#include "engine/OptimiseRun.h"

#include <filesystem>
#include <functional>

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
        school.assignments = {{"A", "甲", 1, 1, "数学", 4}, {"B", "乙", 1, 1, "体育", 2}};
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
    const SRunResult result = OptimiseRun(settings, settings.Context());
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
    const SRunResult result = OptimiseRun(settings, settings.Context());
    EXPECT_EQ(result.exchanges, 1);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), "older");
    EXPECT_FALSE(Exists("COURSE_2.txt"));
}

// Without a timetable there is nothing to optimise and nothing to save:
// no empty timetable is written in its place.
TEST_F(OptimiseRunTest, WithoutATimetableNothingIsSaved)
{
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings, settings.Context());
    EXPECT_FALSE(result.timetableRead);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"创建文件(" + folder.PathOf("COURSE.txt") + ")失败"});
    EXPECT_EQ(result.exchanges, 0);
    EXPECT_EQ(viewer.Texts(), std::vector<std::string> {"新课程表中没有一节课, 未存盘"});
    EXPECT_TRUE(dialog.YesNoQuestions().empty());
    EXPECT_TRUE(result.nothingToSave);
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(Exists("COURSE.txt"));
    EXPECT_FALSE(Exists("COURSE_1.txt"));
}

TEST_F(OptimiseRunTest, AFailedSaveIsReported)
{
    folder.Write("COURSE.txt", saved);
    for (int n = 1; n <= 100; ++n)
        folder.WriteBytes("COURSE_" + std::to_string(n) + ".txt", "old");
    const std::string before = folder.ReadBytes("COURSE.txt");
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings, settings.Context());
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
        const SRunResult result = OptimiseRun(settings, settings.Context());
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

// A timetable that reads but no longer fits the data as it is now is not
// optimised and saved again as if it were sound: the run names what no
// longer fits, asks nothing and leaves the files alone. So is one whose
// data check calls a problem to fix, as a generation is.
TEST_F(OptimiseRunTest, ATimetableThatNoLongerFitsIsRefusedWithWhatItBreaks)
{
    const struct {
        const char* what;
        std::function<void(SSchool&)> change;
        std::string timetable; // empty: the fixture's
        std::string named;     // among the lines logged
        ERunRefusal refusal;
    } cases[] = {
        {"a lesson count lowered",
         [](SSchool& s) { s.lessons["体育"] = {0}; }, "",
         "课程表不符合现在的数据: 初一(1)班: 体育每周应有0节, 课程表里有1节", ERunRefusal::UnfitTimetable},
        {"an assignment given to another teacher",
         [](SSchool& s) {
             s.teachers.push_back({"C", "丙", 1990, "男"});
             s.assignments[0] = {"C", "丙", 1, 1, "数学", 4};
         },
         "", "课程表不符合现在的数据: 初一(1)班: 教师(编号A)的数学排了1节, 任课只有0节",
         ERunRefusal::UnfitTimetable},
        {"a subject the school does not have",
         [](SSchool&) {}, "<course>\n<1#1>\n\tB#体育\tA#书法\t#\t#\t#\t#\t#\t\n" + freeDay + freeDay + freeDay + freeDay + "</1#1>\n</course>\n",
         "课程表不符合现在的数据: 初一(1)班: 课程表里有1节不该有的书法", ERunRefusal::UnfitTimetable},
        {"a teacher's periods closed since",
         [](SSchool& s) {
             s.sexLevel = 1;
             s.femaleForbidden = {{1, 1}};
         },
         "", "课程表不符合现在的数据: 初一(1)班 星期一第一节 体育(教师编号B): 不符合排课规则",
         ERunRefusal::UnfitTimetable},
        {"a teacher removed",
         [](SSchool& s) { s.teachers.pop_back(); }, "",
         "JSRKWH.txt 第3行: 教师编号(B)在教师档案(JSDAWH.txt)中没有记录: 改成档案中的编号, 或先在教师档案中加上这位教师",
         ERunRefusal::Blocking},
        {"an assignment of no lessons",
         [](SSchool& s) { s.assignments[1].weekly = 0; }, "",
         "有1个问题必须改正后才能排课, 未优化, 课程表文件保持不变", ERunRefusal::Blocking},
    };
    for (const auto& c : cases) {
        SSchool s = school;
        c.change(s);
        WriteSchool(folder, s);
        folder.Write("COURSE.txt", c.timetable.empty() ? saved : c.timetable);
        const std::string before = folder.ReadBytes("COURSE.txt");
        dialog.Clear();
        viewer = CRecordingViewer();
        dialog.QueueYesNo(true);
        const SRunResult result = OptimiseRun(settings, settings.Context());
        EXPECT_TRUE(result.refused) << c.what;
        EXPECT_EQ(result.refusal, c.refusal) << c.what;
        EXPECT_EQ(result.exchanges, 0) << c.what;
        EXPECT_FALSE(result.saved) << c.what;
        EXPECT_TRUE(dialog.YesNoQuestions().empty()) << c.what;
        const auto texts = viewer.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.named), texts.end())
            << c.what << ": " << testing::PrintToString(texts);
        if (c.refusal == ERunRefusal::UnfitTimetable) {
            const std::string faults = std::to_string(texts.size() - 1);
            EXPECT_EQ(texts.back(), "课程表文件(" + folder.PathOf("COURSE.txt") + ")有" + faults
                                        + "处不符合现在的学校数据或排课规则, 未优化, 文件保持不变; 请重新生成课程表")
                << c.what;
        }
        EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before) << c.what;
        EXPECT_FALSE(Exists("COURSE_1.txt")) << c.what;
    }
}

TEST_F(OptimiseRunTest, AStoppedRunChangesNothingButStillAsks)
{
    folder.Write("COURSE.txt", saved);
    const std::string before = folder.ReadBytes("COURSE.txt");
    running = 0;
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings, settings.Context());
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.exchanges, 0);
    EXPECT_TRUE(viewer.lines.empty());
    EXPECT_EQ(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    EXPECT_EQ(dialog.DefaultNoQuestions(), std::vector<std::string> {"是否存盘"}); // No first
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), before);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before); // the same timetable written again
}

TEST_F(OptimiseRunTest, TheRunReadsTheFlagOfItsContext)
{
    folder.Write("COURSE.txt", saved);
    // Its own flag set: another one cleared does not stop it.
    std::atomic<int> own {1};
    settings.running = &own;
    running = 0;
    dialog.QueueYesNo(false);
    SRunResult result = OptimiseRun(settings, settings.Context());
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(dialog.DefaultNoQuestions().empty()); // a finished run offers Yes first
    EXPECT_EQ(result.exchanges, 1);
    // Its own flag cleared: another one set does not keep it going.
    own = 0;
    running = 1;
    dialog.QueueYesNo(false);
    result = OptimiseRun(settings, settings.Context());
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.exchanges, 0);
}

} // namespace
