#include "RunTestSupport.h"

#include "engine/DataSet.h"
#include "engine/DeepCheck.h"

#include <atomic>

namespace {

using namespace run_test;

class DeepCheckTest : public RunTest {
protected:
    // What the check says, but its progress lines, which come by the
    // machine's speed.
    CDeepCheck::EVerdict Check(std::vector<std::string>& said)
    {
        CDataSet data(dialog, clock);
        return CDeepCheck(data, settings, settings.Context()).Run([&](const std::string& line) {
            if (line.find("中: 用时") == std::string::npos)
                said.push_back(line);
        });
    }
};

// A school without a timetable (政治's two lessons only in Monday's
// periods 4 and 5, which one teacher may not both hold in a class), one
// with, and a check stopped before it could tell.
TEST_F(DeepCheckTest, SaysWhetherATimetableExistsAndWhyNot)
{
    SSchool hopeless;
    hopeless.lessons["政治"] = {2};
    hopeless.teachers = {{"A", "甲", 1990, "男"}};
    hopeless.assignments = {{"A", "甲", 1, 1, "政治", 2}};
    hopeless.subjectLevel = 1;
    hopeless.allowed["政治"] = {{1, 4}, {1, 5}};

    std::atomic<int> stopped {0};
    std::vector<std::string> said;

    Write(hopeless);
    EXPECT_EQ(Check(said), CDeepCheck::EVerdict::NoTimetable);
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said[0], "完整搜索: 全校2节课, 已放入固定课程0节");
    EXPECT_EQ(said[1], "完整搜索已证明: 按现有的排课规则和任课安排排不出完整的课程表");
    EXPECT_TRUE(StartsWith(said[2], "最小的改动: 在科目节次约束中允许政治排在星期")) << said[2];

    said.clear();
    folder.CopyExample("small");
    EXPECT_EQ(Check(said), CDeepCheck::EVerdict::TimetableExists);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "完整搜索: 按现有的排课规则和任课安排排得出完整的课程表");

    // Last: the school brings its optional files along.
    said.clear();
    folder.CopyExample("school");
    settings.running = &stopped;
    EXPECT_EQ(Check(said), CDeepCheck::EVerdict::Undecided);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "完整搜索未能判定能否排出完整的课程表(已停止)");
    settings.running = &running;
}

} // namespace
