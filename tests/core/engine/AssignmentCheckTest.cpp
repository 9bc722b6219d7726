// The assignments held against the lesson counts and the teacher records:
// every finding names the line to mend and what to change, once.
#include "engine/DataSet.h"
#include "engine/AssignmentCheck.h"
#include "engine/SchoolCheck.h"

#include "constraints/Course_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "support/SchoolFiles.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace school_files;
using ESeverity = SSchoolProblem::ESeverity;

// The line of a subject in KSWH.txt: after the opening tag, in list order.
int LessonLine(const std::string& subject)
{
    const auto subjects = wug::SplitList(wug::SubjectList);
    return static_cast<int>(std::find(subjects.begin(), subjects.end(), subject) - subjects.begin())
        + 2;
}

TEST(AssignmentCheck, EachMismatchNamesItsLineAndTheChange)
{
    CTempDataFolder folder;
    SSchool school;
    school.classes = {1, 0, 0, 0, 1, 0};
    school.liberal5 = "1"; // 高二1班 is a liberal-arts class
    school.lessons["语文"] = {6, 6, 6, 6, 6, 6, 6, 6};
    school.lessons["数学"] = {5, 0, 0, 0, 0, 0, 0, 0};
    school.lessons["英语"] = {4, 0, 0, 0, 0, 0, 0, 0};
    school.lessons["物理"] = {0, 0, 0, 0, 3, 0, 3, 0}; // science stream only
    school.teachers = {{"T1", "王芳", 1990, "女"}, {"T2", "李雷", 1990, "男"}};
    school.assignments = {
        {"T1", "王芳", 1, 1, "语文", 4}, // line 2: two short
        {"T2", "李雷", 5, 1, "语文", 7}, // line 3: one too many
        {"T2", "李雷", 5, 1, "物理", 2}, // line 4: no 物理 in the liberal-arts stream
        {"T9", "赵六", 1, 1, "数学", 5}, // line 5: no such teacher
    };
    WriteSchool(folder, school);
    CScriptedDialog dialog;
    const CClass_Num classes(dialog);
    const CCourse_Num lessons(dialog);
    const CTecher teachers(dialog);
    CFakeClock clock;
    const CTecher_Course assignments(dialog, clock);
    ASSERT_TRUE(dialog.Silent()) << testing::PrintToString(dialog.Reports());

    struct SExpected {
        ESeverity severity;
        std::string described;
    };
    const std::string english = "KSWH.txt 第" + std::to_string(LessonLine("英语")) + "行";
    const std::string chinese = "KSWH.txt 第" + std::to_string(LessonLine("语文")) + "行";
    const std::string physics = "KSWH.txt 第" + std::to_string(LessonLine("物理")) + "行";
    const std::vector<SExpected> expected = {
        {ESeverity::MustFix, "JSRKWH.txt 第2行: 初一1班的语文每周6节(" + chinese
                                 + "), 任课只安排了4节: 把这里的课数加2节, 或为这个班再安排一位语文教师"},
        {ESeverity::MustFix, english + ": 初一1班的英语每周4节, 教师任课(JSRKWH.txt)中却没有这个班的英语: "
                                       "为这个班安排英语教师, 或把初一的英语课时改为0"},
        {ESeverity::Warning, "JSRKWH.txt 第3行: 高二1班的语文每周6节(" + chinese
                                 + "), 任课却安排了7节: 把这里的课数减1节"},
        {ESeverity::Warning, "JSRKWH.txt 第4行: 李雷(T2)教高二1班的物理, 但高二文科班没有物理课("
                                 + physics + "): 删去这条任课, 或在KSWH.txt给高二文科班的物理课时"},
        {ESeverity::MustFix, "JSRKWH.txt 第5行: 教师编号(T9)在教师档案(JSDAWH.txt)中没有记录: "
                             "改成档案中的编号, 或先在教师档案中加上这位教师"},
    };
    const auto found = CheckAssignments(classes, lessons, teachers, assignments);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].Describe(), expected[i].described);
        EXPECT_EQ(found[i].severity, expected[i].severity) << expected[i].described;
    }

    // The whole check reports each of them once, and blocks a run.
    const CDataSet data(dialog, clock);
    const CSchoolCheck check(data, 2026);
    for (const SExpected& e : expected)
        EXPECT_EQ(std::count_if(check.Problems().begin(), check.Problems().end(),
                                [&](const SSchoolProblem& p) {
                                    return p.Describe() == e.described;
                                }),
                  1)
            << e.described;
    // Nothing else speaks of the same assignments.
    for (const auto& problem : check.Problems()) {
        if (problem.file == "JSRKWH.txt" && problem.line >= 2 && problem.line <= 5) {
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                    [&](const SExpected& e) { return e.described == problem.Describe(); }))
                << problem.Describe();
        }
    }
    EXPECT_TRUE(check.HasBlocking());
}

TEST(AssignmentCheck, MatchingAssignmentsFindNothing)
{
    CTempDataFolder folder;
    SSchool school;
    school.lessons["语文"] = {6, 6, 6, 6, 6, 6, 6, 6};
    school.teachers = {{"T1", "王芳", 1990, "女"}, {"T2", "李雷", 1990, "男"}};
    school.assignments = {{"T1", "王芳", 1, 1, "语文", 4}, {"T2", "李雷", 1, 1, "语文", 2}};
    WriteSchool(folder, school);
    CScriptedDialog dialog;
    const CClass_Num classes(dialog);
    const CCourse_Num lessons(dialog);
    const CTecher teachers(dialog);
    CFakeClock clock;
    const CTecher_Course assignments(dialog, clock);
    EXPECT_TRUE(CheckAssignments(classes, lessons, teachers, assignments).empty());
}

} // namespace
