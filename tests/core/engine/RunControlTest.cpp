#include "foundation/LogLine.h"
#include "foundation/SeededClock.h"
#include "support/RecordingViewer.h"
#include "support/ScriptedDialog.h"

#include <gtest/gtest.h>

namespace {

int Rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

TEST(RunControlTest, ColoursArePackedRedGreenBlue)
{
    EXPECT_EQ(wug::colour::kError, Rgb(255, 0, 0));
    EXPECT_EQ(wug::colour::kRollback, Rgb(0, 255, 0));
    EXPECT_EQ(wug::colour::kPlaced, Rgb(0, 0, 255));
    EXPECT_EQ(wug::colour::kOptimise, Rgb(255, 128, 0));
    EXPECT_EQ(wug::colour::kRunEnd, Rgb(128, 64, 64));
}

TEST(RunControlTest, LogLineHandsTheViewerOneFormattedLine)
{
    CRecordingViewer viewer;
    CScriptedDialog dialog;
    const std::string text = "成功 —— 年级：1，班级：2，星期：3，节数：4，教师：王芳，科目：数学";
    wug::LogLine(&viewer, dialog, text, 16711680);
    wug::LogLine(&viewer, dialog, "排课结束", 4210816);
    EXPECT_EQ(viewer.lines, (std::vector<std::string> {"<font color=16711680>" + text + "</font>\r\n",
                                                       "<font color=4210816>排课结束</font>\r\n"}));
    EXPECT_EQ(viewer.stages, (std::vector<int> {1, 1}));
    EXPECT_TRUE(dialog.Silent());
}

TEST(RunControlTest, WithoutAViewerTheLineIsDroppedAndReported)
{
    CScriptedDialog dialog;
    wug::LogLine(nullptr, dialog, "排课结束", 4210816);
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {"程序出错"});
}

TEST(RunControlTest, LogLinesTakeApartAgain)
{
    struct Case { std::string text; int colour; };
    const Case cases[] = {
        {"年级:1,班级:1(星期:1,节数:1,课程:体育)<->(星期:1,节数:2,课程:数学)", 16711680},
        {"", 255},
        {"a </font> inside", 65280},
    };
    for (const auto& c : cases) {
        int colour = -1;
        std::string text;
        ASSERT_TRUE(wug::ParseLogLine(wug::FormatLogLine(c.text, c.colour), colour, text)) << c.text;
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(text, c.text);
    }
    int colour = -1;
    std::string text = "keep";
    for (const char* bad : {"plain text", "<font colour=1>x</font>", "<font color=1 x"})
        EXPECT_FALSE(wug::ParseLogLine(bad, colour, text)) << bad;
}

TEST(RunControlTest, SeededClockIsRepeatable)
{
    CSeededClock a(5000, 2031);
    CSeededClock b(5000, 2031);
    EXPECT_EQ(a.CurrentYear(), 2031);
    EXPECT_EQ(a.Milliseconds(), 0);
    for (int i = 0; i < 2500; ++i) {
        const auto seconds = a.CalendarSeconds();
        ASSERT_EQ(seconds, b.CalendarSeconds());
        ASSERT_EQ(seconds, 5000 + i / 1000) << i; // one second per thousand readings
    }
    EXPECT_EQ(a.Milliseconds(), 250); // one millisecond per ten readings
    a.Pause(0);
}

} // namespace
