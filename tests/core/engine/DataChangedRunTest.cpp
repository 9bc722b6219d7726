// A run whose data files another program or an editor changed while it ran
// does not save: its timetable fits what it read, not what the folder
// holds now.
#include "RunTestSupport.h"

#include "engine/GenerateRun.h"
#include "engine/OptimiseRun.h"

#include <algorithm>

namespace {

using namespace run_test;

class DataChangedRunTest : public RunTest {
protected:
    DataChangedRunTest()
    {
        school.lessons["数学"] = {2};
        school.teachers = {{"A", "甲", 1990, "男"}};
        school.assignments = {{"A", "甲", 1, 1, "数学", 2}};
    }

    // When the run first logs a line that starts with `start`, `name` gets
    // new bytes, as if another program stored it just then.
    void ChangeWhenLogged(const std::string& start, const std::string& name)
    {
        viewer.onLine = [this, start, name, done = false](const std::string& line) mutable {
            if (!done && line.find(">" + start) != std::string::npos) {
                folder.WriteBytes(name, folder.ReadBytes(name) + "\r\n");
                done = true;
            }
        };
    }
    bool Told(const std::string& text) const
    {
        const auto& reports = dialog.Reports();
        return std::find(reports.begin(), reports.end(), text) != reports.end();
    }

    SSchool school;
};

TEST_F(DataChangedRunTest, AGenerationDoesNotSaveWhenItsDataChangedMeanwhile)
{
    Write(school);
    const std::string before = folder.ReadBytes("COURSE.txt");
    ChangeWhenLogged("排课结束", "JSDAWH.txt");
    dialog.QueueYesNo(true);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.saveFailed);
    EXPECT_TRUE(Told("数据文件(JSDAWH.txt)在排课期间被改动, 未存盘"));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "COURSE_1.txt"));
}

// The double lessons are among the run's data: a LTYS.txt stored while the
// run went on keeps it from saving.
TEST_F(DataChangedRunTest, AGenerationDoesNotSaveWhenTheDoubleLessonsChangedMeanwhile)
{
    Write(school);
    const std::string before = folder.ReadBytes("COURSE.txt");
    ChangeWhenLogged("排课结束", "LTYS.txt");
    dialog.QueueYesNo(true);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(Told("数据文件(LTYS.txt)在排课期间被改动, 未存盘"));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
}

// So are the exclusive teachers: a JSHC.txt stored meanwhile keeps the run
// from saving.
TEST_F(DataChangedRunTest, AGenerationDoesNotSaveWhenTheExclusiveTeachersChangedMeanwhile)
{
    Write(school);
    const std::string before = folder.ReadBytes("COURSE.txt");
    ChangeWhenLogged("排课结束", "JSHC.txt");
    dialog.QueueYesNo(true);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(Told("数据文件(JSHC.txt)在排课期间被改动, 未存盘"));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
}

TEST_F(DataChangedRunTest, AnOptimisationDoesNotSaveWhenItsTimetableChangedMeanwhile)
{
    const std::string freeDay = "\t#\t#\t#\t#\t#\t#\t#\t\n";
    Write(school, "<course>\n<1#1>\n\t#\tA#数学\tA#数学\t#\t#\t#\t#\t\n" + freeDay + freeDay + freeDay
                      + freeDay + "</1#1>\n</course>\n");
    // The first exchange is logged while another program saves a timetable.
    ChangeWhenLogged("年级:1", "COURSE.txt");
    const std::string changed = folder.ReadBytes("COURSE.txt") + "\r\n";
    dialog.QueueYesNo(true);
    const SRunResult result = OptimiseRun(settings, settings.Context());
    EXPECT_GT(result.exchanges, 0);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(Told("数据文件(COURSE.txt)在排课期间被改动, 未存盘"));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), changed); // what the other program saved
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "COURSE_1.txt"));
}

// Unchanged data is saved as before.
TEST_F(DataChangedRunTest, UnchangedDataIsSaved)
{
    Write(school);
    dialog.QueueYesNo(true);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.saved);
    EXPECT_TRUE(dialog.Reports().empty());
}

} // namespace
