/*
 * Checks the rule that keeps a teacher out of the periods JSSJYS.txt blocks for him, from the
 * problems named before a run to the timetable saved after it. Each test puts a school or an
 * example into the fixture's folder and works on what is read back from there: GenerateRun,
 * CompleteTimetable and CExactSearch look for a timetable, CSchoolCheck lists what rules one out.
 * Several schools come in pairs, a tight one just short of room and a loose one that just fits, so
 * refusing too much fails as surely as refusing too little. Expected problems are compared as
 * whole texts, so a change of wording has to be made here as well.
 */
#include "RunTestSupport.h"

#include "engine/DataSet.h"

#include "constraints/TeacherTimeFile.h"
#include "engine/CompletionStage.h"
#include "engine/ExactSearch.h"
#include "engine/GenerateRun.h"
#include "engine/SchoolCheck.h"
#include "engine/SchoolModel.h"
#include "engine/TimetableAudit.h"
#include "foundation/SeededClock.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

#include <filesystem>
#include <regex>

namespace {

using namespace run_test;

// A class whose 数学 teacher 甲 is free at period 1 of every day only
// (five lessons, one a day by the even spread); `tight` blocks Friday's
// too, a hair too many.
SSchool PartTimeSchool(bool tight)
{
    SSchool school;
    school.lessons["数学"] = {5};
    school.lessons["英语"] = {4};
    school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
    school.assignments = {{"A", "甲", 1, 1, "数学", 5}, {"B", "乙", 1, 1, "英语", 4}};
    school.teacherTimeLevel = 1;
    // Blocking everything and then erasing period 1 of each day leaves exactly the free periods:
    // five in the loose school, four in the tight one, against five 数学 lessons. 乙 has no entry and
    // so is not bound by the rule.
    Slots blocked = AllSlots();
    for (int day = 1; day <= 5; ++day)
        if (!(tight && day == 5))
            blocked.erase({day, 1});
    school.blocked = {{"A", blocked}};
    return school;
}

class TeacherTimeRuleTest : public RunTest {
protected:
    // 甲's 数学 lessons in the saved timetable, as (day, period).
    Slots SavedLessonsOf(const std::string& teacher)
    {
        CScriptedDialog quiet;
        // A new CCourse reads the timetable from the data folder, so this sees what a run saved
        // and not what it held in memory.
        CCourse course(quiet, clock);
        Slots slots;
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                std::string id, subject;
                // Only class 1 of 初一 is looked at, and the teacher's number alone decides, not the
                // subject; in PartTimeSchool the two agree because A teaches nothing but 数学.
                if (course.GetLesson(1, 1, day, period, id, subject) && id == teacher)
                    slots.insert({day, period});
            }
        return slots;
    }
};

// Five lessons on five free periods can stand in one way only, so the saved slots can be compared
// for equality.
const Slots kFirstPeriods = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};

TEST_F(TeacherTimeRuleTest, TheWalkKeepsToTheFreePeriodsAndARunRefusesAWeekTooShort)
{
    Write(PartTimeSchool(false));
    dialog.QueueYesNo(true);
    SRunResult result = GenerateRun(settings, settings.Context());
    ASSERT_TRUE(result.complete) << LastText();
    EXPECT_FALSE(result.completionRan); // the walk alone
    EXPECT_EQ(SavedLessonsOf("A"), kFirstPeriods);

    // Four free periods cannot take five lessons. The run has to report refused, which sets it
    // apart from one that searched and came out incomplete; no answer is queued for its dialog.
    Write(PartTimeSchool(true));
    CRecordingViewer refusedViewer;
    CSequencedDialog refusedDialog(refusedViewer);
    // The settings hold plain pointers to these two locals from here on, so they must outlive
    // every later run made with the settings in this test.
    settings.viewer = &refusedViewer;
    settings.dialog = &refusedDialog;
    result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.refused);
    const auto texts = refusedViewer.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "JSSJYS.txt: 教师甲(A)每周至少要上5节课, 教师时间约束只留给他4个节次"),
              texts.end())
        << (texts.empty() ? "" : texts.front());
}

TEST_F(TeacherTimeRuleTest, TheRepairAndTheCompleteSearchKeepToTheFreePeriods)
{
    // The loose school shows that both searches find the one placement, the tight one that they
    // prove there is none instead of breaking the rule.
    for (const bool tight : {false, true}) {
        Write(PartTimeSchool(tight));
        settings.timeLimitSeconds = 0;
        {
            CScriptedDialog quiet;
            CCourse course(quiet, clock);
            CTecher_Course assignments(quiet, clock);
            // Starts from an empty timetable, so every lesson is placed by the completion and none
            // is left over from a walk.
            course.DeleteAll();
            const SCompletionResult result = CompleteTimetable(course, assignments, settings, settings.Context(), "补排");
            EXPECT_EQ(result.complete, !tight) << LastText();
            // Not finishing is not enough for the tight school: the log must say that the complete
            // search proved it impossible. For the loose one the audit must find no fault at all.
            if (tight)
                EXPECT_GE(CountLines("补排未完成(完整搜索已证明"), 1) << LastText();
            else
                EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
        }
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        CTecher_Course assignments(quiet, clock);
        CSchoolModel model;
        std::string problem;
        ASSERT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
        // The exact search is also asked directly, without the completion around it, so its own
        // verdict on the same school is seen.
        CExactSearch exact(model);
        const auto verdict = exact.Run({}, [] { return true; });
        EXPECT_EQ(verdict, tight ? CExactSearch::EVerdict::NoTimetable : CExactSearch::EVerdict::Found);
        // There is a placement to read only after Found. Placement() runs parallel to Units(), so
        // index i means the same unit in both, and a unit's subject is an index into Subjects().
        if (!tight) {
            for (std::size_t i = 0; i < model.Units().size(); ++i) {
                if (model.Subjects()[static_cast<std::size_t>(model.Units()[i].subject)] == "数学") {
                    EXPECT_EQ(CSchoolModel::PeriodOf(exact.Placement()[i]), 1);
                }
            }
        }
    }
}

// Level 0 switches the rule off: the tight school gets its timetable.
TEST_F(TeacherTimeRuleTest, LevelZeroSwitchesTheRuleOff)
{
    SSchool school = PartTimeSchool(true);
    // The blocked periods stay in the school and only the level changes, so the level alone must
    // make the difference between this and the refusal of the same school at level 1.
    school.teacherTimeLevel = 0;
    Write(school);
    dialog.QueueYesNo(true);
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.complete) << LastText();
}

// The checks before a run name the teacher, the subject group or the class.
TEST_F(TeacherTimeRuleTest, TheChecksNameWhatTheBlockedPeriodsLeaveWithoutRoom)
{
    struct SCase {
        const char* what;
        std::function<void(SSchool&)> make;
        std::string expected; // a problem's description
        // Severity is compared together with the text: Infeasible for a school that can have no
        // timetable, Warning for an entry that merely has no effect.
        SSchoolProblem::ESeverity severity;
    };
    auto afternoons = [] {
        Slots blocked;
        for (int day = 1; day <= 5; ++day)
            for (int period = 5; period <= 7; ++period)
                blocked.insert({day, period});
        return blocked;
    };
    const std::vector<SCase> cases = {
        {"the subject group of 数学 meets when 数学 may be taught",
         [&](SSchool& s) {
             // 数学 is allowed only in the 15 afternoon periods, and A is blocked at just those.
             // Alone, either rule leaves room for five lessons (15 periods or 20); together they
             // leave none, which is why the message names both files.
             s.subjectLevel = 1;
             s.allowed["数学"] = afternoons(); // the afternoons
             s.blocked = {{"A", afternoons()}};
         },
         "KMKCYS.txt, JSSJYS.txt: 初一(1)班: 数学每周5节, 但按科目节次约束和教师时间约束, 教这个班数学的甲(A)只有0个节次能上数学课",
         SSchoolProblem::ESeverity::Infeasible},
        {"a full week and every teacher away on Monday's first period",
         [&](SSchool& s) {
             // 30 lessons of 英语 and 5 of 数学 fill all 35 periods, so none may stay empty, yet
             // neither teacher can come on Monday's first. The weekly number of 乙's assignment is
             // raised along with the lesson count so that the two still agree.
             s.lessons["英语"] = {30};
             s.assignments.back().weekly = 30;
             s.blocked = {{"A", {{1, 1}}}, {"B", {{1, 1}}}};
         },
         "JSSJYS.txt: 初一(1)班每周35节课, 只有0个空节, 但按教师时间约束, 这个班所有的教师在星期一第一节都不能上课",
         SSchoolProblem::ESeverity::Infeasible},
        {"a section for a number nobody has",
         [&](SSchool& s) { s.blocked = {{"A", {{1, 1}}}, {"Z9", {{1, 1}}}}; },
         "JSSJYS.txt 第14行: 教师编号Z9不在教师档案中, 这一节的教师时间约束不起作用",
         SSchoolProblem::ESeverity::Warning},
    };
    for (const SCase& c : cases) {
        SSchool school = PartTimeSchool(false);
        c.make(school);
        Write(school);
        CScriptedDialog quiet;
        const CDataSet data(quiet, clock);
        // The check works from the written data and the year only; no run is started in this test.
        const CSchoolCheck check(data, clock.CurrentYear());
        std::vector<std::string> found;
        bool seen = false;
        for (const auto& problem : check.Problems()) {
            found.push_back(problem.Describe());
            // Text and severity must match on the same problem. Other problems may be reported
            // too, and all are collected for the failure message.
            seen = seen || (problem.Describe() == c.expected && problem.severity == c.severity);
        }
        EXPECT_TRUE(seen) << c.what << ": " << testing::PrintToString(found);
    }
}

// A spread subject needs its teacher every day: a day that leaves him
// fewer periods than the classes that need him then has no timetable, and
// a school a hair on the other side gets one.
TEST_F(TeacherTimeRuleTest, ADayThatCannotHoldEveryClassOfTheTeacherIsRefused)
{
    struct SCase {
        const char* what;
        // Builds either school of a pair, so that the two differ only in the detail under test.
        std::function<SSchool(bool tight)> make;
        std::string expected; // the tight school's problem
    };
    // Three classes of 初一, 语文 six a week each.
    auto threeClasses = [](SSchool& s) {
        s.classes = {3, 0, 0, 0, 0, 0};
        s.lessons["语文"] = {6};
    };
    // 甲 alone teaches 数学 in classes 1 and 2 and 物理 in class 3, whose
    // 物理 lessons are fixed; 乙 and 丙 give the rest.
    auto fixedElsewhere = [](SSchool& s) {
        s.classes = {3, 0, 0, 0, 0, 0};
        s.lessons["数学"] = {5};
        s.lessons["物理"] = {2};
        s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "男"}};
        // With five 数学 lessons a week and one needed every day, A owes classes 1 and 2 two lessons
        // on each day. His 物理 lessons in class 3 compete for the same days.
        s.assignments = {{"A", "甲", 1, 1, "数学", 5}, {"A", "甲", 1, 2, "数学", 5},
                         {"B", "乙", 1, 3, "数学", 5}, {"C", "丙", 1, 1, "物理", 2},
                         {"C", "丙", 1, 2, "物理", 2}, {"A", "甲", 1, 3, "物理", 2}};
    };
    const std::vector<SCase> cases = {
        {"a woman blocked on Friday morning, women kept out of Friday's period 7",
         [&](bool tight) {
             SSchool s;
             threeClasses(s);
             s.teachers = {{"B", "乙", 1990, "女"}};
             for (int c = 1; c <= 3; ++c)
                 s.assignments.push_back({"B", "乙", 1, c, "语文", 6});
             s.sexLevel = 1;
             s.femaleForbidden = {{5, 7}};
             s.teacherTimeLevel = 1;
             Slots morning;
             // Three classes need her on Friday, so three periods are the least that will do.
             // Tight blocks 1 to 4 and the rule for women takes 7, leaving 5 and 6; loose blocks 1
             // to 3 and leaves 4, 5 and 6. Both rules take part, so both files are named.
             for (int period = 1; period <= (tight ? 4 : 3); ++period)
                 morning.insert({5, period});
             s.blocked = {{"B", morning}};
             return s;
         },
         "JSSJYS.txt, XBYS.txt: 教师乙(B): 初一(1)班、初一(2)班和初一(3)班的语文只有她教, 每天都要有课(大于5原则), "
         "星期五她至少要上3节, 但按教师性别约束和教师时间约束她星期五只有2个节次能上这些课"
         "(星期五第五节、星期五第六节)"},
        {"a fixed lesson elsewhere takes one of two free periods",
         [&](bool tight) {
             SSchool s;
             fixedElsewhere(s);
             s.teacherTimeLevel = 1;
             Slots blocked;
             // Monday keeps periods 1 and 2 for the two classes. The fixed 物理 lesson takes period
             // 1 in the tight school and leaves one; in the loose school it stands on Tuesday and
             // Monday keeps both.
             for (int period = 3; period <= 7; ++period)
                 blocked.insert({1, period});
             s.blocked = {{"A", blocked}};
             s.fixed = {{"初一", "3", tight ? "1" : "2", "1", "物理", "A"}};
             return s;
         },
         "GDKC.txt, JSSJYS.txt: 教师甲(A): 初一(1)班和初一(2)班的数学只有他教, 每天都要有课(大于5原则), "
         "星期一他至少要上2节, 但按教师时间约束和固定课程他星期一只有1个节次能上这些课(星期一第二节)"},
        {"fixed lessons elsewhere fill an old teacher's day",
         [&](bool tight) {
             SSchool s;
             fixedElsewhere(s);
             s.teachers[0].birthYear = 1960;
             s.other.ageLevel = 1;
             // The daily bound is one below the number set, so 4 allows three lessons. Two fixed
             // on Monday leave room for one where two are needed; with the second moved to
             // Tuesday, each of the two days has one fixed lesson and room for exactly two more.
             s.other.maleLessons = 4; // three a day
             s.fixed = {{"初一", "3", "1", "1", "物理", "A"},
                        {"初一", "3", tight ? "1" : "2", tight ? "2" : "1", "物理", "A"}};
             return s;
         },
         "GDKC.txt, QTYS.txt: 教师甲(A): 初一(1)班和初一(2)班的数学只有他教, 每天都要有课(大于5原则), "
         "星期一他至少要上2节, 但他66岁, 每天最多上3节, 星期一已有他的2节固定课程"},
    };
    for (const SCase& c : cases)
        for (const bool tight : {true, false}) {
            // The optional files of the case before are gone.
            std::filesystem::remove(folder.PathOf("JSSJYS.txt"));
            std::filesystem::remove(folder.PathOf("GDKC.txt"));
            Write(c.make(tight));
            std::vector<std::string> found;
            bool seen = false;
            bool infeasible = false;
            {
                CScriptedDialog quiet;
                const CDataSet data(quiet, clock);
                const CSchoolCheck check(data, clock.CurrentYear());
                for (const auto& problem : check.Problems()) {
                    found.push_back(problem.Describe());
                    // The loose school must lack the expected problem and also be free of any
                    // other Infeasible one, otherwise it would be refused for a reason the case
                    // does not mean to test.
                    seen = seen || problem.Describe() == c.expected;
                    infeasible = infeasible || problem.severity == SSchoolProblem::ESeverity::Infeasible;
                }
            }
            EXPECT_EQ(seen, tight) << c.what << ": " << testing::PrintToString(found);
            EXPECT_EQ(infeasible, tight) << c.what << ": " << testing::PrintToString(found);
            if (tight)
                continue;
            // The viewer and the dialog belong to the fixture and live through all the cases;
            // clearing them makes the queued answer and LastText() belong to this run.
            viewer = CRecordingViewer();
            dialog.Clear();
            dialog.QueueYesNo(true);
            EXPECT_TRUE(GenerateRun(settings, settings.Context()).complete) << c.what << ": " << LastText();
        }
}

// Without JSSJYS.txt, and with one at level 0, a run says and saves the
// same, line for line and byte for byte.
TEST_F(TeacherTimeRuleTest, AnAbsentFileOrLevelZeroChangesNothing)
{
    // Runs the small example once, hands its messages out through log and returns the bytes of the
    // saved COURSE.txt. A JSSJYS.txt is written only when there is text for it.
    auto runOnce = [&](const std::string& teacherTimes, std::vector<std::string>& log) {
        folder.CopyExample("small");
        if (!teacherTimes.empty())
            folder.Write("JSSJYS.txt", teacherTimes);
        CRecordingViewer runViewer;
        CSequencedDialog runDialog(runViewer);
        runDialog.QueueYesNo(true);
        // Each run gets a new clock with the same seed and year, so a difference between two runs
        // can come only from the teacher times.
        CSeededClock seeded(11, 2026);
        // A copy of the settings takes the local pointers, and the fixture's own settings stay as
        // they were.
        STestRun run = settings;
        run.viewer = &runViewer;
        run.dialog = &runDialog;
        run.clock = &seeded;
        // The result is not looked at, because the log and the saved bytes are what the runs are
        // compared by.
        GenerateRun(run, run.Context());
        // Wall times aside.
        const std::regex seconds("用时[0-9.]+秒");
        // A text with "用时1.5秒" is logged as "用时秒", since elapsed time differs even between equal
        // runs.
        for (const auto& text : runViewer.Texts())
            log.push_back(std::regex_replace(text, seconds, "用时秒"));
        return folder.ReadBytes("COURSE.txt");
    };
    std::vector<std::string> without, levelZero, levelOne;
    const std::string saved = runOnce("", without);
    ASSERT_FALSE(saved.empty());
    // Two empty files or two nearly empty logs would be equal as well and prove nothing, so the
    // first run must have saved and said something.
    ASSERT_GT(without.size(), 10U);
    // Every teacher of the small school blocked at Monday's first period.
    STeacherTimeContent content;
    content.level = 0;
    {
        CScriptedDialog quiet;
        // The teachers come from the folder as the first run left it, so this has to stand after a
        // call of runOnce.
        CTecher teachers(quiet);
        for (int i = 0; i < teachers.GetCount(); ++i) {
            std::string id, name, sex;
            int year = 0;
            teachers.GetTeacherAt(i, id, name, year, sex);
            // Each teacher gets a real blocked period even at level 0; the file then has something
            // to enforce, and only its level keeps it quiet.
            content.teachers.push_back({id, wug::SlotBit(1, 1)});
        }
    }
    // The call fills levelZero, so the logs can be compared only after it.
    EXPECT_EQ(runOnce(CTeacherTimeFile::Format(content), levelZero), saved);
    EXPECT_EQ(levelZero, without);
    // The file is read: at level 1 Monday's first period stays free.
    content.level = 1;
    // Without these two checks, a run that never opened JSSJYS.txt would pass the comparisons
    // above.
    EXPECT_NE(runOnce(CTeacherTimeFile::Format(content), levelOne), saved);
    EXPECT_NE(levelOne, without);
}

} // namespace

// A refusal sends the clerk to the files of the rules it rests on, each of
// them and only those: the blocked periods to JSSJYS.txt, with the
// subjects' periods beside it when they take part.
TEST_F(TeacherTimeRuleTest, ARefusalNamesTheFilesOfTheRulesItRestsOn)
{
    struct SCase {
        const char* what;
        std::function<void(SSchool&)> make;
        std::string expected; // a problem's description
    };
    // 语文's teacher blocked at 第二、四、六节 every day: no two periods in a row.
    auto evenPeriods = [] {
        // Periods 1, 3, 5 and 7 remain, and no two of them are neighbours.
        Slots blocked;
        for (int day = 1; day <= 5; ++day)
            for (int period : {2, 4, 6})
                blocked.insert({day, period});
        return blocked;
    };
    // Six lessons on five days put two on one day, and these must be a double. The text is shared
    // by three cases, which differ only in the files named before it.
    const std::string noDouble = "初一(1)班: 语文要排一次连堂课, 但语文可排的节次中没有两节相连的(第四、五节之间不算连堂)";
    const std::vector<SCase> cases = {
        {"语文's teacher blocked at every other period, the subject free everywhere",
         [&](SSchool& s) { s.blocked = {{"A", evenPeriods()}}; }, "JSSJYS.txt: " + noDouble},
        {"the same with the subject's periods, which leave pairs of their own, set",
         [&](SSchool& s) {
             // The subject's own periods, 2 to 7, still hold pairs such as 2 and 3, so they are
             // not to blame. The teacher's blocked periods break every pair by themselves, and
             // KMKCYS.txt must not be named.
             s.subjectLevel = 1;
             for (int day = 1; day <= 5; ++day)
                 for (int period = 1; period <= 7; ++period)
                     if (period != 1)
                         s.allowed["语文"].insert({day, period});
             s.blocked = {{"A", evenPeriods()}};
         },
         "JSSJYS.txt: " + noDouble},
        {"语文 only in the mornings' first three periods, its teacher blocked at the second: both bind",
         [&](SSchool& s) {
             // The subject alone leaves the pairs 1-2 and 2-3, the teacher alone pairs such as
             // 5-6. Only together do they leave just 1 and 3, so both files must be named.
             s.subjectLevel = 1;
             for (int day = 1; day <= 5; ++day)
                 for (int period = 1; period <= 3; ++period)
                     s.allowed["语文"].insert({day, period});
             Slots second;
             for (int day = 1; day <= 5; ++day)
                 second.insert({day, 2});
             s.blocked = {{"A", second}};
         },
         "KMKCYS.txt, JSSJYS.txt: " + noDouble},
        {"two full classes whose own teachers are blocked where only one man is free",
         [&](SSchool& s) {
             s.classes = {2, 0, 0, 0, 0, 0};
             // Replaces the lessons set up in the loop, so 语文 is gone. Each class has 2 + 32 = 34
             // lessons in 35 periods, which gives the school two empty periods in all.
             s.lessons = {{"政治", {2}}, {"英语", {32}}};
             s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"D", "丁", 1990, "女"}};
             s.assignments = {{"A", "甲", 1, 1, "政治", 2}, {"A", "甲", 1, 2, "政治", 2},
                              {"B", "乙", 1, 1, "英语", 32}, {"D", "丁", 1, 2, "英语", 32}};
             const Slots evenings = {{1, 7}, {2, 7}, {3, 7}};
             // At these three periods only 甲 can teach, and he can take one of the two classes.
             // The other must stay empty each time: three empty periods are needed and two exist.
             s.blocked = {{"B", evenings}, {"D", evenings}};
         },
         "JSSJYS.txt: 全校各班每周共有2个空节, 但按科目节次约束和教师时间约束, 有些节次能上课的教师不够所有的班, "
         "至少要空出3个班次(星期一第七节1个、星期二第七节1个、星期三第七节1个)"},
    };
    for (const SCase& c : cases) {
        // The common start is one teacher with 语文 six times a week and the rule switched on; make
        // adds to it or replaces parts of it.
        SSchool school;
        school.lessons["语文"] = {6};
        school.teachers = {{"A", "甲", 1990, "男"}};
        school.assignments = {{"A", "甲", 1, 1, "语文", 6}};
        school.teacherTimeLevel = 1;
        c.make(school);
        Write(school);
        CScriptedDialog quiet;
        const CDataSet data(quiet, clock);
        const CSchoolCheck check(data, clock.CurrentYear());
        std::vector<std::string> found;
        for (const auto& problem : check.Problems())
            found.push_back(problem.Describe());
        EXPECT_NE(std::find(found.begin(), found.end(), c.expected), found.end())
            << c.what << ": " << testing::PrintToString(found);
    }
}

// The words of a refusal: "她" of a woman teacher, "他" of a man, and a
// day and period in words ("星期五第一节") wherever a message names one.
TEST_F(TeacherTimeRuleTest, MessagesSayHerOfAWomanAndDaysAndPeriodsInWords)
{
    struct SCase {
        const char* what;
        std::function<void(SSchool&)> make;
        std::string expected; // a problem's description
    };
    const std::vector<SCase> cases = {
        {"a woman with four free periods for five lessons",
         [](SSchool& s) {
             // 甲 is a man in PartTimeSchool. With the sex changed and the same four free periods
             // as in the next case, the pronoun is the only difference between the two messages.
             s.teachers[0].sex = "女";
             Slots blocked = AllSlots();
             for (int day = 1; day <= 4; ++day)
                 blocked.erase({day, 1});
             s.blocked = {{"A", blocked}};
         },
         "JSSJYS.txt: 教师甲(A)每周至少要上5节课, 教师时间约束只留给她4个节次"},
        {"a man with four free periods for five lessons",
         [](SSchool& s) {
             Slots blocked = AllSlots();
             for (int day = 1; day <= 4; ++day)
                 blocked.erase({day, 1});
             s.blocked = {{"A", blocked}};
         },
         "JSSJYS.txt: 教师甲(A)每周至少要上5节课, 教师时间约束只留给他4个节次"},
        {"a fixed lesson on Friday's first period, where its teacher is blocked",
         [](SSchool& s) {
             // The blocked period and the fixed lesson are the same slot. The problem is reported
             // against the line in GDKC.txt that holds the lesson, not against JSSJYS.txt.
             s.blocked = {{"A", {{5, 1}}}};
             s.fixed = {{"初一", "1", "5", "1", "数学", "A"}};
         },
         "GDKC.txt 第2行: 固定课程初一1班星期五第一节的数学(教师A): 教师时间约束不许这位教师在这一节上课"},
        {"a fixed lesson on a day beyond the week keeps its number",
         [](SSchool& s) { s.fixed = {{"初一", "1", "6", "2", "数学", "A"}}; },
         "GDKC.txt 第2行: 固定课程初一1班星期6第二节的数学(教师A): 星期应为1至5"},
    };
    for (const SCase& c : cases) {
        // A GDKC.txt written for an earlier case must not carry its fixed lesson into this one.
        std::filesystem::remove(folder.PathOf("GDKC.txt"));
        SSchool school = PartTimeSchool(false);
        // Drops the blocked periods of PartTimeSchool but keeps the rule's level at 1, so only
        // what a case blocks itself is in force.
        school.blocked.clear();
        c.make(school);
        Write(school);
        CScriptedDialog quiet;
        const CDataSet data(quiet, clock);
        const CSchoolCheck check(data, clock.CurrentYear());
        std::vector<std::string> found;
        for (const auto& problem : check.Problems())
            found.push_back(problem.Describe());
        EXPECT_NE(std::find(found.begin(), found.end(), c.expected), found.end())
            << c.what << ": " << testing::PrintToString(found);
    }
}
