/*
 * Checks how a timetable the walk could not finish is completed, from the repair search through
 * the complete search to the log lines and the question whether to save. Most tests fill an
 * SSchool, write it to the data folder and call GenerateRun; some call CompleteTimetable on a
 * timetable they prepared themselves. Results are judged by the recorded log, by the returned
 * fields and by reading the timetable back. The schools are tiny and built so that one rule
 * decides the outcome, so a changed number can turn a test into a different case.
 */
#include "RunTestSupport.h"

#include "engine/CompletionStage.h"
#include "engine/GenerateRun.h"
#include "engine/TimetableAudit.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <set>

namespace {

using namespace run_test;

class CompletionStageTest : public RunTest {
protected:
    // The base school is one class of the first grade and three teachers, of whom only 乙 is a
    // woman. The tests that limit women or set an age rely on that.
    CompletionStageTest()
    {
        school.classes = {1, 0, 0, 0, 0, 0};
        school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "男"}};
        // A small limit, so that the walk gives up after five rollbacks in a row without getting
        // deeper; the first test expects this number in the log and in the result.
        settings.stallRollbacks = 5;
    }

    // 物理 fits only where the walk put 政治 first; the walk then moves only
    // 英语, placed in between, back and forth for ever.
    void StallingSchool()
    {
        school.lessons["政治"] = {1};
        school.lessons["英语"] = {1};
        school.lessons["物理"] = {1};
        school.assignments = {{"A", "甲", 1, 1, "政治", 1}, {"B", "乙", 1, 1, "英语", 1},
                              {"C", "丙", 1, 1, "物理", 1}};
        school.subjectLevel = 1;
        // The only period open to 物理 is Monday's first, which 政治 takes when it is placed before
        // it.
        school.allowed["物理"] = {{1, 1}};
    }

    // 甲's two 政治 lessons may only go to periods 4 and 5 of Monday, and
    // one teacher may not hold both in one class: no timetable exists, but
    // no count of periods shows it.
    void HopelessSchool()
    {
        school.lessons["政治"] = {2};
        school.assignments = {{"A", "甲", 1, 1, "政治", 2}};
        school.subjectLevel = 1;
        // Two lessons and two periods, so a count finds room. Periods 4 and 5 do not adjoin
        // either, which rules out a double lesson, and one of the two lessons is always left over.
        school.allowed["政治"] = {{1, 4}, {1, 5}};
    }

    // The saved timetable read back and audited with the placement rules.
    std::vector<std::string> AuditSaved()
    {
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        CTecher_Course assignments(quiet, clock);
        return AuditTimetable(course, assignments);
    }
    std::string SavedCell(int day, int period)
    {
        // Reads the file again on each call, so it sees what was saved and not what a run holds in
        // memory. The answer is the teacher's code and the subject, such as C/物理.
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        std::string teacher, subject;
        course.GetLesson(1, 1, day, period, teacher, subject);
        return teacher + "/" + subject;
    }
    // Gives the first line that begins with the text, or -1 when there is none. A caller that
    // compares two positions must first know that the smaller one is not -1.
    int LineIndex(const std::string& start) const
    {
        const auto texts = viewer.Texts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (StartsWith(texts[i], start))
                return static_cast<int>(i);
        return -1;
    }

    SSchool school;
};

TEST_F(CompletionStageTest, AStalledWalkIsCompletedAndTheResultKeepsEveryRule)
{
    StallingSchool();
    Write(school);
    dialog.QueueYesNo(true);

    const SRunResult result = GenerateRun(settings, settings.Context());
    ASSERT_TRUE(result.complete) << LastText();
    EXPECT_TRUE(result.completionRan);
    EXPECT_EQ(result.rollbacks, 5);
    // All three lessons count here, the one the completion added as well; the walk itself had come
    // to two, as the log line below says.
    EXPECT_EQ(result.depth, 3);
    // One line to start (why and how far), one to close, then the optimiser.
    const auto texts = viewer.Texts();
    const int start = LineIndex("连续回滚5次未能排得更深");
    const int close = LineIndex("补排完成");
    ASSERT_GE(start, 0);
    ASSERT_GT(close, start);
    EXPECT_NE(texts[static_cast<std::size_t>(start)].find("转入补排: 已排2节, 还有1节未排"),
              std::string::npos)
        << texts[static_cast<std::size_t>(start)];
    // Also fails when the optimiser's line is missing: LineIndex then gives -1, and close is above
    // 0 by now.
    EXPECT_LT(close, LineIndex("正在进行优化......"));
    EXPECT_EQ(LastText(), "排课结束");
    EXPECT_EQ(CountLines("回滚次数过多"), 0);

    ASSERT_TRUE(result.saved);
    // 物理 has ended up in its only period, so the completion must have moved the lesson that the
    // walk had put there.
    EXPECT_EQ(SavedCell(1, 1), "C/物理");
    EXPECT_EQ(AuditSaved(), std::vector<std::string> {});
}

TEST_F(CompletionStageTest, LessonsWithoutATeacherStopTheStageAndKeepTheWalksState)
{
    StallingSchool();
    school.lessons["劳技"] = {1}; // and nobody to teach it
    Write(school);

    // A run does not start on it: check calls it a problem to fix.
    dialog.QueueYesNo(true);
    SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(LastText(), "有1个问题必须改正后才能排课,系统终止");
    EXPECT_EQ(CountLines("成功"), 0);
    // The queued yes was never asked for: a refused run ends before the question whether to save.
    EXPECT_TRUE(dialog.YesNoQuestions().empty());
    EXPECT_FALSE(result.saved);

    // The stage itself, on a state a walk left, says so and keeps it.
    viewer.lines.clear();
    CScriptedDialog quiet;
    CCourse course(quiet, clock);
    CTecher_Course assignments(quiet, clock);
    course.DeleteAll();
    course.SetLesson(1, 1, 1, 1, "A", "政治");
    // The lesson is entered in the assignments as well as in the timetable, so the two agree as
    // they would after a walk.
    ASSERT_TRUE(assignments.AddLesson("A", 1, 1, "政治"));
    const SCompletionResult stage = CompleteTimetable(course, assignments, settings, settings.Context(), "补排");
    EXPECT_FALSE(stage.complete);
    EXPECT_EQ(LastText(), "找不到足够的教初一年级(1)班(劳技)的教师, 无法补排");
    EXPECT_EQ(viewer.Colours().back(), 255);
    std::string teacher, subject;
    course.GetLesson(1, 1, 1, 1, teacher, subject);
    // The placed lesson is still there: the stage gave up without clearing what it was handed.
    EXPECT_EQ(teacher + "/" + subject, "A/政治");
}

TEST_F(CompletionStageTest, TheSameSeedGivesTheSameTimetable)
{
    // A class that fills most of its week, several teachers sharing periods.
    school.classes = {3, 0, 0, 0, 0, 0};
    school.lessons["语文"] = {6};
    school.lessons["数学"] = {6};
    school.lessons["英语"] = {5};
    school.lessons["体育"] = {3};
    school.lessons["音乐"] = {2};
    school.subjectLevel = 1;
    // 体育 may use 6 periods on each of 5 days, 30 in all. With one class at a time the three
    // classes need 9 of them, so the limit binds without making the school impossible.
    for (int day = 1; day <= 5; ++day)
        for (int period = 2; period <= 7; ++period)
            school.allowed["体育"].insert({day, period});
    // 音乐 has 3 periods a day, 15 in the week, for the 6 lessons of the three classes.
    for (int day = 1; day <= 5; ++day)
        for (int period = 5; period <= 7; ++period)
            school.allowed["音乐"].insert({day, period});
    school.other.peLevel = 1;
    school.other.peSchoolMax = 1;
    school.other.musicLevel = 1;
    school.other.musicSchoolMax = 1;
    for (int c = 1; c <= 3; ++c) {
        school.assignments.push_back({"A", "甲", 1, c, "语文", 6});
        school.assignments.push_back({"B", "乙", 1, c, "数学", 6});
        // 丙 teaches 英语 in the first two classes and 甲 in the third. 甲 thus has 6 + 6 + 6 + 5 = 23
        // lessons, and the classes cannot be filled independently of each other.
        school.assignments.push_back({c == 3 ? "A" : "C", c == 3 ? "甲" : "丙", 1, c, "英语", 5});
        school.assignments.push_back({"D", "丁", 1, c, "体育", 3});
        school.assignments.push_back({"E", "戊", 1, c, "音乐", 2});
    }
    school.teachers.push_back({"D", "丁", 1990, "男"});
    school.teachers.push_back({"E", "戊", 1960, "女"});
    school.other.ageLevel = 1;
    school.other.femaleAge = 55;
    // The limit is one above what is allowed. Two lessons a day give 戊 room for 10 in the week,
    // and she has 6.
    school.other.femaleLessons = 3; // 戊: two lessons a day
    Write(school);

    std::vector<std::string> runs;
    for (int round = 0; round < 2; ++round) {
        // The first round saves a timetable into the same folder, so the data are written again;
        // viewer and dialog are emptied too, and both rounds begin alike.
        Write(school);
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        CFakeClock seeded; // the same calendar seconds both times
        // Points to a clock that lives only to the end of this round. A run added after the loop
        // has to set settings.clock again first.
        settings.clock = &seeded;
        // One rollback without getting deeper is enough here, so the walk gives way at once and
        // the completion has to be repeatable as well.
        settings.stallRollbacks = 1;
        const SRunResult result = GenerateRun(settings, settings.Context());
        ASSERT_TRUE(result.complete) << LastText();
        EXPECT_EQ(AuditSaved(), std::vector<std::string> {});
        // Kept as raw bytes, so a difference in order or layout counts as much as a different
        // lesson.
        runs.push_back(folder.ReadBytes("COURSE.txt"));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(CompletionStageTest, TheStopEndsTheStageAtItsNextCheckAndOffersTheDeepestState)
{
    HopelessSchool();
    Write(school);
    settings.timeLimitSeconds = 0; // no limit: only the stop ends it
    clock.wallStep = 10;           // a progress line every hundred checks
    // The viewer calls this while the line is being logged, so the stop comes from inside the run
    // at a known point, with no second thread or real waiting.
    viewer.onLine = [&](const std::string& line) {
        if (line.find("补排中") != std::string::npos)
            running = 0;
    };
    dialog.QueueYesNo(true);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.stopped);
    // Exactly one progress line: it set the stop, and a second would mean that the stage had
    // worked on past its next check.
    EXPECT_EQ(CountLines("补排中"), 1);
    EXPECT_GE(LineIndex("补排未完成(已停止): 最多排了1/2节, 还有1节未排"), 0) << LastText();
    EXPECT_EQ(LastText(), "未排的课: 初一(1)班政治(甲)");
    EXPECT_EQ(CountLines("正在进行优化"), 0);
    // The question says how far the run got, with No offered first.
    EXPECT_EQ(dialog.YesNoQuestions(), std::vector<std::string> {"排课未完成(已排1/2节), 是否存盘"});
    // The dialog keeps the questions that offer No first in a list of their own; equal lists mean
    // that the one question asked was of that kind.
    EXPECT_EQ(dialog.DefaultNoQuestions(), dialog.YesNoQuestions());
    // The yes saves even an unfinished timetable, here with one of the two lessons.
    ASSERT_TRUE(result.saved);
    EXPECT_EQ(result.bestDepth, 1);
}

TEST_F(CompletionStageTest, ATimeLimitThatRunsOutSaysHowFarItGot)
{
    HopelessSchool();
    Write(school);
    settings.timeLimitSeconds = 2;
    clock.wallStep = 50;
    dialog.QueueYesNo(false);

    // Read before the run, to show at the end that answering no leaves the saved timetable byte
    // for byte as it was.
    const std::string before = folder.ReadBytes("COURSE.txt");
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(result.complete);
    // A time limit that runs out is not a stop: the flag stays false, and only the log line gives
    // the reason.
    EXPECT_FALSE(result.stopped);
    EXPECT_GE(LineIndex("补排未完成(超过排课时限2秒): 最多排了1/2节, 还有1节未排"), 0) << LastText();
    EXPECT_EQ(LastText(), "未排的课: 初一(1)班政治(甲)");
    EXPECT_GE(CountLines("补排中"), 1);
    EXPECT_EQ(viewer.Colours().back(), 255);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
}

// When the repair search stops getting further, the complete search takes
// over: here it proves that no timetable exists, which no count of periods
// shows, and the run says so with the lesson that is left over.
TEST_F(CompletionStageTest, AStuckRepairHandsOverToTheCompleteSearchWhichProvesNoTimetable)
{
    HopelessSchool();
    Write(school);
    // Without a time limit only the count of steps can end the repair, so the hand-over does not
    // depend on how fast the machine is.
    settings.timeLimitSeconds = 0;
    dialog.QueueYesNo(false);

    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.stopped);
    const int handOver = LineIndex("补排500000步未能排得更多(最多1/2节), 转入完整搜索");
    const int verdict = LineIndex("补排未完成(完整搜索已证明: 按现有的排课规则和任课安排排不出完整的课程表): "
                                  "最多排了1/2节, 还有1节未排");
    EXPECT_GE(handOver, 0) << LastText();
    // The order matters: the verdict must follow the hand-over. A missing verdict gives -1 and
    // fails here too.
    EXPECT_GT(verdict, handOver) << LastText();
    EXPECT_EQ(LastText(), "未排的课: 初一(1)班政治(甲)");
}

// After the proof the log names the smallest change of the clerk's settings
// that gives a timetable, before the lessons left over.
TEST_F(CompletionStageTest, AfterTheProofTheLogNamesTheSmallestChange)
{
    HopelessSchool();
    Write(school);
    settings.timeLimitSeconds = 0;
    dialog.QueueYesNo(false);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(result.complete);
    const int verdict = LineIndex("补排未完成(完整搜索已证明");
    ASSERT_GE(verdict, 0) << LastText();
    const auto texts = viewer.Texts();
    // Guards the two lines read by index below: the change directly after the verdict, then the
    // lessons left over.
    ASSERT_GT(texts.size(), static_cast<std::size_t>(verdict + 2));
    const std::string& change = texts[static_cast<std::size_t>(verdict + 1)];
    // The text is compared only up to 星期, so the test does not fix which day and period the search
    // proposes.
    EXPECT_TRUE(StartsWith(change, "最小的改动: 在科目节次约束中允许政治排在星期")) << change;
    // The other way out: with one 政治 lesson instead of two, a single one of the two periods is
    // enough.
    EXPECT_NE(change.find(", 或在课时维护中把初一政治每周的课时从2节减为1节"), std::string::npos) << change;
    EXPECT_EQ(texts[static_cast<std::size_t>(verdict + 2)], "未排的课: 初一(1)班政治(甲)");
}

// Three classes' 体育 in Monday's first two periods, one class at a time
// (the checks before a run would refuse it; the stage is asked directly).
// The complete search logs its progress: the time used and what is still
// missing, the size of its formula only when verbose; a stop during it ends
// the stage without a verdict.
TEST_F(CompletionStageTest, TheCompleteSearchSaysWhatItStillLooksForAndEndsAtTheStop)
{
    school.classes = {3, 0, 0, 0, 0, 0};
    school.lessons["体育"] = {1};
    school.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1}, {"C", "丙", 1, 3, "体育", 1}};
    school.subjectLevel = 1;
    school.allowed["体育"] = {{1, 1}, {1, 2}};
    school.other.peLevel = 1;
    // One class at a time in two periods makes room for two lessons, and three are wanted. One
    // class is always left over, hence 2/3 in the closing line.
    school.other.peSchoolMax = 1;
    Write(school);
    settings.timeLimitSeconds = 0;
    clock.wallStep = 400;
    for (const bool verbose : {false, true}) {
        viewer.lines.clear();
        settings.verbose = verbose;
        // Set back for each round, because the callback below cleared it in the round before;
        // otherwise the second round would be stopped from the start.
        running = 1;
        viewer.onLine = [&](const std::string& line) {
            if (line.find("完整搜索中") != std::string::npos)
                running = 0;
        };
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        CTecher_Course assignments(quiet, clock);
        course.DeleteAll();
        const SCompletionResult result = CompleteTimetable(course, assignments, settings, settings.Context(), "补排");
        EXPECT_FALSE(result.complete);
        EXPECT_TRUE(result.stopped);
        const int progress = LineIndex("完整搜索中: 用时");
        ASSERT_GE(progress, 0) << LastText();
        const std::string line = viewer.Texts()[static_cast<std::size_t>(progress)];
        EXPECT_NE(line.find("秒, 还在找: 初一(3)班体育 1节"), std::string::npos) << line;
        // Compares two truth values, so one line covers both rounds: the count of variables must
        // be present when verbose and absent when not.
        EXPECT_EQ(line.find("个变量") != std::string::npos, verbose) << line;
        EXPECT_GE(LineIndex("补排未完成(已停止): 最多排了2/3节"), 0) << LastText();
        // A search cut short has proved nothing, so neither a proof nor a proposed change may be
        // logged.
        EXPECT_EQ(LineIndex("最小的改动"), -1);
        EXPECT_EQ(LineIndex("补排未完成(完整搜索已证明"), -1);
    }
}

// Two teachers of a class's 语文 have two lessons each, so either may give
// the double lesson. 甲, the first, may teach only Monday's periods 2, 3
// and 5, and must also give the other class its 政治 in period 2 or 3: the
// only pair of periods left to him is never free. The repair search, which
// keeps the teacher the model picked, gets stuck; the complete search must
// not take that for a proof but give the double lesson to 乙.
TEST_F(CompletionStageTest, TheCompleteSearchGivesTheDoubleLessonToWhicheverTeacherCanTakeIt)
{
    school.classes = {2, 0, 0, 0, 0, 0};
    school.lessons["语文"] = {4};
    school.lessons["政治"] = {1};
    school.teachers = {{"A", "甲", 1990, "女"}, {"B", "乙", 1990, "男"}, {"C", "丙", 1990, "男"}};
    school.assignments = {{"A", "甲", 1, 1, "语文", 2}, {"B", "乙", 1, 1, "语文", 2},
                          {"C", "丙", 1, 2, "语文", 4}, {"C", "丙", 1, 1, "政治", 1},
                          {"A", "甲", 1, 2, "政治", 1}};
    // 甲 is the only woman in this school, so the periods closed to women bind her alone. The
    // periods erased from the set below are the ones left to her.
    school.sexLevel = 1;
    school.femaleForbidden = AllSlots();
    for (const Slot& slot : {Slot {1, 2}, Slot {1, 3}, Slot {1, 5}})
        school.femaleForbidden.erase(slot);
    school.subjectLevel = 1;
    // 甲 has three lessons for periods 2, 3 and 5. If the other class's 政治 takes 2, she has 3 and 5
    // left, two single lessons; if it takes 3, she has 2 and 5. Only 2 and 3 would make a double
    // lesson.
    school.allowed["政治"] = {{1, 2}, {1, 3}};
    Write(school);
    settings.timeLimitSeconds = 0;

    CScriptedDialog quiet;
    CCourse course(quiet, clock);
    CTecher_Course assignments(quiet, clock);
    course.DeleteAll();
    const SCompletionResult result = CompleteTimetable(course, assignments, settings, settings.Context(), "补排");
    ASSERT_TRUE(result.complete) << LastText();
    // Shows that the repair really got stuck first; without this line the test could pass without
    // the complete search doing anything.
    EXPECT_GE(LineIndex("补排500000步未能排得更多"), 0) << LastText();
    EXPECT_GE(LineIndex("补排完成(完整搜索)"), 0) << LastText();
    EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
    // 乙 gives the double lesson, 甲 two single lessons.
    std::set<std::string> pairs; // teachers of two 语文 lessons in a row
    // The inner loop ends at 6 because it reads the next period as well. A pair counts only with
    // the same teacher in both, and 4 with 5 is left out because the break between them makes it
    // no double lesson.
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period < 7; ++period) {
            std::string t1, s1, t2, s2;
            course.GetLesson(1, 1, day, period, t1, s1);
            course.GetLesson(1, 1, day, period + 1, t2, s2);
            if (period != 4 && s1 == "语文" && s2 == "语文" && t1 == t2)
                pairs.insert(t1);
        }
    EXPECT_EQ(pairs, std::set<std::string> {"B"});
}

// Data that the periods the rules leave cannot hold are refused before
// anything is placed, with the class or teacher and the rules that clash.
TEST_F(CompletionStageTest, SchoolsInfeasibleByAHairAreRefusedWithTheReason)
{
    // Each case names itself, changes a copy of the base school and gives the text that some log
    // line must contain. The numbers miss by as little as possible, so a check that counts too
    // generously would let the school through.
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas below may not capture anything; whatever a case
        // needs has to come from the school passed in.
        void (*change)(SSchool&);
        std::string reason;
    } cases[] = {
        {"a teacher one period short",
         [](SSchool& s) {
             s.classes = {2, 0, 0, 0, 0, 0};
             s.lessons["政治"] = {2};
             // 2 + 2 = 4 lessons for 甲 against three open periods. Each class alone would fit;
             // only the teacher's total shows the clash.
             s.assignments = {{"A", "甲", 1, 1, "政治", 2}, {"A", "甲", 1, 2, "政治", 2}};
             s.subjectLevel = 1;
             s.allowed["政治"] = {{1, 1}, {1, 2}, {1, 3}};
         },
         "教师甲(A): 只有他能上的政治每周共4节, 但只能排在星期一第一节、星期一第二节、星期一第三节"},
        {"an old teacher one day short",
         [](SSchool& s) {
             s.lessons["政治"] = {5};
             s.lessons["历史"] = {5};
             s.assignments = {{"B", "乙", 1, 1, "政治", 5}, {"B", "乙", 1, 1, "历史", 5}};
             // Born in 1960, 乙 counts as 66 by the test clock. Two lessons a day on the four open
             // days make 8, and she has 10.
             s.teachers[1].birthYear = 1960;
             s.subjectLevel = 1;
             for (int day = 1; day <= 4; ++day)
                 for (int period = 1; period <= 7; ++period) {
                     s.allowed["政治"].insert({day, period});
                     s.allowed["历史"].insert({day, period});
                 }
             s.other.ageLevel = 1;
             s.other.femaleLessons = 3; // two a day
         },
         "教师乙(B): 只有她能上的历史和政治每周共10节, 但66岁每天最多2节, 一周最多能上8节"},
        {"two afternoon subjects one period short together",
         [](SSchool& s) {
             s.lessons["体育"] = {2};
             s.lessons["音乐"] = {2};
             s.assignments = {{"A", "甲", 1, 1, "体育", 2}, {"B", "乙", 1, 1, "音乐", 2}};
             s.subjectLevel = 1;
             // Three periods hold either subject's two lessons, but not the four of both together.
             s.allowed["体育"] = {{1, 5}, {1, 6}, {1, 7}};
             s.allowed["音乐"] = {{1, 5}, {1, 6}, {1, 7}};
         },
         "初一(1)班: 体育和音乐每周共4节, 按科目节次约束只能排在星期一第五节、星期一第六节、星期一第七节"},
        {"a spread subject with a day without periods",
         [](SSchool& s) {
             s.lessons["数学"] = {5};
             s.assignments = {{"A", "甲", 1, 1, "数学", 5}};
             s.subjectLevel = 1;
             // Four days of seven periods are 28, far more than the five lessons need. The clash
             // is Friday, which has none although each day must get one.
             for (int day = 1; day <= 4; ++day)
                 for (int period = 1; period <= 7; ++period)
                     s.allowed["数学"].insert({day, period});
         },
         "初一(1)班: 数学每周5节, 须均匀排在五天里(大于5原则), 但每天可排的节次只有星期一7节、星期二7节、"
         "星期三7节、星期四7节、星期五0节"},
        {"periods closed to women with too few men to teach every class",
         [](SSchool& s) {
             s.classes = {2, 0, 0, 0, 0, 0};
             s.lessons["政治"] = {2};
             // 32 + 2 = 34 lessons in a week of 35 leave each class one free period, two in the
             // school. In the three periods closed to women only 甲 can teach, and only one class,
             // so three would have to stay free.
             s.lessons["英语"] = {32};
             s.teachers.push_back({"D", "丁", 1990, "女"});
             s.assignments = {{"A", "甲", 1, 1, "政治", 2}, {"A", "甲", 1, 2, "政治", 2},
                              {"B", "乙", 1, 1, "英语", 32}, {"D", "丁", 1, 2, "英语", 32}};
             s.sexLevel = 1;
             s.femaleForbidden = {{1, 7}, {2, 7}, {3, 7}};
         },
         "XBYS.txt: 全校各班每周共有2个空节, 但按科目节次约束和教师性别约束, 有些节次能上课的教师不够所有的班, "
         "至少要空出3个班次(星期一第七节1个、星期二第七节1个、星期三第七节1个)"},
        {"one man for two full classes in the periods closed to women",
         [](SSchool& s) {
             s.classes = {2, 1, 0, 0, 0, 0};
             s.lessons["政治"] = {2, 0};
             s.lessons["英语"] = {32, 0};
             // The second grade's class has 10 free periods, so the school's total no longer shows
             // the clash. The two full classes must fill 2 x 3 - 2 = 4 places in the three closed
             // periods, and 甲 can fill 3.
             s.lessons["数学"] = {0, 25};
             s.teachers.push_back({"D", "丁", 1990, "女"});
             s.assignments = {{"A", "甲", 1, 1, "政治", 2}, {"A", "甲", 1, 2, "政治", 2},
                              {"B", "乙", 1, 1, "英语", 32}, {"D", "丁", 1, 2, "英语", 32},
                              {"C", "丙", 2, 1, "数学", 25}};
             s.sexLevel = 1;
             s.femaleForbidden = {{1, 7}, {2, 7}, {3, 7}};
         },
         "XBYS.txt: 星期一第七节、星期二第七节、星期三第七节能上课的教师太少: 各班在这些节次至少要上4节课, "
         "按科目节次约束和教师性别约束, 各班自己的教师最多只能上3节(初一(1)班、初一(2)班)"},
        {"music teachers kept by their sex to periods the school limit cannot share",
         [](SSchool& s) {
             s.classes = {4, 0, 0, 0, 0, 0};
             s.lessons["音乐"] = {1};
             s.teachers.push_back({"D", "丁", 1990, "女"});
             s.assignments = {{"B", "乙", 1, 1, "音乐", 1}, {"B", "乙", 1, 2, "音乐", 1},
                              {"D", "丁", 1, 3, "音乐", 1}, {"A", "甲", 1, 4, "音乐", 1}};
             s.subjectLevel = 1;
             s.allowed["音乐"] = {{1, 5}, {1, 6}, {2, 5}, {2, 6}};
             s.sexLevel = 1;
             // The women keep the two fifth periods, one class in each, but have three classes to
             // teach. With 甲's class that makes 3 of 4, although four periods are open for four
             // lessons.
             s.femaleForbidden = {{1, 6}, {2, 6}};
             s.other.musicLevel = 1;
             s.other.musicSchoolMax = 1;
         },
         "QTYS.txt, KMKCYS.txt, XBYS.txt: 全校每周4节音乐课, 但教音乐的乙(B)和丁(D)按科目节次约束和教师性别约束能上音乐的节次里, "
         "每节最多1个班上音乐课, 只排得下3节"},
        {"the school's and the grades' 体育 limits, each with room, too few together for the men",
         [](SSchool& s) {
             s.classes = {2, 1, 1, 0, 0, 0};
             s.lessons["体育"] = {1, 1, 1};
             s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "男"},
                           {"D", "丁", 1990, "女"}, {"E", "戊", 1990, "女"}};
             s.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1},
                              {"D", "丁", 2, 1, "体育", 1}, {"E", "戊", 3, 1, "体育", 1}};
             s.subjectLevel = 1;
             s.allowed["体育"] = {{1, 1}, {1, 2}};
             s.sexLevel = 1;
             s.femaleForbidden = {{1, 2}};
             s.other.peLevel = 1;
             s.other.peSchoolMax = 2;
             // Both women's classes need the first period, which fills the school's limit of 2.
             // That leaves the second for 甲 and 乙, whose classes are of one grade and may not
             // share it, so 3 of 4 fit.
             s.other.peGradeMax = 1;
         },
         "按科目节次约束和教师性别约束能上体育的节次里, 每节全校最多2个班、每个年级最多1个班上体育课, "
         "只排得下3节"},
        {"one man for two grades that must both have 体育 in the period closed to women",
         [](SSchool& s) {
             s.classes = {2, 2, 0, 0, 0, 0};
             s.lessons["体育"] = {1, 1};
             s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "女"}};
             s.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"A", "甲", 2, 1, "体育", 1},
                              {"B", "乙", 1, 2, "体育", 1}, {"C", "丙", 2, 2, "体育", 1}};
             s.subjectLevel = 1;
             s.allowed["体育"] = {{1, 1}, {1, 2}};
             s.sexLevel = 1;
             s.femaleForbidden = {{1, 2}};
             s.other.peLevel = 1;
             s.other.peSchoolMax = 3;
             // The women's classes take each grade's one place in the first period. Both of 甲's
             // classes are then pushed into the second, where he can teach only one.
             s.other.peGradeMax = 1;
         },
         "QTYS.txt, KMKCYS.txt, XBYS.txt: 星期一第二节: 每节每个年级最多1个班上体育课, 其他节次排不下, 这一节初一至少要有1个班、"
         "初二至少要有1个班上体育课, 但按科目节次约束和教师性别约束这一节能上这些班体育课的教师只有甲(A), "
         "最多能上1个班"},
        {"a period the school's 体育 must fill, with the grades' limit and a teacher of two grades",
         [](SSchool& s) {
             s.classes = {3, 3, 3, 0, 0, 0};
             s.lessons["体育"] = {2, 1, 1};
             s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "男"}, {"C", "丙", 1990, "男"},
                           {"D", "丁", 1990, "男"}, {"E", "戊", 1990, "女"}, {"F", "己", 1990, "女"},
                           {"G", "庚", 1990, "女"}, {"H", "辛", 1990, "女"}};
             s.assignments = {{"A", "甲", 1, 1, "体育", 2}, {"B", "乙", 1, 2, "体育", 2},
                              {"C", "丙", 1, 3, "体育", 2}, {"D", "丁", 2, 1, "体育", 1},
                              {"E", "戊", 2, 2, "体育", 1}, {"F", "己", 2, 3, "体育", 1},
                              {"D", "丁", 3, 1, "体育", 1}, {"G", "庚", 3, 2, "体育", 1},
                              {"H", "辛", 3, 3, "体育", 1}};
             s.subjectLevel = 1;
             s.allowed["体育"] = {{1, 1}, {1, 2}, {1, 3}};
             s.sexLevel = 1;
             s.femaleForbidden = {{1, 3}};
             s.other.peLevel = 1;
             s.other.peSchoolMax = 4;
             // 6 + 3 + 3 = 12 lessons in three periods of at most 4 leave no slack, so the third
             // needs 4 too. There the grade limit lets in two of 甲, 乙 and 丙, and 丁 can take one
             // class in spite of his two grades: 3.
             s.other.peGradeMax = 2;
         },
         "QTYS.txt, KMKCYS.txt, XBYS.txt: 星期一第三节: 每节全校最多4个班、每个年级最多2个班上体育课, 其他节次排不下, "
         "这一节全校至少要有4个班上体育课, 但按科目节次约束和教师性别约束这一节能上这些班体育课的教师只有"
         "甲(A)、乙(B)、丙(C)和丁(D), 最多能上3个班"},
        {"a double lesson without adjacent periods",
         [](SSchool& s) {
             s.lessons["语文"] = {2};
             s.assignments = {{"A", "甲", 1, 1, "语文", 2}};
             s.subjectLevel = 1;
             // Four periods for two lessons, but 1 and 3 do not touch and 4 and 5 are parted by
             // the break, so no pair is left.
             s.allowed["语文"] = {{1, 1}, {1, 3}, {2, 4}, {2, 5}};
         },
         "初一(1)班: 语文要排一次连堂课, 但语文可排的节次中没有两节相连的(第四、五节之间不算连堂)"},
    };
    for (const auto& c : cases) {
        // A copy for each case, so that no change reaches the next one; fields a case does not set
        // keep the fixture's values.
        SSchool s = school;
        c.change(s);
        Write(s);
        viewer = CRecordingViewer();
        dialog.Clear();
        const SRunResult result = GenerateRun(settings, settings.Context());
        // EXPECT, so that one failing case does not hide the ones after it; its name in the
        // message tells them apart.
        EXPECT_TRUE(result.refused) << c.what;
        const auto texts = viewer.Texts();
        // The reason may stand anywhere in any line, since some cases give only the part of the
        // message that matters.
        EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                               [&](const std::string& t) {
                                   return t.find(c.reason) != std::string::npos;
                               }),
                  texts.end())
            << c.what << ": " << (texts.empty() ? std::string() : texts.front());
        EXPECT_EQ(CountLines("成功"), 0) << c.what;
    }
}

} // namespace
