// What the check before a run refuses about the double lesson table
// (LTYS.txt) against the school: each refusal names the file, the
// subject's line and the reason; a table that does not bind says nothing.
#include "constraints/DoubleLessons.h"
#include "engine/DataSet.h"
#include "engine/RunStart.h"
#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace school_files;
using ESeverity = SSchoolProblem::ESeverity;
using Counts = std::vector<std::pair<std::string, std::array<int, 8>>>;

// The year is handed to CRunStart as a constant, so no verdict here depends on the date the tests
// run.
constexpr int kYear = 2026;
// The first subject's line of a table written by Ltys: after "<ltys>",
// the level's three lines and "<count>".
constexpr int kFirstSubjectLine = 6;

// LTYS.txt as the form stores it: the level, a line per subject with its
// eight counts, then the breaks.
std::string Ltys(int level, const Counts& counts, const std::vector<int>& breaks)
{
    std::string text = "<ltys>\n" + LevelSection(level) + "<count>\n";
    for (const auto& [subject, columns] : counts) {
        // Every field is closed by a tab, the last one too, so 物理 with one double in 高一 becomes
        // "\t物理\t0\t0\t0\t1\t0\t0\t0\t0\t".
        text += "\t" + subject + "\t";
        for (int n : columns)
            text += std::to_string(n) + "\t";
        text += "\n";
    }
    text += "</count>\n<break>\n";
    // With no breaks the section stays empty, without even a line holding a lone tab.
    if (!breaks.empty()) {
        text += "\t";
        for (int p : breaks)
            text += std::to_string(p) + "\t";
        text += "\n";
    }
    return text + "</break>\n</ltys>\n";
}

// 初一(1)班 and 高一(1)班; 甲 teaches both 语文 (4 lessons, the built-in
// double lesson), 乙 both 数学, 丙 高一's 物理 (3 lessons). Every
// constraint is off: a run can complete it.
SSchool SmallSchool()
{
    SSchool school;
    // Index 0 is 初一 and index 3 is 高一, here and in the lesson columns below; the assignments count
    // grades from 1, so 高一 is 4 there.
    school.classes = {1, 0, 0, 1, 0, 0};
    school.lessons["语文"] = {4, 0, 0, 4, 0, 0, 0, 0};
    school.lessons["数学"] = {5, 0, 0, 5, 0, 0, 0, 0};
    school.lessons["物理"] = {0, 0, 0, 3, 0, 0, 0, 0};
    school.teachers = {{"A", "甲", 1990, "女"}, {"B", "乙", 1990, "男"}, {"C", "丙", 1990, "女"}};
    // The cases change these entries by index, so their order matters: 0 and 1 are 甲 in 初一 and 高一,
    // 2 and 3 乙 likewise, 4 is 丙's 物理. Each weekly number matches the lesson count above, and a
    // case that changes one changes the other or splits it among teachers.
    school.assignments = {{"A", "甲", 1, 1, "语文", 4}, {"A", "甲", 4, 1, "语文", 4},
                          {"B", "乙", 1, 1, "数学", 5}, {"B", "乙", 4, 1, "数学", 5},
                          {"C", "丙", 4, 1, "物理", 3}};
    return school;
}

// The 语文 double kept, one 物理 double in 高一 and none in the columns
// without classes; a 大课间 after 第二节.
const Counts kSoundCounts = {{"语文", {1, 1, 1, 1, 1, 1, 1, 1}}, {"物理", {0, 0, 0, 1, 1, 0, 1, 0}}};

// The same set of day and period pairs serves as a subject's allowed periods in some cases and as
// a teacher's blocked ones in others.
Slots EveryDayAt(const std::vector<int>& periods)
{
    Slots slots;
    for (int day = 1; day <= 5; ++day)
        for (int p : periods)
            slots.insert({day, p});
    return slots;
}

// The expected text is compared whole with what Describe() returns, so a change in the wording or
// in the line number fails the test.
std::string Line(int line, const std::string& text)
{
    return "LTYS.txt 第" + std::to_string(line) + "行: " + text;
}

struct SCase {
    const char* what;
    // It may be null, which leaves the school as SmallSchool built it.
    std::function<void(SSchool&)> change; // of SmallSchool
    Counts counts;
    std::vector<int> breaks;
    std::vector<std::string> expected; // the problems in LTYS.txt, in order
};

// Each check writes a whole school into the folder, reads it back through CDataSet and asks
// CRunStart for its verdict, so the tests cover the files' format as well as the rule.
class DoubleLessonCheckTest : public ::testing::Test {
protected:
    // The problems the check before a run finds in LTYS.txt, every one
    // refusing the run, and the check's verdict.
    std::vector<std::string> LtysProblems(const SSchool& school, const std::string& ltys,
                                          bool& mayStart)
    {
        // The cases of one test share the folder. An optional file left by an earlier case would
        // still bind a later school that does not bring its own.
        for (const char* optional : {"JSSJYS.txt", "GDKC.txt", CDoubleLessons::kFileName})
            std::filesystem::remove(folder.Path() / optional);
        WriteSchool(folder, school);
        folder.Write("COURSE.txt", kEmptyTimetable);
        // Empty text stands for a school without the table: no file is written, rather than an
        // empty one.
        if (!ltys.empty())
            folder.Write(CDoubleLessons::kFileName, ltys);
        CScriptedDialog dialog;
        CFakeClock clock;
        const CDataSet data(dialog, clock);
        // Reading must raise no question or report; otherwise the problems found below could come
        // from a badly written file instead of the rule under test.
        EXPECT_TRUE(dialog.Silent()) << testing::PrintToString(dialog.Reports());
        const CRunStart start(data, kYear);
        std::vector<std::string> found;
        for (const auto& problem : start.Problems())
            if (problem.file == CDoubleLessons::kFileName) {
                // Problems in other files are skipped here but still count in mayStart, so an
                // empty result can go with a refused run.
                EXPECT_EQ(problem.severity, ESeverity::Infeasible) << problem.Describe();
                found.push_back(problem.Describe());
            }
        mayStart = start.MayStart();
        return found;
    }
    std::vector<std::string> AllProblems(const SSchool& school, const std::string& ltys)
    {
        bool mayStart = false;
        // This call is made only to write the files; its result and verdict are dropped. The
        // folder is then read again, and the problems of every file are collected.
        LtysProblems(school, ltys, mayStart);
        CScriptedDialog dialog;
        CFakeClock clock;
        const CDataSet data(dialog, clock);
        const CRunStart start(data, kYear);
        std::vector<std::string> all;
        for (const auto& problem : start.Problems())
            all.push_back(problem.Describe());
        return all;
    }

    // Whether LTYS.txt is read into a binding table.
    bool TableIsRead()
    {
        // The table is read with no school beside it and removed afterwards, so the check that
        // follows starts without it.
        folder.Write(CDoubleLessons::kFileName, Ltys(1, kSoundCounts, {2}));
        CScriptedDialog dialog;
        const CDoubleLessons table(dialog);
        std::filesystem::remove(folder.Path() / CDoubleLessons::kFileName);
        return table.Binds();
    }

    CTempDataFolder folder;
};

TEST_F(DoubleLessonCheckTest, EachConditionRefusesTheRunNamingTheSubjectsLine)
{
    // Without this check, the cases that expect no problem would also pass if the table were never
    // read.
    ASSERT_TRUE(TableIsRead());
    const int chinese = kFirstSubjectLine;
    const int physics = kFirstSubjectLine + 1;
    // This ending fits only the cases with a break after 第二节. Without that break the message names
    // just 第四、五节, and those cases spell it out.
    const std::string notADouble = "(第二、三节之间和第四、五节之间不算连堂)";
    // The weekly limit is half the lessons, rounded down: 4 lessons of 语文 make 2 doubles, so 3 are
    // refused, and 3 lessons of 物理 make 1, so 2 are refused.
    const std::vector<SCase> cases = {
        {"a sound table", nullptr, kSoundCounts, {2}, {}},
        {"a subject the lesson counts do not have", nullptr,
         {{"语文", {1, 0, 0, 1, 0, 0, 0, 0}}, {"书法", {1, 0, 0, 0, 0, 0, 0, 0}}},
         {},
         {Line(physics, "科目(书法)不在课时表(KSWH.txt)中, 不能排连堂: 改成课时表中的科目, 或删去这一行")}},
        {"more doubles than the weekly lessons make", nullptr,
         {{"语文", {3, 0, 0, 1, 0, 0, 0, 0}}, {"物理", {0, 0, 0, 2, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "初一的语文每周4节, 最多排2次连堂, 这里却是3次"),
          Line(physics, "高一的物理每周3节, 最多排1次连堂, 这里却是2次")}},
        {"more doubles than the days of the week",
         [](SSchool& s) {
             // Twelve lessons make six doubles, so the weekly limit is met and only the limit of
             // one double a day, five a week, can refuse them.
             s.lessons["语文"][0] = 12;
             s.assignments[0].weekly = 12;
         },
         {{"语文", {6, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "初一的语文这里是6次连堂, 一周最多排5次(每天至多一次)")}},
        {"one lesson a week",
         [](SSchool& s) {
             s.lessons["物理"][3] = 1;
             s.assignments[4].weekly = 1;
         },
         {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "高一的物理每周只有1节, 排不了连堂")}},
        {"a column whose classes have no such lesson", nullptr,
         {{"物理", {1, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "初一没有物理课(KSWH.txt 第6行), 却要排1次连堂: 把初一的连堂改为0")}},
        {"no teacher with two lessons",
         [](SSchool& s) {
             // The three weekly lessons now lie with three teachers, one each. The total would
             // still allow a double, but no single teacher can hold both halves.
             s.teachers.push_back({"D", "丁", 1990, "男"});
             s.teachers.push_back({"E", "戊", 1990, "男"});
             s.assignments[4].weekly = 1;
             s.assignments.push_back({"D", "丁", 4, 1, "物理", 1});
             s.assignments.push_back({"E", "戊", 4, 1, "物理", 1});
         },
         {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "高一(1)班的物理要排1次连堂, 须有一位教师在这个班至少教2节(JSRKWH.txt)")}},
        {"teachers for fewer doubles than asked",
         [](SSchool& s) {
             // 甲 with 3 lessons can give one double and 丁 with 1 can give none. The class total of
             // 4 would allow two, so the doubles must be counted teacher by teacher.
             s.teachers.push_back({"D", "丁", 1990, "女"});
             s.assignments[0].weekly = 3;
             s.assignments.push_back({"D", "丁", 1, 1, "语文", 1});
         },
         {{"语文", {2, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "初一(1)班的语文要排2次连堂, 每次由一位教师连上两节, "
                        "但按任课(JSRKWH.txt)这个班的语文教师只够排1次")}},
        {"subject periods with no two in a row outside the breaks",
         [](SSchool& s) {
             // Periods 2 and 3 are the only neighbours among these, and the break after 第二节 parts
             // them.
             s.subjectLevel = 1;
             s.allowed["物理"] = EveryDayAt({2, 3, 7});
         },
         {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}},
         {2},
         {Line(chinese, "高一的物理要排1次连堂, 但按科目节次约束(KMKCYS.txt), "
                        "没有一天有两节相连的节次可排" + notADouble)}},
        {"the sex rule leaves too few days",
         [](SSchool& s) {
             // Four lessons allow the two doubles asked. 丙 is a woman, so from Tuesday to Friday
             // she keeps only periods 1, 3, 5 and 7, no two of them adjacent. Monday alone
             // remains, one day for two doubles.
             s.lessons["物理"][3] = 4;
             s.assignments[4].weekly = 4;
             s.sexLevel = 1;
             // Women teach at periods 1, 3, 5 and 7 only, but on Monday.
             for (int day = 2; day <= 5; ++day)
                 for (int p : {2, 4, 6})
                     s.femaleForbidden.insert({day, p});
         },
         {{"物理", {0, 0, 0, 2, 0, 0, 0, 0}}},
         {2},
         {Line(chinese, "高一(1)班的物理要排2次连堂, 但按教师性别约束(XBYS.txt), "
                        "能上这个班连堂的丙(C)只有星期一有两节相连的节次可排" + notADouble)}},
        {"blocked periods that leave days enough",
         [](SSchool& s) {
             // Tuesday and Thursday stay wholly free, just enough days for two doubles, so nothing
             // may be reported.
             s.lessons["物理"][3] = 4;
             s.assignments[4].weekly = 4;
             s.teacherTimeLevel = 1;
             Slots blocked;
             for (int day : {1, 3, 5})
                 for (int p = 1; p <= 7; ++p)
                     blocked.insert({day, p});
             s.blocked = {{"C", blocked}};
         },
         {{"物理", {0, 0, 0, 2, 0, 0, 0, 0}}},
         {},
         {}},
        {"blocked periods and subject periods leave too few days",
         [](SSchool& s) {
             s.lessons["物理"][3] = 4;
             s.assignments[4].weekly = 4;
             s.subjectLevel = 1;
             s.allowed["物理"] = EveryDayAt({5, 6, 7});
             s.teacherTimeLevel = 1;
             Slots blocked = EveryDayAt({6});
             // On the other days 丙 keeps periods 5 and 7, which do not touch. On Tuesday both 5-6
             // and 6-7 are open, yet they count as one day, and two are needed. Neither constraint
             // alone would refuse this, so the message names both files.
             blocked.erase({2, 6});
             s.blocked = {{"C", blocked}};
         },
         {{"物理", {0, 0, 0, 2, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "高一(1)班的物理要排2次连堂, 但按科目节次约束(KMKCYS.txt)和教师时间约束(JSSJYS.txt), "
                        "能上这个班连堂的丙(C)只有星期二有两节相连的节次可排(第四、五节之间不算连堂)")}},
        {"fixed lessons of other subjects take a period of every double",
         [](SSchool& s) {
             // 乙's fixed 数学 takes period 6 on all five days, which leaves 物理 the separate periods
             // 5 and 7. These are exactly the five weekly 数学 lessons of 高一.
             s.subjectLevel = 1;
             s.allowed["物理"] = EveryDayAt({5, 6, 7});
             for (int day = 1; day <= 5; ++day)
                 s.fixed.push_back({"高一", "1", std::to_string(day), "6", "数学", "B"});
         },
         {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "高一(1)班的物理要排1次连堂, 但固定课程(GDKC.txt)占去了节次, "
                        "没有一天有两节相连的节次可排(第四、五节之间不算连堂)")}},
        {"the teacher's fixed lessons in another class take his periods",
         [](SSchool& s) {
             // 甲 and 乙 trade subjects in 高一, so 甲 teaches 数学 there and still 语文 in 初一. His fixed
             // lessons take period 1 from Monday to Wednesday and period 2 on Thursday and Friday.
             // 语文 may use only periods 1 and 2, so no day leaves him both, although the 初一 class
             // itself is free.
             s.assignments[3] = {"A", "甲", 4, 1, "数学", 5};
             s.assignments[1] = {"B", "乙", 4, 1, "语文", 4};
             s.subjectLevel = 1;
             s.allowed["语文"] = EveryDayAt({1, 2});
             s.allowed["数学"] = EveryDayAt({1, 2, 3, 4, 5, 6, 7});
             for (int day = 1; day <= 5; ++day)
                 s.fixed.push_back({"高一", "1", std::to_string(day), day <= 3 ? "1" : "2", "数学", "A"});
         },
         {{"语文", {2, 0, 0, 0, 0, 0, 0, 0}}},
         {},
         {Line(chinese, "初一(1)班的语文要排2次连堂, 但固定课程(GDKC.txt)占去了节次, "
                        "没有一天有两节相连的节次可排(第四、五节之间不算连堂)")}},
        {"a fixed double of the subject is one of its doubles",
         [](SSchool& s) {
             // The fixed pair uses two of the three weekly lessons. If it did not count as the
             // double asked for, the one lesson left could not make another and the run would be
             // refused.
             s.fixed = {{"高一", "1", "1", "1", "物理", "C"}, {"高一", "1", "1", "2", "物理", "C"}};
         },
         {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}},
         {},
         {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh school because its change edits the school in place.
        SSchool school = SmallSchool();
        if (c.change)
            c.change(school);
        bool mayStart = false;
        // The whole list is compared, so an additional problem in LTYS.txt fails a case just as a
        // missing one does.
        EXPECT_EQ(LtysProblems(school, Ltys(1, c.counts, c.breaks), mayStart), c.expected);
        if (c.expected.empty())
            EXPECT_TRUE(mayStart) << testing::PrintToString(AllProblems(school, Ltys(1, c.counts, c.breaks)));
        else
            EXPECT_FALSE(mayStart);
    }
}

// Without the file, or at level 0, the table says nothing: the check finds
// the same as before it, however wrong its counts, the built-in 语文 double
// included.
TEST_F(DoubleLessonCheckTest, ATableThatDoesNotBindSaysNothing)
{
    // A binding table would be refused for each of these lines: 书法 is not in the lesson counts, 初一
    // has no 物理, and three lessons of 物理 in 高一 cannot make two doubles.
    const Counts wrong = {{"书法", {1, 0, 0, 0, 0, 0, 0, 0}}, {"物理", {9, 0, 0, 2, 0, 0, 0, 0}}};
    for (const bool sound : {true, false}) {
        SSchool school = SmallSchool();
        if (!sound) {
            // 初一's 语文 between two teachers of one lesson each.
            school.lessons["语文"][0] = 2;
            // 甲 and 丁 hold one lesson each, so nobody can give the built-in 语文 double and the
            // school is refused even without a table.
            school.assignments[0].weekly = 1;
            school.teachers.push_back({"D", "丁", 1990, "女"});
            school.assignments.push_back({"D", "丁", 1, 1, "语文", 1});
        }
        // The problems found without the file are the measure for both levels below.
        const std::vector<std::string> without = AllProblems(school, "");
        EXPECT_EQ(without.empty(), sound) << testing::PrintToString(without);
        for (int level : {0, -1}) {
            SCOPED_TRACE(level);
            bool mayStart = false;
            EXPECT_EQ(LtysProblems(school, Ltys(level, wrong, {}), mayStart), std::vector<std::string> {});
            EXPECT_EQ(mayStart, sound);
            // Comparing every problem, not only those in LTYS.txt, shows that the unbinding table
            // neither adds a refusal nor hides the one from the built-in double.
            EXPECT_EQ(AllProblems(school, Ltys(level, wrong, {})), without);
        }
    }
}

// A binding table replaces the built-in 语文 double: with no 语文 line, a
// class whose 语文 teachers have one lesson each may start.
TEST_F(DoubleLessonCheckTest, ABindingTableReplacesTheBuiltInDouble)
{
    // The last expectation below depends on the table taking effect, so a table that is not read
    // should fail here first.
    ASSERT_TRUE(TableIsRead());
    SSchool school = SmallSchool();
    school.lessons["语文"][0] = 2;
    school.assignments[0].weekly = 1;
    school.teachers.push_back({"D", "丁", 1990, "女"});
    school.assignments.push_back({"D", "丁", 1, 1, "语文", 1});
    bool mayStart = false;
    // The run is refused for the built-in double, but that refusal is not charged to LTYS.txt,
    // which does not exist yet.
    EXPECT_EQ(LtysProblems(school, "", mayStart), std::vector<std::string> {});
    EXPECT_FALSE(mayStart);
    // This table asks only for one 物理 double in 高一, which 丙's three lessons can give. The school
    // is unchanged, so the new verdict comes from the table alone.
    EXPECT_EQ(LtysProblems(school, Ltys(1, {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}}, {2}), mayStart),
              std::vector<std::string> {});
    EXPECT_TRUE(mayStart) << testing::PrintToString(AllProblems(school, Ltys(1, {{"物理", {0, 0, 0, 1, 0, 0, 0, 0}}}, {2})));
}

} // namespace
