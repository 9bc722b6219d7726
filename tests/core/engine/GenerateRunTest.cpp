#include "RunTestSupport.h"

#include "engine/DataSet.h"
#include "engine/GenerateRun.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Class_Num.h"
#include "engine/SchoolCheck.h"
#include "constraints/Sex_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Course_Limit.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <filesystem>
#include <functional>

namespace {

using namespace run_test;

class GenerateRunTest : public RunTest {
protected:
    // One class of 初一 and the teachers 甲 (A), 乙 (B), 丙 (C).
    GenerateRunTest()
    {
        // One entry for each grade, so grade 1 has a single class and the other grades have none
        // until a test changes this.
        school.classes = {1, 0, 0, 0, 0, 0};
        school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "男"}};
    }

    // The saved timetable of a class: "teacher/subject" of every used cell, "" when free.
    std::vector<std::string> SavedCells(int grade, int classNo)
    {
        // Reading back uses its own dialog, so anything reported here stays out of `dialog`, whose
        // reports and questions the tests compare exactly.
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        std::vector<std::string> cells;
        CCourse_Element* e = nullptr;
        // A class without a saved timetable gives an empty vector. Week has 35 cells, so comparing
        // the two fails instead of passing as a free week.
        if (!course.FindTimetable(grade, classNo, e))
            return cells;
        // Cells are stored day by day with seven periods each, the same order Week uses. The
        // result can therefore be indexed as day * 7 + period, both counted from 0.
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& c = e->Cell(day, period);
                cells.push_back(c.TeacherId.empty() ? "" : c.TeacherId + "/" + c.Subject);
            }
        return cells;
    }
    // Builds the expected counterpart of SavedCells from the used cells alone. Day and period
    // count from 1, so {1, 2} goes to index 1 and {3, 1} to index 14; the cells not named stay "".
    static std::vector<std::string> Week(const std::vector<std::pair<Slot, std::string>>& lessons)
    {
        std::vector<std::string> cells(35);
        for (const auto& [slot, lesson] : lessons)
            cells[static_cast<std::size_t>((slot.first - 1) * 7 + slot.second - 1)] = lesson;
        return cells;
    }

    SSchool school;
};

TEST_F(GenerateRunTest, ARollbackTakesBackTheLessonOfAnEarlierSubject)
{
    school.lessons["政治"] = {1};
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "政治", 1}, {"A", "甲", 1, 1, "数学", 1}};
    school.subjectLevel = 1;
    school.allowed["数学"] = {{1, 1}}; // only where 政治 went first
    Write(school);
    dialog.QueueYesNo(true);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_EQ(Steps(), (std::vector<std::string> {
                           Placed(1, 1, 1, 1, "甲", "政治"),
                           RolledBack(1, 1, 1, 1, "甲", "政治"),
                           Placed(1, 1, 1, 2, "甲", "政治"), // the freed slot is not taken again
                           Placed(1, 1, 1, 1, "甲", "数学"),
                       }));
    std::vector<std::string> expected = Steps();
    for (const auto& end : EndOfCompleteRun())
        expected.push_back(end);
    EXPECT_EQ(viewer.Texts(), expected);
    EXPECT_EQ(viewer.Colours(), (std::vector<int> {16711680, 65280, 16711680, 16711680, 33023, 33023,
                                                   4210816}));
    EXPECT_EQ(viewer.lines[0],
              "<font color=16711680>成功 —— 年级：1，班级：1，星期：1，节数：1，教师：甲，科目：政治</font>\r\n");
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.depth, 2);
    EXPECT_EQ(result.placed, 3);
    EXPECT_EQ(result.rollbacks, 1);
    EXPECT_EQ(SavedCells(1, 1), Week({{{1, 1}, "A/数学"}, {{1, 2}, "A/政治"}}));
    EXPECT_TRUE(dialog.Reports().empty());
}

TEST_F(GenerateRunTest, ARollbackOfADoubleLessonTakesBothPeriods)
{
    school.lessons["语文"] = {2};
    school.lessons["数学"] = {1};
    school.assignments = {{"B", "乙", 1, 1, "语文", 2}, {"C", "丙", 1, 1, "数学", 1}};
    school.subjectLevel = 1;
    school.allowed["数学"] = {{1, 1}};
    Write(school);
    dialog.QueueYesNo(true);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_EQ(Steps(), (std::vector<std::string> {
                           Placed(1, 1, 1, 1, "乙", "语文"), // periods 1 and 2, one line
                           RolledBack(1, 1, 1, 1, "乙", "语文"),
                           Placed(1, 1, 1, 2, "乙", "语文"),
                           Placed(1, 1, 1, 1, "丙", "数学"),
                       }));
    EXPECT_EQ(LastText(), "排课结束");
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.depth, 3);
    EXPECT_EQ(result.rollbacks, 1);
    EXPECT_EQ(SavedCells(1, 1),
              Week({{{1, 1}, "C/数学"}, {{1, 2}, "B/语文"}, {{1, 3}, "B/语文"}}));
}

TEST_F(GenerateRunTest, TheSecondPeriodOfADoubleLessonKeepsTheRules)
{
    // A woman may not teach at Monday period 2 nor Monday period 5: the
    // double lessons 1-2 and 4-5 would break it only in their second period.
    school.lessons["语文"] = {6};
    school.assignments = {{"B", "乙", 1, 1, "语文", 6}};
    school.sexLevel = 1;
    school.femaleForbidden = {{1, 2}};
    school.other.ageLevel = 1;
    school.other.femaleAge = 30; // 乙 (born 1990) may give at most two lessons a day
    school.other.femaleLessons = 3;
    school.teachers[1].birthYear = 1990;
    Write(school);
    dialog.QueueYesNo(true);

    const SRunResult result = GenerateRun(settings, settings.Context());
    ASSERT_FALSE(Steps().empty());
    // 1-2 breaks the sex rule in period 2; 2-3 breaks it in period 2 itself;
    // 3-4 keeps every rule, the age rule counting both periods of the day.
    EXPECT_EQ(Steps().front(), Placed(1, 1, 1, 3, "乙", "语文"));
    EXPECT_TRUE(result.complete);
    const auto cells = SavedCells(1, 1);
    EXPECT_EQ(cells[0 * 7 + 2], "B/语文");
    EXPECT_EQ(cells[0 * 7 + 3], "B/语文");
    EXPECT_EQ(cells[0 * 7 + 1], "");
    for (int day = 0; day < 5; ++day) {
        int today = 0;
        for (int period = 0; period < 7; ++period)
            today += cells[static_cast<std::size_t>(day * 7 + period)].empty() ? 0 : 1;
        EXPECT_LE(today, 2) << "day " << day + 1;
    }
}

TEST_F(GenerateRunTest, ARollbackResumesAtTheLastClassOfThePreviousLessonNumber)
{
    // Music for two classes of 初一, one class at a time in the whole school;
    // 甲 also teaches 政治 to 初二 at the two music periods of day 3.
    school.classes = {2, 1, 0, 0, 0, 0};
    school.lessons["政治"] = {0, 2};
    school.lessons["音乐"] = {2, 0};
    school.assignments = {{"A", "甲", 2, 1, "政治", 2}, {"A", "甲", 1, 1, "音乐", 2},
                          {"B", "乙", 1, 2, "音乐", 2}};
    school.subjectLevel = 1;
    school.allowed["政治"] = {{3, 1}, {3, 2}};
    school.allowed["音乐"] = {{1, 1}, {1, 2}, {3, 1}, {3, 2}};
    school.other.musicLevel = 1;
    school.other.musicSchoolMax = 1;
    Write(school);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_EQ(Steps(), (std::vector<std::string> {
                           Placed(2, 1, 3, 1, "甲", "政治"),
                           Placed(2, 1, 3, 2, "甲", "政治"),
                           Placed(1, 1, 1, 1, "甲", "音乐"),
                           Placed(1, 2, 1, 2, "乙", "音乐"),
                           // Lesson 2 of class 1 finds no period: lesson 1 of class 2 goes
                           RolledBack(1, 2, 1, 2, "乙", "音乐"),
                           Placed(1, 2, 3, 1, "乙", "音乐"),
                           Placed(1, 1, 1, 2, "甲", "音乐"),
                           Placed(1, 2, 3, 2, "乙", "音乐"),
                       }));
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.depth, 6);
    EXPECT_FALSE(result.saved); // no answer queued: No
}

TEST_F(GenerateRunTest, ARollbackInTheLiberalArtsPassResumesThere)
{
    school.classes = {0, 0, 0, 0, 2, 0};
    school.liberal5 = "2"; // 高二 2班 follows the liberal-arts stream
    school.lessons["政治"] = {0, 0, 0, 0, 1, 2, 0, 0};
    school.lessons["数学"] = {0, 0, 0, 0, 0, 1, 0, 0};
    school.assignments = {{"A", "甲", 5, 1, "政治", 1}, {"A", "甲", 5, 2, "政治", 2},
                          {"A", "甲", 5, 2, "数学", 1}};
    school.subjectLevel = 1;
    school.allowed["数学"] = {{1, 3}};
    Write(school);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_EQ(Steps(), (std::vector<std::string> {
                           Placed(5, 1, 1, 1, "甲", "政治"), // the general pass
                           Placed(5, 2, 1, 2, "甲", "政治"), // the liberal-arts pass
                           Placed(5, 2, 1, 3, "甲", "政治"),
                           RolledBack(5, 2, 1, 3, "甲", "政治"),
                           Placed(5, 2, 1, 4, "甲", "政治"),
                           Placed(5, 2, 1, 3, "甲", "数学"),
                       }));
    EXPECT_TRUE(result.complete);
}

TEST_F(GenerateRunTest, ALessonWithNoPeriodAtAllIsRefusedBeforeTheWalk)
{
    // 数学 may only go to the last period of Friday, which is closed to
    // women: the walk would find nothing to take back.
    school.lessons["数学"] = {1};
    school.assignments = {{"B", "乙", 1, 1, "数学", 1}};
    school.subjectLevel = 1;
    school.allowed["数学"] = {{5, 7}};
    school.sexLevel = 1;
    school.femaleForbidden = {{5, 7}};
    Write(school);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_EQ(viewer.Texts(),
              (std::vector<std::string> {
                  "KMKCYS.txt, XBYS.txt: 初一(1)班: 数学每周共1节, 按科目节次约束和教师性别约束没有一个可排的节次",
                  "以上数据不可能排出完整的课程表,系统终止"}));
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.refused);
    EXPECT_TRUE(dialog.YesNoQuestions().empty());
}

// What check calls a problem to fix keeps the run from starting, with the
// same words: a class without a teacher for a subject it has lessons of, a
// 语文 double lesson no teacher can give, a teacher without a record.
TEST_F(GenerateRunTest, WhatCheckCallsAProblemToFixRefusesTheRun)
{
    const struct {
        const char* what;
        std::function<void(SSchool&)> change;
        std::string problem;
    } cases[] = {
        {"a class without a teacher",
         [](SSchool& s) {
             s.lessons["政治"] = {1};
             s.lessons["数学"] = {2};
             s.assignments = {{"A", "甲", 1, 1, "政治", 1}};
         },
         "KSWH.txt 第4行: 初一1班的数学每周2节, 教师任课(JSRKWH.txt)中却没有这个班的数学: "
         "为这个班安排数学教师, 或把初一的数学课时改为0"},
        {"a double lesson without a teacher of two lessons",
         [](SSchool& s) {
             s.lessons["语文"] = {1};
             s.assignments = {{"B", "乙", 1, 1, "语文", 1}};
         },
         "JSRKWH.txt 第2行: 初一1班的语文要排一次连堂课, 须有一位教师在这个班至少教2节"},
        {"a teacher without a record",
         [](SSchool& s) {
             s.lessons["数学"] = {1};
             s.assignments = {{"Z9", "无名", 1, 1, "数学", 1}};
         },
         "JSRKWH.txt 第2行: 教师编号(Z9)在教师档案(JSDAWH.txt)中没有记录: "
         "改成档案中的编号, 或先在教师档案中加上这位教师"},
        {"an assignment of no lessons",
         [](SSchool& s) {
             s.lessons["数学"] = {2};
             s.assignments = {{"A", "甲", 1, 1, "数学", 0}};
         },
         "JSRKWH.txt 第2行: 初一1班的数学每周2节(KSWH.txt 第4行), 任课只安排了0节: "
         "把这里的课数加2节, 或为这个班再安排一位数学教师"},
        {"lesson counts made empty, as a lost file is made anew",
         [](SSchool& s) {
             s.lessons.clear();
             s.assignments = {{"A", "甲", 1, 1, "数学", 2}};
         },
         "KSWH.txt: 全校各班每周都没有一节课: 请先填好各科每周的课时"},
    };
    const std::string old = "<course>\n<1#1>\n\tA#英语\t\n</1#1>\n</course>\n";
    for (const auto& c : cases) {
        SSchool s = school;
        c.change(s);
        Write(s, old);
        const std::string before = folder.ReadBytes("COURSE.txt");
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        const SRunResult result = GenerateRun(settings, settings.Context());
        EXPECT_EQ(viewer.Texts(),
                  (std::vector<std::string> {c.problem, "有1个问题必须改正后才能排课,系统终止"}))
            << c.what;
        EXPECT_EQ(viewer.Colours(), (std::vector<int> {255, 255})) << c.what;
        EXPECT_TRUE(result.refused) << c.what;
        EXPECT_EQ(result.refusal, ERunRefusal::Blocking) << c.what;
        EXPECT_FALSE(result.saved) << c.what;
        EXPECT_TRUE(dialog.YesNoQuestions().empty()) << c.what;
        EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "COURSE_1.txt")) << c.what;
    }
}

TEST_F(GenerateRunTest, TheDoubleLessonGoesToTheTeacherWithTwoLessonsLeft)
{
    // 乙 gives one 语文 lesson, 丙 five: whatever the draws, the double
    // lesson is 丙's and the week is complete.
    school.lessons["语文"] = {6};
    school.assignments = {{"B", "乙", 1, 1, "语文", 1}, {"C", "丙", 1, 1, "语文", 5}};
    for (std::int64_t seconds = 0; seconds < 16; ++seconds) {
        Write(school);
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        clock.seconds = seconds;
        const SRunResult result = GenerateRun(settings, settings.Context());
        ASSERT_TRUE(result.complete) << seconds << ": " << LastText();
        const auto cells = SavedCells(1, 1);
        int b = 0;
        for (std::size_t i = 0; i + 1 < cells.size(); ++i)
            if (cells[i] == "C/语文" && cells[i + 1] == "C/语文" && i % 7 != 3 && i % 7 != 6)
                ++b;
        EXPECT_GE(b, 1) << seconds;
        EXPECT_EQ(std::count(cells.begin(), cells.end(), "B/语文"), 1) << seconds;
    }
}

TEST_F(GenerateRunTest, RunEndIsAnnouncedBeforeTheQuestion)
{
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "数学", 1}};
    Write(school);
    GenerateRun(settings, settings.Context());
    EXPECT_EQ(viewer.events, (std::vector<std::string> {"mode 100", "progress 0", "line", "line",
                                                        "line", "line", "ended", "ask 是否存盘",
                                                        "progress 2", "mode 1"}));
    EXPECT_EQ(viewer.runEnded, 1);
    EXPECT_TRUE(dialog.DefaultNoQuestions().empty()); // a finished run offers Yes
}

// A run that places nothing has nothing to offer: it says so, asks
// nothing and leaves the files alone.
TEST_F(GenerateRunTest, WithTheRunFlagClearedNothingIsPlacedAndNothingSaved)
{
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "数学", 1}};
    const std::string old = "<course>\n<1#1>\n\tA#英语\t\n</1#1>\n</course>\n";
    Write(school, old);
    const std::string before = folder.ReadBytes("COURSE.txt");
    running = 0;
    dialog.QueueYesNo(true);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.nothingToSave);
    EXPECT_EQ(viewer.Texts(), std::vector<std::string> {"新课程表中没有一节课, 未存盘"});
    EXPECT_EQ(viewer.events, (std::vector<std::string> {"mode 100", "progress 0", "ended", "line",
                                                        "progress 2", "mode 1"}));
    EXPECT_TRUE(dialog.YesNoQuestions().empty());
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "COURSE_1.txt"));
}

// A timetable with fewer lessons than the file it would replace says so and
// offers No first; after a run that did not finish, Yes would lose lessons
// no finished run stands for, and the question is asked in that form.
TEST_F(GenerateRunTest, ASmallerTimetableThanTheFileSaysSoAndOffersNo)
{
    school.lessons["政治"] = {1};
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "政治", 1}, {"A", "甲", 1, 1, "数学", 1}};
    // Three lessons, one of them 语文, from before the counts changed.
    std::string old = "<course>\n<1#1>\n\tA#政治\tA#数学\tB#语文\t#\t#\t#\t#\t\n";
    for (int day = 2; day <= 5; ++day)
        old += "\t#\t#\t#\t#\t#\t#\t#\t\n";
    old += "</1#1>\n</course>\n";

    // Stopped after its first lesson: 1 of 3, in the losing form.
    Write(school, old);
    const std::string before = folder.ReadBytes("COURSE.txt");
    viewer.onLine = [&](const std::string& line) {
        if (line.find("成功") != std::string::npos)
            running = 0;
    };
    dialog.QueueYesNo(false);
    SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.stopped);
    const std::vector<std::string> stopped {"排课未完成(已排1/2节), 新课程表有1节课, 原来的有3节, 是否存盘"};
    EXPECT_EQ(dialog.YesNoQuestions(), stopped);
    EXPECT_EQ(dialog.DefaultNoQuestions(), stopped);
    EXPECT_EQ(dialog.LosingQuestions(), stopped);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);

    // Complete, with 2 lessons of 3: No first, but a finished run stands
    // for what it made.
    viewer = CRecordingViewer();
    dialog.Clear();
    running = 1;
    dialog.QueueYesNo(true);
    result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.complete);
    const std::vector<std::string> complete {"新课程表有2节课, 原来的有3节, 是否存盘"};
    EXPECT_EQ(dialog.YesNoQuestions(), complete);
    EXPECT_EQ(dialog.DefaultNoQuestions(), complete);
    EXPECT_TRUE(dialog.LosingQuestions().empty());
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), before);

    // Again over the 2 it saved: as many lessons, the plain question.
    viewer = CRecordingViewer();
    dialog.Clear();
    dialog.QueueYesNo(false);
    GenerateRun(settings, settings.Context());
    EXPECT_EQ(dialog.YesNoQuestions(), std::vector<std::string> {"是否存盘"});
    EXPECT_TRUE(dialog.DefaultNoQuestions().empty());
}

TEST_F(GenerateRunTest, AStopEndsTheWalkAndTheSavedTimetableHoldsWhatWasPlaced)
{
    school.classes = {2, 0, 0, 0, 0, 0};
    school.lessons["政治"] = {3};
    school.lessons["数学"] = {3};
    school.assignments = {{"A", "甲", 1, 1, "政治", 3}, {"B", "乙", 1, 2, "政治", 3},
                          {"A", "甲", 1, 1, "数学", 3}, {"B", "乙", 1, 2, "数学", 3}};
    Write(school);
    dialog.QueueYesNo(true);
    int placed = 0;
    viewer.onLine = [&](const std::string& line) {
        if (line.find("成功") != std::string::npos && ++placed == 3)
            running = 0; // the stop button
    };
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(CountLines("成功"), 3);
    EXPECT_EQ(CountLines("正在进行优化"), 0);
    EXPECT_EQ(CountLines("排课结束"), 0);
    // The stopped run says so in the question and offers No first.
    EXPECT_EQ(dialog.YesNoQuestions(), std::vector<std::string> {"排课未完成(已排3/12节), 是否存盘"});
    EXPECT_EQ(dialog.DefaultNoQuestions(), dialog.YesNoQuestions());
    EXPECT_TRUE(result.saved);
    int saved = 0;
    for (int c = 1; c <= 2; ++c)
        for (const auto& cell : SavedCells(1, c))
            saved += !cell.empty();
    EXPECT_EQ(saved, 3);
}

TEST_F(GenerateRunTest, ASaveKeepsTheOldTimetableAsABackup)
{
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "数学", 1}};
    Write(school, "<course>\n<1#1>\n\tA#英语\t\n</1#1>\n</course>\n");
    const std::string before = folder.ReadBytes("COURSE.txt");
    dialog.QueueYesNo(true);
    EXPECT_TRUE(GenerateRun(settings, settings.Context()).saved);
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), before);
    EXPECT_EQ(SavedCells(1, 1), Week({{{1, 1}, "A/数学"}}));

    for (int n = 2; n <= 100; ++n)
        folder.WriteBytes("COURSE_" + std::to_string(n) + ".txt", "old");
    const std::string second = folder.ReadBytes("COURSE.txt");
    dialog.QueueYesNo(true);
    viewer.lines.clear();
    const SRunResult failed = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(failed.saved);
    EXPECT_TRUE(failed.saveFailed);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"保存旧文件失败: 已有100个备份文件(COURSE_1.txt至COURSE_100.txt), 请先移走一些"});
    EXPECT_EQ(LastText(), "存盘失败");
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), second);
}

TEST_F(GenerateRunTest, WithoutAViewerEveryLineIsReported)
{
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "数学", 1}};
    Write(school);
    settings.viewer = nullptr;
    dialog.QueueYesNo(true);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(dialog.Reports(), std::vector<std::string>(4, "程序出错"));
}

TEST_F(GenerateRunTest, DataThatCannotBeTimetabledIsRefusedAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(SSchool&)> change;
    };
    const Case cases[] = {
        {"36 lessons for one class",
         [](SSchool& s) {
             s.lessons["数学"] = {20};
             s.lessons["英语"] = {16};
             s.assignments = {{"A", "甲", 1, 1, "数学", 20}, {"B", "乙", 1, 1, "英语", 16}};
         }},
        {"a teacher with 36 lessons",
         [](SSchool& s) {
             s.classes = {3, 0, 0, 0, 0, 0};
             s.lessons["数学"] = {12};
             for (int c = 1; c <= 3; ++c)
                 s.assignments.push_back({"A", "甲", 1, c, "数学", 12});
         }},
        {"fewer periods for a subject than lessons",
         [](SSchool& s) {
             s.lessons["数学"] = {4};
             s.assignments = {{"A", "甲", 1, 1, "数学", 4}};
             s.subjectLevel = 1;
             s.allowed["数学"] = {{1, 1}, {2, 1}, {3, 1}};
         }},
        {"more physical education than the school can hold",
         [](SSchool& s) {
             s.classes = {2, 0, 0, 0, 0, 0};
             s.lessons["体育"] = {2};
             s.assignments = {{"A", "甲", 1, 1, "体育", 2}, {"B", "乙", 1, 2, "体育", 2}};
             s.subjectLevel = 1;
             s.allowed["体育"] = {{1, 2}, {1, 3}, {1, 4}};
             s.other.peLevel = 1;
             s.other.peSchoolMax = 1;
         }},
        {"more music than the school can hold",
         [](SSchool& s) {
             s.classes = {3, 0, 0, 0, 0, 0};
             s.lessons["音乐"] = {1};
             for (int c = 1; c <= 3; ++c)
                 s.assignments.push_back({"C", "丙", 1, c, "音乐", 1});
             s.subjectLevel = 1;
             s.allowed["音乐"] = {{1, 2}, {1, 3}};
             s.other.musicLevel = 1;
             s.other.musicSchoolMax = 1;
         }},
    };
    for (const auto& c : cases) {
        SSchool s = school;
        c.change(s);
        Write(s);
        const std::string before = folder.ReadBytes("COURSE.txt");
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        const SRunResult result = GenerateRun(settings, settings.Context());
        EXPECT_TRUE(result.refused) << c.what;
        EXPECT_FALSE(result.saved) << c.what;
        EXPECT_EQ(LastText(), "以上数据不可能排出完整的课程表,系统终止") << c.what;
        EXPECT_GE(viewer.lines.size(), 2u) << c.what; // the reasons come first
        for (int colour : viewer.Colours())
            EXPECT_EQ(colour, 255) << c.what;
        EXPECT_EQ(CountLines("成功"), 0) << c.what;
        EXPECT_TRUE(dialog.YesNoQuestions().empty()) << c.what;
        EXPECT_EQ(viewer.events.back(), "mode 1") << c.what;
        EXPECT_EQ(viewer.runEnded, 1) << c.what;
        EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before) << c.what;
    }
}

// Every lookup of a teacher number uses its first record, and so does the
// check before a run: a second record of the same number (here a
// 76-year-old woman under the age rule) neither refuses the run nor goes
// unmentioned.
TEST_F(GenerateRunTest, ADuplicateTeacherNumberIsJudgedByItsFirstRecord)
{
    school.teachers = {{"A", "甲", 2000, "男"}, {"A", "老", 1950, "女"}};
    school.lessons["数学"] = {6};
    school.assignments = {{"A", "甲", 1, 1, "数学", 6}};
    school.other.ageLevel = 1;
    school.other.femaleLessons = 2; // one lesson a day past 55
    Write(school);
    clock.year = 2026;
    dialog.QueueYesNo(false);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(result.refused);
    EXPECT_TRUE(result.complete);

    const CDataSet data(dialog, clock);
    const CSchoolCheck check(data, 2026);
    EXPECT_FALSE(check.HasInfeasible());
    std::vector<std::string> texts;
    for (const auto& problem : check.Problems())
        texts.push_back(problem.Describe());
    EXPECT_EQ(texts, std::vector<std::string> {
                         "JSDAWH.txt 第3行: 教师编号A与第2行重复, 排课只用第2行的教师(老这一行不起作用), "
                         "请改用一个新编号或删去一行"});
}

} // namespace

// A run never generates from data it could read only in part: a damaged
// file answered Ignore or Abort, a missing file, a file that is not GBK.
// Each refusal names the file, asks no save question and leaves the
// timetable as it was.
TEST_F(GenerateRunTest, DataReadOnlyInPartIsRefusedBeforeAnythingIsPlaced)
{
    struct Case {
        const char* what;
        const char* file;
        std::function<void(CTempDataFolder&)> spoil;
        std::vector<EDamageAnswer> answers;
    };
    const auto unclosed = [](CTempDataFolder& f) {
        std::string bytes = f.ReadBytes("JSDAWH.txt");
        bytes.erase(bytes.find("</techerinfo>"));
        f.WriteBytes("JSDAWH.txt", bytes);
    };
    const Case cases[] = {
        {"a teacher file without its end, answered Ignore", "JSDAWH.txt", unclosed,
         {EDamageAnswer::Ignore}},
        {"the same answered Retry, then Abort", "JSDAWH.txt", unclosed,
         {EDamageAnswer::Retry, EDamageAnswer::Abort}},
        {"a byte that is not GBK in a teacher's name", "JSDAWH.txt",
         [](CTempDataFolder& f) {
             std::string bytes = f.ReadBytes("JSDAWH.txt");
             bytes.insert(bytes.find("\t1990"), "\xFF");
             f.WriteBytes("JSDAWH.txt", bytes);
         },
         {}},
        {"the lesson counts missing", "KSWH.txt",
         [](CTempDataFolder& f) { std::filesystem::remove(f.Path() / "KSWH.txt"); }, {}},
    };
    school.lessons["数学"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "数学", 1}};
    for (const auto& c : cases) {
        Write(school, "<course>\n<1#1>\n\tA#英语\t\n</1#1>\n</course>\n");
        c.spoil(folder);
        const std::string before = folder.ReadBytes("COURSE.txt");
        viewer = CRecordingViewer();
        dialog.Clear();
        for (EDamageAnswer answer : c.answers)
            dialog.QueueDamaged(answer);
        dialog.QueueYesNo(true);

        const SRunResult result = GenerateRun(settings, settings.Context());
        EXPECT_TRUE(result.refused) << c.what;
        EXPECT_FALSE(result.complete) << c.what;
        EXPECT_FALSE(result.saved) << c.what;
        EXPECT_TRUE(dialog.YesNoQuestions().empty()) << c.what;
        EXPECT_EQ(CountLines("成功"), 0) << c.what;
        ASSERT_GE(viewer.lines.size(), 2u) << c.what;
        EXPECT_EQ(CountLines("数据文件未能完整读入: "), static_cast<int>(viewer.lines.size()) - 1)
            << c.what;
        EXPECT_NE(viewer.Texts()[0].find(c.file), std::string::npos) << viewer.Texts()[0];
        EXPECT_EQ(LastText(), "数据文件有缺失或损坏, 未排课; 请先改正这些文件") << c.what;
        EXPECT_EQ(viewer.runEnded, 1) << c.what;
        EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before) << c.what;
    }

    // Mended, the same data runs and asks to save; a school without a
    // timetable yet hears nothing of the missing COURSE.txt.
    Write(school);
    std::filesystem::remove(folder.Path() / "COURSE.txt");
    viewer = CRecordingViewer();
    dialog.Clear();
    dialog.QueueYesNo(true);
    const SRunResult mended = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(mended.complete);
    EXPECT_TRUE(mended.saved);
    EXPECT_EQ(dialog.YesNoQuestions().size(), 1u);
    EXPECT_TRUE(dialog.Reports().empty()) << dialog.Reports().front();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "COURSE.txt"));
}
