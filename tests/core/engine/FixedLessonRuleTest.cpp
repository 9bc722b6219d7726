/*
 * Checks that lessons fixed in GDKC.txt keep their cells through the walk, the completion, the
 * complete search, the optimiser and the exchange check, and that lessons which cannot stand are
 * refused before a run. The first fixture writes tiny schools built in memory, where one fixed
 * lesson decides whether a timetable exists; the second runs the bundled small school and compares
 * seeds. In both, the data goes to the folder first and is then read by newly built objects, so
 * the order of writing and constructing matters. Tests that call the completion or the model
 * directly must put the fixed lessons into the grid themselves.
 */
#include "RunTestSupport.h"

#include "engine/DataSet.h"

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
#include "timetable/Course_Element.h"

#include <regex>

namespace {

using namespace run_test;

using Fields = std::vector<std::string>;

// Two classes of 初一; 甲 teaches class 1 数学 and is free only at period 1
// (five lessons, one a day by the even spread), 丙 class 2's 数学, 乙 英语 in
// both. Class 1 has a fixed 数学 lesson on Monday and a fixed 英语 lesson on
// Friday; `tight` puts the 英语 lesson at Friday's first period, the one
// 甲 needs.
SSchool FixedSchool(bool tight)
{
    SSchool school;
    school.classes = {2, 0, 0, 0, 0, 0};
    school.lessons["数学"] = {5};
    school.lessons["英语"] = {4};
    school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "男"}};
    school.assignments = {{"A", "甲", 1, 1, "数学", 5}, {"B", "乙", 1, 1, "英语", 4},
                          {"C", "丙", 1, 2, "数学", 5}, {"B", "乙", 1, 2, "英语", 4}};
    // Blocking every slot and then freeing period 1 of each day leaves 甲 five slots for five
    // lessons. With no slack at all, a single lesson of another teacher in one of those slots
    // makes class 1 impossible.
    school.teacherTimeLevel = 1;
    Slots blocked = AllSlots();
    for (int day = 1; day <= 5; ++day)
        blocked.erase({day, 1});
    school.blocked = {{"A", blocked}};
    school.fixed = {{"初一", "1", "1", "1", "数学", "A"},
                    {"初一", "1", "5", tight ? "1" : "2", "英语", "B"}};
    return school;
}

class FixedLessonRuleTest : public RunTest {
protected:
    // What the saved timetable holds in a cell of class (1, classNo).
    std::string SavedCell(int classNo, int day, int period)
    {
        // Builds a new course on each call, so the answer comes from the saved file and not from a
        // grid still in memory. If no lesson is returned, the text is just "/".
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        std::string id, subject;
        course.GetLesson(1, classNo, day, period, id, subject);
        return subject + "/" + id;
    }
    // A course of the written school with only the fixed lessons in its grid.
    static void PutFixedLessons(CCourse& course)
    {
        // Stands in for the first step of a walk, for tests that start at a later stage. Clearing
        // first ensures that nothing but the fixed lessons is in the grid; they come from the
        // course itself, so GDKC.txt must be written before the course is constructed.
        course.DeleteAll();
        for (const SFixedLesson& lesson : course.FixedLessons().Lessons())
            course.SetLesson(lesson.grade, lesson.classNo, lesson.day, lesson.period,
                             lesson.teacherId, lesson.subject);
    }
};

TEST_F(FixedLessonRuleTest, TheWalkPlacesTheFixedLessonsFirstAndATightOneLeavesNoTimetable)
{
    Write(FixedSchool(false));
    dialog.QueueYesNo(true);
    // Only the first run needs a queued yes, as it reaches the question whether to save. The
    // second is refused earlier and asks nothing.
    SRunResult result = GenerateRun(settings, settings.Context());
    ASSERT_TRUE(result.complete) << LastText();
    EXPECT_EQ(CountLines("已放入固定课程2节"), 1);
    EXPECT_EQ(SavedCell(1, 1, 1), "数学/A");
    EXPECT_EQ(SavedCell(1, 5, 2), "英语/B");
    // Only Monday's lesson is fixed. The other four follow from 甲 being free at period 1 alone, so
    // all five days must show the same cell.
    for (int day = 1; day <= 5; ++day)
        EXPECT_EQ(SavedCell(1, day, 1), "数学/A") << day;
    {
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        CTecher_Course assignments(quiet, clock);
        EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
    }

    // The tight school is refused before any lesson is placed: 甲's only
    // period on Friday holds the fixed 英语 lesson.
    Write(FixedSchool(true), "kept");
    // The viewer is not reset, so the log holds both runs; the refusal is still counted once
    // because the first school gives no cause for it. The text "kept" written as COURSE.txt must
    // survive, since a refused run saves nothing.
    result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.refused);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(CountLines("GDKC.txt, JSSJYS.txt: 教师甲(A): 初一(1)班的数学只有他教, 每天都要有课(大于5原则), 星期五他至少要上1节, "
                         "但按教师时间约束和固定课程他星期五没有一个节次能上这些课"),
              1)
        << LastText();
    EXPECT_EQ(folder.ReadUtf8("COURSE.txt"), "kept");
}

TEST_F(FixedLessonRuleTest, TheRepairAndTheCompleteSearchKeepTheFixedLessons)
{
    // Both schools go through the same two routes, the completion and then the exact search, so
    // that the two can be seen to agree: a timetable for the loose school, and a proof that there
    // is none for the tight one.
    for (const bool tight : {false, true}) {
        Write(FixedSchool(tight));
        settings.timeLimitSeconds = 0;
        {
            CScriptedDialog quiet;
            CCourse course(quiet, clock);
            CTecher_Course assignments(quiet, clock);
            // No walk comes before this call, so without this step the completion would start from
            // a grid that lacks the fixed lessons.
            PutFixedLessons(course);
            const SCompletionResult result = CompleteTimetable(course, assignments, settings, settings.Context(), "补排");
            EXPECT_EQ(result.complete, !tight) << LastText();
            if (tight) {
                // It is not enough that the completion fails: the log must say that the complete
                // search proved it, not merely that it stopped.
                EXPECT_GE(CountLines("补排未完成(完整搜索已证明"), 1) << LastText();
            } else {
                EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
                std::string id, subject;
                course.GetLesson(1, 1, 5, 2, id, subject);
                EXPECT_EQ(subject + "/" + id, "英语/B");
            }
        }
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        CTecher_Course assignments(quiet, clock);
        // A fresh course is needed because the completion above has worked on the other one; the
        // model is to be built from the fixed lessons alone.
        PutFixedLessons(course);
        CSchoolModel model;
        std::string problem;
        ASSERT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
        // A fixed lesson shows in the model as a unit whose fixedSlot is 0 or more. The school
        // fixes one 数学 and one 英语 lesson, hence 2.
        int fixedUnits = 0;
        for (const auto& unit : model.Units())
            fixedUnits += unit.fixedSlot >= 0 ? 1 : 0;
        EXPECT_EQ(fixedUnits, 2);
        CExactSearch exact(model);
        const auto verdict = exact.Run({}, [] { return true; });
        EXPECT_EQ(verdict, tight ? CExactSearch::EVerdict::NoTimetable : CExactSearch::EVerdict::Found);
        if (!tight) {
            // The 英语 lessons of class 1 are one group: one of them is at Friday's second period.
            bool friday = false;
            // Placement() runs parallel to Units(), so the same index gives a unit and its slot. A
            // unit holds its class and subject as positions in the model's lists, which is why
            // both are looked up before comparing.
            for (std::size_t i = 0; i < model.Units().size(); ++i) {
                const auto& unit = model.Units()[i];
                if (model.Classes()[static_cast<std::size_t>(unit.cls)].classNo == 1
                    && model.Subjects()[static_cast<std::size_t>(unit.subject)] == "英语")
                    friday = friday || exact.Placement()[i] == CSchoolModel::Slot(5, 2);
            }
            EXPECT_TRUE(friday);
        }
    }
}

// A fixed 语文 single leaves the class its double lesson: the completion
// model still has one to place, and a completed timetable holds it.
TEST_F(FixedLessonRuleTest, AFixedSingleOfTheDoubleLessonSubjectKeepsTheDoubleLesson)
{
    SSchool school;
    school.classes = {1, 0, 0, 0, 0, 0};
    school.lessons["语文"] = {6};
    school.lessons["数学"] = {5};
    school.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
    school.assignments = {{"A", "甲", 1, 1, "语文", 6}, {"B", "乙", 1, 1, "数学", 5}};
    // A single on Wednesday at period 5. The model must not take it for the double lesson, nor
    // count it as an extra one.
    school.fixed = {{"初一", "1", "3", "5", "语文", "A"}};
    Write(school);
    settings.timeLimitSeconds = 0;
    CScriptedDialog quiet;
    CCourse course(quiet, clock);
    CTecher_Course assignments(quiet, clock);
    PutFixedLessons(course);
    CSchoolModel model;
    std::string problem;
    ASSERT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
    int cells = 0;
    int doubles = 0;
    for (const auto& unit : model.Units())
        if (model.Subjects()[static_cast<std::size_t>(unit.subject)] == "语文") {
            // Units count by their size, so the double adds two cells. Six cells with one double
            // means two cells in the double and four outside it, the fixed single among those
            // four.
            cells += unit.size;
            doubles += unit.size == 2 ? 1 : 0;
        }
    EXPECT_EQ(cells, 6);
    EXPECT_EQ(doubles, 1);
    // The model was built before this call on purpose: the completion fills the same course, and
    // the units counted above should come from the fixed lessons only.
    const SCompletionResult result = CompleteTimetable(course, assignments, settings, settings.Context(), "补排");
    ASSERT_TRUE(result.complete) << LastText();
    EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
    std::string id, subject;
    course.GetLesson(1, 1, 3, 5, id, subject);
    EXPECT_EQ(subject + "/" + id, "语文/A");
}

// Each reason the checks before a run refuse a fixed lesson, naming its line.
TEST_F(FixedLessonRuleTest, TheChecksRefuseFixedLessonsThatCannotStand)
{
    // Each case replaces the fixed lessons of the loose school and may then change its rules
    // through make, which is left empty when the stock rules already forbid the lesson.
    struct SCase {
        const char* what;
        std::vector<Fields> fixed;
        std::function<void(SSchool&)> make;
        std::string expected; // a problem's description
    };
    const std::string at = "GDKC.txt 第";
    const std::vector<SCase> cases = {
        {"a class twice in a period",
         {{"初一", "1", "1", "3", "英语", "B"}, {"初一", "1", "1", "3", "数学", "A"}}, {},
         at + "3行: 固定课程初一1班星期一第三节的数学(教师A): 这个班这一节已有固定课程(第2行)"},
        {"a teacher twice in a period",
         {{"初一", "1", "2", "3", "英语", "B"}, {"初一", "2", "2", "3", "英语", "B"}}, {},
         at + "3行: 固定课程初一2班星期二第三节的英语(教师B): 这位教师这一节已在初一1班上固定课程(第2行)"},
        {"beyond the assignment",
         {{"初一", "1", "1", "2", "英语", "B"}, {"初一", "1", "1", "3", "英语", "B"},
          {"初一", "1", "2", "2", "英语", "B"}, {"初一", "1", "2", "3", "英语", "B"},
          {"初一", "1", "3", "2", "英语", "B"}}, {},
         at + "6行: 固定课程初一1班星期三第二节的英语(教师B): 超出任课安排(这位教师在这个班只有4节)"},
        {"a teacher without that assignment",
         {{"初一", "2", "1", "1", "数学", "A"}}, {},
         at + "2行: 固定课程初一2班星期一第一节的数学(教师A): 任课安排中这位教师不教这个班的这门课"},
        {"the subject rule",
         {{"初一", "1", "3", "3", "英语", "B"}},
         [](SSchool& s) {
             // All slots are allowed but Wednesday's third period, so the fixed lesson meets just
             // the one slot that is closed to 英语.
             s.subjectLevel = 1;
             Slots allowed = AllSlots();
             allowed.erase({3, 3});
             s.allowed["英语"] = allowed;
         },
         at + "2行: 固定课程初一1班星期三第三节的英语(教师B): 科目课次约束不许这门课排在这一节"},
        {"the sex rule",
         {{"初一", "2", "2", "1", "数学", "C"}},
         [](SSchool& s) {
             // 丙 is male, so closing Tuesday's first period to men hits this lesson and no other
             // rule is needed.
             s.sexLevel = 1;
             s.maleForbidden = {{2, 1}};
         },
         at + "2行: 固定课程初一2班星期二第一节的数学(教师C): 性别约束不许这位教师在这一节上课"},
        {"the age rule",
         {{"初一", "2", "1", "1", "数学", "C"}, {"初一", "2", "1", "2", "数学", "C"}},
         [](SSchool& s) {
             s.teachers[2].birthYear = 1900;
             s.other.ageLevel = 1;
             s.other.maleLessons = 2; // a day cap of one lesson
         },
         at + "3行: 固定课程初一2班星期一第二节的数学(教师C): 年龄约束下这位教师每天最多上1节课"},
        {"the teacher time rule",
         {{"初一", "1", "1", "2", "数学", "A"}}, {},
         at + "2行: 固定课程初一1班星期一第二节的数学(教师A): 教师时间约束不许这位教师在这一节上课"},
        {"the 4/5 pair",
         {{"初一", "1", "1", "4", "英语", "B"}, {"初一", "1", "1", "5", "英语", "B"}}, {},
         at + "3行: 固定课程初一1班星期一第五节的英语(教师B): 同一位教师不能在一个班上第四、五节(第2行)"},
        {"two on one day of a subject spread one a day",
         {{"初一", "2", "2", "1", "数学", "C"}, {"初一", "2", "2", "3", "数学", "C"}}, {},
         at + "3行: 固定课程初一2班星期二第三节的数学(教师C): 这个班每周5节数学课须均匀排在五天里(大于5原则), "
              "这门课的固定课程使之排不成"},
        {"a grade that does not exist",
         {{"初四", "1", "1", "1", "数学", "A"}}, {},
         at + "2行: 固定课程初四1班星期一第一节的数学(教师A): 没有这个年级"},
        {"a class beyond its grade's count",
         {{"初一", "3", "1", "1", "数学", "A"}}, {},
         at + "2行: 固定课程初一3班星期一第一节的数学(教师A): 初一只有2个班"},
        {"a subject that does not exist",
         {{"初一", "1", "1", "1", "书法", "A"}}, {},
         at + "2行: 固定课程初一1班星期一第一节的书法(教师A): 没有这门科目"},
        {"a teacher that does not exist",
         {{"初一", "1", "1", "1", "数学", "Z9"}}, {},
         at + "2行: 固定课程初一1班星期一第一节的数学(教师Z9): 没有这个编号的教师"},
        {"a day out of range",
         {{"初一", "1", "6", "1", "数学", "A"}}, {},
         at + "2行: 固定课程初一1班星期6第一节的数学(教师A): 星期应为1至5"},
        {"a period out of range",
         {{"初一", "1", "1", "x", "数学", "A"}}, {},
         at + "2行: 固定课程初一1班星期一第0节的数学(教师A): 节次应为1至7"},
    };
    for (const SCase& c : cases) {
        SSchool school = FixedSchool(false);
        // The fixed lessons are set before make runs, so a case can rely on them. Calling an empty
        // std::function throws, hence the test before the call.
        school.fixed = c.fixed;
        if (c.make)
            c.make(school);
        Write(school);
        CScriptedDialog quiet;
        const CDataSet data(quiet, clock);
        const CSchoolCheck check(data, clock.CurrentYear());
        std::vector<std::string> found;
        // A case may give rise to further problems, so the expected one only has to be among them,
        // with the severity that stops a run. The full list is kept for the failure message.
        bool seen = false;
        for (const auto& problem : check.Problems()) {
            found.push_back(problem.Describe());
            seen = seen || (problem.Describe() == c.expected
                            && problem.severity == SSchoolProblem::ESeverity::Infeasible);
        }
        EXPECT_TRUE(seen) << c.what << ": " << testing::PrintToString(found);
    }

    // The run's start refuses them too, and leaves COURSE.txt alone.
    SSchool school = FixedSchool(false);
    // One refusal is enough here: the cases above cover the reasons, this shows that GenerateRun
    // acts on them and writes nothing.
    school.fixed = {{"初一", "1", "1", "1", "数学", "Z9"}};
    Write(school, "kept");
    const SRunResult result = GenerateRun(settings, settings.Context());
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(CountLines(at + "2行: 固定课程初一1班星期一第一节的数学(教师Z9): 没有这个编号的教师"), 1);
    EXPECT_EQ(folder.ReadUtf8("COURSE.txt"), "kept");
}

// Fixed lessons that put more classes at 体育 or 音乐 in one period than
// the other constraints allow; the same a hair inside the limit, or with
// the rule's level at 0, stand and the school gets its timetable.
TEST_F(FixedLessonRuleTest, FixedLessonsBeyondTheLimitsOfClassesAtOnceAreRefused)
{
    struct SCase {
        const char* what;
        std::string subject; // fixed at Tuesday's period 5 in both classes
        std::function<void(SOtherLimits&)> limits;
        std::string expected; // the problem, or empty when the lessons stand
    };
    const std::string at = "GDKC.txt 第5行: 固定课程初一2班星期二第五节的";
    const std::vector<SCase> cases = {
        {"体育 beyond the school's limit", "体育",
         [](SOtherLimits& o) { o.peLevel = 1, o.peSchoolMax = 1; },
         at + "体育(教师E): 这一节全校有2个班上固定的体育课(还有第4行), 其他约束每节最多1个班上体育课"},
        {"体育 within the school's limit", "体育",
         [](SOtherLimits& o) { o.peLevel = 1, o.peSchoolMax = 2; }, ""},
        {"体育 beyond the grade's limit", "体育",
         [](SOtherLimits& o) { o.peLevel = 1, o.peSchoolMax = 2, o.peGradeMax = 1; },
         at + "体育(教师E): 这一节初一有2个班上固定的体育课(还有第4行), 其他约束每节一个年级最多1个班上体育课"},
        {"体育 within the grade's limit", "体育",
         [](SOtherLimits& o) { o.peLevel = 1, o.peSchoolMax = 2, o.peGradeMax = 2; }, ""},
        {"the limit of 体育 at level 0", "体育",
         [](SOtherLimits& o) { o.peLevel = 0, o.peSchoolMax = 1; }, ""},
        {"音乐 beyond the school's limit", "音乐",
         [](SOtherLimits& o) { o.musicLevel = 1, o.musicSchoolMax = 1; },
         at + "音乐(教师E): 这一节全校有2个班上固定的音乐课(还有第4行), 其他约束每节最多1个班上音乐课"},
        {"音乐 within the school's limit", "音乐",
         [](SOtherLimits& o) { o.musicLevel = 1, o.musicSchoolMax = 2; }, ""},
    };
    for (const SCase& c : cases) {
        // Both classes have one 体育 and one 音乐 lesson, given by 丁 in
        // class 1 and 戊 in class 2.
        SSchool school = FixedSchool(false);
        school.lessons["体育"] = {1};
        school.lessons["音乐"] = {1};
        // Each class gets its own teacher for these subjects. With one teacher for both, the
        // shared period would be refused as a clash of that teacher before the limit under test
        // could be seen alone.
        school.teachers.push_back({"D", "丁", 1990, "男"});
        school.teachers.push_back({"E", "戊", 1990, "女"});
        for (const char* subject : {"体育", "音乐"}) {
            school.assignments.push_back({"D", "丁", 1, 1, subject, 1});
            school.assignments.push_back({"E", "戊", 1, 2, subject, 1});
        }
        school.fixed.push_back({"初一", "1", "2", "5", c.subject, "D"});
        school.fixed.push_back({"初一", "2", "2", "5", c.subject, "E"});
        // The limits act on the school's existing settings, so a case changes only the fields it
        // names. At a school limit of 1 the two classes are one too many; at 2 they just fit.
        c.limits(school.other);
        Write(school);
        std::vector<std::string> found;
        bool seen = false;
        bool infeasible = false;
        {
            CScriptedDialog quiet;
            const CDataSet data(quiet, clock);
            const CSchoolCheck check(data, clock.CurrentYear());
            for (const auto& problem : check.Problems()) {
                found.push_back(problem.Describe());
                seen = seen || problem.Describe() == c.expected;
                infeasible = infeasible || problem.severity == SSchoolProblem::ESeverity::Infeasible;
            }
        }
        // An empty expectation never equals a description, so seen stays false for lessons that
        // stand. The second check is wider: such a school may have no problem at all of the
        // severity that refuses a run.
        EXPECT_EQ(seen, !c.expected.empty()) << c.what << ": " << testing::PrintToString(found);
        EXPECT_EQ(infeasible, !c.expected.empty()) << c.what << ": " << testing::PrintToString(found);
        // Refused cases end here. The others must also yield a timetable with both lessons in
        // place, which shows that the check was right to let them pass.
        if (!c.expected.empty())
            continue;
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        EXPECT_TRUE(GenerateRun(settings, settings.Context()).complete) << c.what << ": " << LastText();
        EXPECT_EQ(SavedCell(1, 2, 5), c.subject + "/D") << c.what;
        EXPECT_EQ(SavedCell(2, 2, 5), c.subject + "/E") << c.what;
    }
}

class FixedLessonExampleTest : public RunTest {
protected:
    // A run of the small school with `seed`, GDKC.txt as given (none when
    // empty); its log, wall times aside, and the saved timetable's bytes.
    std::string RunOnce(int seed, const std::string& fixed, std::vector<std::string>& log)
    {
        // Writes into the fixture's folder, so COURSE.txt and GDKC.txt stay there for Cell and for
        // courses built after the call. The log is appended to, not replaced: a caller that uses a
        // vector again has to clear it.
        folder.CopyExample("small");
        if (!fixed.empty())
            folder.Write("GDKC.txt", fixed);
        CRecordingViewer runViewer;
        CSequencedDialog runDialog(runViewer);
        runDialog.QueueYesNo(true);
        CSeededClock seeded(seed, 2026);
        // Works on a copy of the settings, because the viewer, dialog and clock are locals; the
        // fixture's settings would otherwise keep pointers to objects that are gone after the
        // return.
        STestRun run = settings;
        run.viewer = &runViewer;
        run.dialog = &runDialog;
        run.clock = &seeded;
        GenerateRun(run, run.Context());
        // Elapsed times differ from run to run even with the same seed. Cutting 用时1.5秒 down to 用时秒
        // lets two logs be compared line by line.
        const std::regex seconds("用时[0-9.]+秒");
        for (const auto& text : runViewer.Texts())
            log.push_back(std::regex_replace(text, seconds, "用时秒"));
        return folder.ReadBytes("COURSE.txt");
    }
    std::string Cell(int day, int period)
    {
        // Reads class 1 of grade 1 from the saved file. Subject and teacher are joined by a tab
        // because that is how FixedFile needs them for a line of GDKC.txt; a free cell gives a
        // lone tab.
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        std::string id, subject;
        course.GetLesson(1, 1, day, period, id, subject);
        return subject + "\t" + id;
    }
    static std::string FixedFile(int day, int period, const std::string& cell)
    {
        return "<gdkc>\n\t" + GradeName(1) + "\t1\t" + std::to_string(day) + "\t"
            + std::to_string(period) + "\t" + cell + "\t\n</gdkc>\n";
    }
};

// Without GDKC.txt, and with one that fixes nothing, a run says and saves
// the same, line for line and byte for byte.
TEST_F(FixedLessonExampleTest, AnAbsentOrEmptyFileChangesNothing)
{
    std::vector<std::string> without, empty;
    const std::string saved = RunOnce(11, "", without);
    // Without these two checks, a run that saved and said nothing would make the comparisons below
    // pass with nothing compared.
    ASSERT_FALSE(saved.empty());
    ASSERT_GT(without.size(), 10U);
    EXPECT_EQ(RunOnce(11, "<gdkc>\n</gdkc>\n", empty), saved);
    EXPECT_EQ(empty, without);
}

// A lesson fixed where another seed would put something else stays there,
// through the walk, the completion and the optimiser.
TEST_F(FixedLessonExampleTest, ARunAndTheOptimiserLeaveAFixedLessonWhereItIs)
{
    std::vector<std::string> log;
    // Seed 11 supplies the lesson to fix. It must be a real one, so a free first period on Monday
    // ends the test.
    RunOnce(11, "", log);
    const std::string lesson = Cell(1, 1);
    ASSERT_NE(lesson, "\t");
    // Looks for a seed from 12 to 39 that, left alone, puts something else at Monday's first
    // period. Had it chosen the same lesson anyway, finding it there later would prove nothing
    // about the fixing.
    int seed = 12;
    for (; seed < 40; ++seed) {
        log.clear();
        RunOnce(seed, "", log);
        if (Cell(1, 1) != lesson)
            break;
    }
    // The loop leaves seed at 40 when no such seed turned up, and then there is nothing to test.
    ASSERT_LT(seed, 40);
    log.clear();
    // The same seed again, now with the lesson fixed: the only planned difference from the last
    // run of the loop is GDKC.txt.
    RunOnce(seed, FixedFile(1, 1, lesson), log);
    EXPECT_EQ(Cell(1, 1), lesson);
    EXPECT_NE(std::find(log.begin(), log.end(), "排课结束"), log.end()) << log.back();
    CScriptedDialog quiet;
    CCourse course(quiet, clock);
    CTecher_Course assignments(quiet, clock);
    EXPECT_EQ(AuditTimetable(course, assignments), std::vector<std::string> {});
}

// The exchange check of the adjustment refuses to move a fixed lesson
// that it would move were it not fixed.
TEST_F(FixedLessonExampleTest, TheExchangeCheckRefusesToMoveAFixedLesson)
{
    std::vector<std::string> log;
    RunOnce(11, "", log);
    // Day 0 means that nothing has been found. It is part of all three loop conditions, so the
    // first permitted exchange within a day ends the whole search and its periods are not
    // overwritten.
    int day = 0, first = 0, second = 0;
    {
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        for (int d = 1; d <= 5 && day == 0; ++d)
            for (int p1 = 1; p1 <= 7 && day == 0; ++p1)
                for (int p2 = 1; p2 <= 7 && day == 0; ++p2)
                    if (p1 != p2 && course.CanSwap(1, 1, d, p1, d, p2)) {
                        day = d;
                        first = p1;
                        second = p2;
                    }
    }
    ASSERT_GT(day, 0);
    // Fixes one end of an exchange that was just permitted, with the saved timetable left as it
    // is. A refusal can then only come from the new file.
    folder.Write("GDKC.txt", FixedFile(day, first, Cell(day, first)));
    CScriptedDialog quiet;
    // Has to be constructed after GDKC.txt is written; the course used for the search was built
    // without the fixed lesson.
    CCourse course(quiet, clock);
    // Asked from both ends, since the fixed lesson must stay whether it is the one picked up or
    // the one displaced.
    EXPECT_FALSE(course.CanSwap(1, 1, day, first, day, second));
    EXPECT_FALSE(course.CanSwap(1, 1, day, second, day, first));
    // Starting from the other lesson, the fixed cell must not be offered as a target. Other cells
    // may be marked, so only this one is looked at.
    ASSERT_TRUE(course.MarkSwapTargets(1, 1, day, second));
    const CCourse_Element* element = nullptr;
    ASSERT_TRUE(course.FindTimetable(1, 1, element));
    EXPECT_EQ(element->Cell(day, first).Mark, 0);
    // Starting from the fixed lesson, no cell may be offered. As all 35 marks must be 0, this also
    // requires that marks set by the call before are cleared.
    ASSERT_TRUE(course.MarkSwapTargets(1, 1, day, first));
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p)
            EXPECT_EQ(element->Cell(d, p).Mark, 0) << d << "," << p;
}

} // namespace
