#pragma once

#include "support/TestRun.h"
#include "support/RecordingViewer.h"
#include "support/ScanClock.h"
#include "support/SchoolFiles.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace run_test {

using namespace school_files;

inline std::string Step(const char* what, int grade, int classNo, int day, int period,
                        const std::string& teacher, const std::string& subject)
{
    return std::string(what) + " —— 年级：" + std::to_string(grade) + "，班级：" + std::to_string(classNo)
        + "，星期：" + std::to_string(day) + "，节数：" + std::to_string(period) + "，教师：" + teacher
        + "，科目：" + subject;
}
inline std::string Placed(int g, int c, int d, int p, const std::string& t, const std::string& s)
{
    return Step("成功", g, c, d, p, t, s);
}
inline std::string RolledBack(int g, int c, int d, int p, const std::string& t, const std::string& s)
{
    return Step("回滚", g, c, d, p, t, s);
}

inline bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// A run with a recording viewer, a dialog that answers the save question
// from a queue, a clock that makes the slot choice scan in order, no pauses,
// and a stop flag of its own, set.
class RunTest : public ::testing::Test {
protected:
    RunTest()
        : dialog(viewer)
    {
        settings.viewer = &viewer;
        settings.dialog = &dialog;
        settings.clock = &clock;
        settings.running = &running;
        settings.pauseMs = 0;
    }

    void Write(const SSchool& school, const std::string& timetable = kEmptyTimetable)
    {
        WriteSchool(folder, school);
        folder.Write("COURSE.txt", timetable);
    }

    // The progress lines that place or take back a lesson.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const auto& text : viewer.Texts())
            if (StartsWith(text, "成功") || StartsWith(text, "回滚"))
                steps.push_back(text);
        return steps;
    }
    int CountLines(const std::string& start) const
    {
        const auto texts = viewer.Texts();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const std::string& t) { return StartsWith(t, start); }));
    }
    std::string LastText() const
    {
        const auto texts = viewer.Texts();
        return texts.empty() ? std::string() : texts.back();
    }

    static std::vector<std::string> EndOfCompleteRun()
    {
        return {"正在进行优化......", "优化结束", "排课结束"};
    }

    CTempDataFolder folder;
    CRecordingViewer viewer;
    CSequencedDialog dialog;
    CScanClock clock;
    std::atomic<int> running {1};
    STestRun settings;
};

} // namespace run_test
