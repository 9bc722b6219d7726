// Runs over the bundled school with a double lesson table (LTYS.txt):
// double lessons of 物理 and 化学 in 高中 beside the 语文 one, a break after
// 第二节. The doubles are counted here from the cells, by the rule's
// definition, not by the rule class the engine asks.
#include "RunTestSupport.h"

#include "engine/ExactSearch.h"
#include "engine/DataSet.h"
#include "engine/GenerateRun.h"
#include "engine/RelaxationSearch.h"
#include "engine/RunStart.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "engine/TimetableAudit.h"
#include "foundation/SeededClock.h"
#include "rules/DoubleRule.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace run_test;

constexpr int kYear = 2026;
constexpr int kBreak = 2;

const char* const kTable = "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                           "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n"
                           "\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                           "\t化学\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                           "</count>\n<break>\n\t2\t\n</break>\n</ltys>\n";

// The double lessons a week of the table above, by subject and column.
int Asked(const std::string& subject, int grade, bool liberal)
{
    const int column = CDoubleLessons::ColumnOf(grade, liberal);
    if (subject == "语文")
        return 1;
    if (subject == "物理" || subject == "化学")
        return column == 4 || column == 6 ? 1 : 0;
    return 0;
}

// A double lesson: periods p and p + 1 of a day, one subject and teacher,
// p neither 4 nor the break, p + 1 within the day. By subject: the days
// of each of its double lessons.
std::map<std::string, std::vector<int>> DoublesOf(const CCourse_Element& grid)
{
    std::map<std::string, std::vector<int>> doubles;
    for (int d = 1; d <= wug::kDayCount; ++d)
        for (int p = 1; p < wug::kPeriodCount; ++p) {
            const SCourseCell& a = grid.Cell(d, p);
            const SCourseCell& b = grid.Cell(d, p + 1);
            if (p == wug::kMorningPeriods || p == kBreak || a.TeacherId.empty())
                continue;
            if (a.Subject == b.Subject && a.TeacherId == b.TeacherId) {
                doubles[a.Subject].push_back(d);
                ++p;
            }
        }
    return doubles;
}

class DoubleLessonRunTest : public RunTest {
protected:
    SRunResult Generate(std::int64_t seed)
    {
        seeded = std::make_unique<CSeededClock>(seed, kYear);
        settings.clock = seeded.get();
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        return GenerateRun(settings, settings.Context());
    }
    // The saved timetable with the data files, read afresh.
    void Read()
    {
        readClock = std::make_unique<CSeededClock>(0, kYear);
        course = std::make_unique<CCourse>(quiet, *readClock);
        assignments = std::make_unique<CTecher_Course>(quiet, *readClock);
        ASSERT_TRUE(quiet.Silent());
        ASSERT_TRUE(course->IsValid());
    }
    // Every class has the double lessons `asked` says, each on a day of its
    // own; a subject asked none of has no such rule, its lessons may stand
    // side by side.
    void ExpectDoubles(int (*asked)(const std::string&, int, bool))
    {
        const CCourse_Num& lessons = course->LessonCounts();
        for (const SClassRef& cls : course->ClassCounts().ListClasses()) {
            const CCourse_Element* grid = nullptr;
            ASSERT_TRUE(course->FindTimetable(cls.grade, cls.classNo, grid)) << cls.name;
            const auto doubles = DoublesOf(*grid);
            for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
                std::string subject;
                int weekly = 0;
                if (!lessons.GetSubjectName(k, subject) || subject.empty()
                    || !lessons.GetLessonCount(subject, cls.grade, cls.liberal, weekly) || weekly <= 0)
                    continue;
                if (asked(subject, cls.grade, cls.liberal) == 0)
                    continue;
                const auto found = doubles.find(subject);
                const std::vector<int> days = found == doubles.end() ? std::vector<int> {} : found->second;
                EXPECT_EQ(static_cast<int>(days.size()), std::min(asked(subject, cls.grade, cls.liberal), weekly / 2))
                    << cls.name << " " << subject;
                EXPECT_EQ(std::set<int>(days.begin(), days.end()).size(), days.size()) << cls.name << " " << subject;
            }
        }
    }

    std::unique_ptr<CSeededClock> seeded;
    CScriptedDialog quiet;
    std::unique_ptr<CSeededClock> readClock;
    std::unique_ptr<CCourse> course;
    std::unique_ptr<CTecher_Course> assignments;
};

TEST_F(DoubleLessonRunTest, EveryClassGetsTheDoublesTheTableAsksOnDaysOfTheirOwnAndNoneAcrossTheBreak)
{
    folder.CopyExample("school");
    std::filesystem::remove(folder.Path() / "JSHC.txt"); // the double lessons alone
    folder.Write(CDoubleLessons::kFileName, kTable);
    for (const std::int64_t seed : {1, 20260901}) {
        const SRunResult result = Generate(seed);
        ASSERT_TRUE(result.complete) << seed << " " << LastText();
        ASSERT_TRUE(result.saved) << seed;
        Read();
        EXPECT_EQ(AuditTimetable(*course, *assignments), std::vector<std::string> {}) << seed;
        ExpectDoubles(Asked);
    }
}

TEST_F(DoubleLessonRunTest, ChineseAtNoneHasNoDoubleLessonRuleAndTheOthersKeepTheirs)
{
    folder.CopyExample("school");
    std::filesystem::remove(folder.Path() / "JSHC.txt"); // the double lessons alone
    std::string table = kTable;
    table.replace(table.find("\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t"), std::string("\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t").size(),
                  "\t语文\t0\t0\t0\t0\t0\t0\t0\t0\t");
    folder.Write(CDoubleLessons::kFileName, table);
    const SRunResult result = Generate(7);
    ASSERT_TRUE(result.complete) << LastText();
    ASSERT_TRUE(result.saved);
    Read();
    EXPECT_EQ(AuditTimetable(*course, *assignments), std::vector<std::string> {});
    ExpectDoubles([](const std::string& subject, int grade, bool liberal) {
        return subject == "语文" ? 0 : Asked(subject, grade, liberal);
    });
}

TEST_F(DoubleLessonRunTest, TheAuditTellsATimetableWithoutTheAskedDoubles)
{
    // A timetable made before the table was written has no 物理 doubles.
    folder.CopyExample("school");
    std::filesystem::remove(folder.Path() / "JSHC.txt"); // the double lessons alone
    std::filesystem::remove(folder.Path() / CDoubleLessons::kFileName);
    const SRunResult result = Generate(3);
    ASSERT_TRUE(result.saved);
    folder.Write(CDoubleLessons::kFileName, kTable);
    Read();
    const std::vector<std::string> faults = AuditRules(*course, *assignments);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const std::string& fault) {
        return fault.find("物理") != std::string::npos && fault.find(CDoubleRule::FaultWords()) != std::string::npos;
    })) << (faults.empty() ? std::string("none") : faults.front());
}

TEST_F(DoubleLessonRunTest, TheOptimiserKeepsTheDoublesAndAHalfMovedByHandIsTold)
{
    folder.CopyExample("school");
    std::filesystem::remove(folder.Path() / "JSHC.txt"); // the double lessons alone
    folder.Write(CDoubleLessons::kFileName, kTable);
    ASSERT_TRUE(Generate(11).saved);
    Read();
    // A 物理 double lesson of a 高二(理) class.
    int grade = 0, classNo = 0, day = 0, period = 0;
    for (const SClassRef& cls : course->ClassCounts().ListClasses()) {
        const CCourse_Element* grid = nullptr;
        if (cls.grade != 5 || cls.liberal || !course->FindTimetable(cls.grade, cls.classNo, grid))
            continue;
        for (int d = 1; d <= wug::kDayCount && !day; ++d)
            for (int p = 1; p < wug::kPeriodCount && !day; ++p)
                if (grid->Cell(d, p).Subject == "物理" && grid->Cell(d, p + 1).Subject == "物理") {
                    grade = cls.grade;
                    classNo = cls.classNo;
                    day = d;
                    period = p;
                }
        if (day)
            break;
    }
    ASSERT_NE(day, 0);
    // The optimiser never moves either half.
    for (int q = 1; q <= wug::kPeriodCount; ++q)
        if (q != period && q != period + 1) {
            EXPECT_FALSE(course->CanSwap(grade, classNo, day, period, day, q)) << q;
            EXPECT_FALSE(course->CanSwap(grade, classNo, day, period + 1, day, q)) << q;
        }
    const std::atomic<int> running {1};
    course->Optimise(nullptr, 0, running);
    ExpectDoubles(Asked);

    // By hand the second half goes elsewhere: the timetable may be written
    // after the adjustment, but it breaks the rule, and the status says so.
    CCourse_Element* grid = nullptr;
    ASSERT_TRUE(course->FindTimetable(grade, classNo, grid));
    const int other = day == 1 ? 2 : 1;
    int q = 1;
    while (grid->Cell(other, q).Subject == "物理")
        ++q;
    std::swap(grid->Cell(day, period + 1), grid->Cell(other, q));
    EXPECT_EQ(CDoubleRule::SplitWords(*course, grade, classNo), "物理的连堂课已拆开");
    const std::vector<std::string> faults = AuditRules(*course, *assignments);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const std::string& fault) {
        return fault.find(CDoubleRule::FaultWords()) != std::string::npos;
    }));
    const std::vector<std::string> byHand = AuditRulesByHand(*course, *assignments);
    EXPECT_TRUE(std::none_of(byHand.begin(), byHand.end(), [](const std::string& fault) {
        return fault.find(CDoubleRule::FaultWords()) != std::string::npos;
    }));
}

// The complete search's model of the school in the data folder, nothing placed.
struct SEmptySchool {
    explicit SEmptySchool(IClock& clock)
        : course(quiet, clock)
        , assignments(quiet, clock)
    {
        course.DeleteAll();
        std::string problem;
        EXPECT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
    }
    CScriptedDialog quiet;
    CCourse course;
    CTecher_Course assignments;
    CSchoolModel model;
};

// A class whose two 语文 lessons may use only 第一节 and 第三节: no double
// lesson fits, and the reason lets it go (two single lessons) or opens a
// period for 语文.
TEST_F(DoubleLessonRunTest, ATooTightSchoolIsExplainedByADoubleFewer)
{
    SSchool s;
    s.lessons["语文"] = {2};
    s.teachers.push_back({"A", "甲", 1990, "男"});
    s.assignments.push_back({"A", "甲", 1, 1, "语文", 2});
    s.subjectLevel = 1;
    for (int d = 1; d <= wug::kDayCount; ++d) {
        s.allowed["语文"].insert({d, 1});
        s.allowed["语文"].insert({d, 3});
    }
    Write(s);
    folder.Write(CDoubleLessons::kFileName, "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                                            "\t语文\t1\t0\t0\t0\t0\t0\t0\t0\t\n</count>\n"
                                            "<break>\n</break>\n</ltys>\n");
    SEmptySchool school(clock);
    ASSERT_TRUE(school.course.Rules().DoublesFromTable());
    CExactSearch exact(school.model);
    EXPECT_EQ(exact.Run({}, [] { return true; }), CExactSearch::EVerdict::NoTimetable);
    CRelaxationSearch relaxation(school.model);
    const SRelaxationResult result = relaxation.Run([] { return true; });
    ASSERT_EQ(result.outcome, SRelaxationResult::EOutcome::Changes);
    std::vector<SRuleSwitch::EKind> kinds;
    for (const auto& way : result.changes) {
        ASSERT_EQ(way.size(), 1u);
        kinds.push_back(way[0].rule.kind);
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), SRuleSwitch::EKind::FewerDoubles), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), SRuleSwitch::EKind::SubjectPeriods), kinds.end());
    const auto lines = wug::search::ReasonLines(school.model, result, "已停止");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("在连堂约束中把初一语文每周的连堂从1次减为0次"), std::string::npos) << lines[0];
}

// A class whose two 语文 lessons may use only 第二节 and 第三节, which the
// break after 第二节 keeps from making its double lesson: no timetable, and
// the reason lets the break go (or opens a period for 语文).
TEST_F(DoubleLessonRunTest, ATooTightSchoolIsExplainedByTheBreakLetGo)
{
    SSchool s;
    s.lessons["语文"] = {2};
    s.teachers.push_back({"A", "甲", 1990, "男"});
    s.assignments.push_back({"A", "甲", 1, 1, "语文", 2});
    s.subjectLevel = 1;
    for (int d = 1; d <= wug::kDayCount; ++d) {
        s.allowed["语文"].insert({d, 2});
        s.allowed["语文"].insert({d, 3});
    }
    Write(s);
    folder.Write(CDoubleLessons::kFileName, "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                                            "\t语文\t1\t0\t0\t0\t0\t0\t0\t0\t\n</count>\n"
                                            "<break>\n\t2\t\n</break>\n</ltys>\n");
    CScriptedDialog quietDialog;
    CCourse school(quietDialog, clock);
    ASSERT_TRUE(school.Rules().DoublesFromTable());
    // The run's start refuses it, naming the double lesson and the file.
    const CDataSet data(quietDialog, clock);
    const CRunStart start(data, clock.CurrentYear());
    EXPECT_FALSE(start.MayStart());
    const std::vector<std::string> refusal = start.RefusalLines("");
    EXPECT_TRUE(std::any_of(refusal.begin(), refusal.end(), [](const std::string& line) {
        return line.find("语文要排1次连堂") != std::string::npos && line.find(CDoubleLessons::kFileName) != std::string::npos;
    })) << (refusal.empty() ? std::string("none") : refusal.front());
    school.DeleteAll();
    CSchoolModel model;
    std::string problem;
    ASSERT_TRUE(model.Build(school, data.assignments, clock.CurrentYear(), problem)) << problem;
    CExactSearch exact(model);
    EXPECT_EQ(exact.Run({}, [] { return true; }), CExactSearch::EVerdict::NoTimetable);

    CRelaxationSearch relaxation(model);
    const SRelaxationResult result = relaxation.Run([] { return true; });
    ASSERT_EQ(result.outcome, SRelaxationResult::EOutcome::Changes);
    bool breakLetGo = false;
    for (const auto& way : result.changes)
        breakLetGo = breakLetGo
            || (way.size() == 1 && way[0].rule == SRuleSwitch {SRuleSwitch::EKind::DoubleBreak, kBreak});
    EXPECT_TRUE(breakLetGo);
    const auto lines = wug::search::ReasonLines(model, result, "已停止");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(CDoubleRule::BreakChange(kBreak)), std::string::npos) << lines[0];
}

// Three fixed single 物理 lessons of four leave no two for the double
// lesson the table asks: the run's start refuses, naming the last of them.
TEST_F(DoubleLessonRunTest, FixedLessonsThatLeaveNoRoomForTheDoublesAreRefused)
{
    for (const int fixed : {2, 3}) {
        SSchool s;
        s.lessons["物理"] = {4};
        s.teachers.push_back({"A", "甲", 1990, "男"});
        s.assignments.push_back({"A", "甲", 1, 1, "物理", 4});
        for (int d = 1; d <= fixed; ++d)
            s.fixed.push_back({GradeName(1), "1", std::to_string(d), "1", "物理", "A"});
        Write(s);
        folder.Write(CDoubleLessons::kFileName, "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                                                "\t物理\t1\t0\t0\t0\t0\t0\t0\t0\t\n</count>\n"
                                                "<break>\n</break>\n</ltys>\n");
        CScriptedDialog quietDialog;
        const CDataSet data(quietDialog, clock);
        const CRunStart start(data, clock.CurrentYear());
        const std::vector<std::string> refusal = start.RefusalLines("");
        const bool refused = std::any_of(refusal.begin(), refusal.end(), [](const std::string& line) {
            return line.find("这个班的固定物理课没有给连堂课留下余地") != std::string::npos;
        });
        EXPECT_EQ(refused, fixed == 3) << fixed;
    }
}

// A fixed double lesson stands for the one the table asks: the run places
// the other two lessons as single lessons.
TEST_F(DoubleLessonRunTest, AFixedDoubleLessonIsTheOneAsked)
{
    SSchool s;
    s.lessons["物理"] = {4};
    s.teachers.push_back({"A", "甲", 1990, "男"});
    s.assignments.push_back({"A", "甲", 1, 1, "物理", 4});
    s.fixed.push_back({GradeName(1), "1", "1", "1", "物理", "A"});
    s.fixed.push_back({GradeName(1), "1", "1", "2", "物理", "A"});
    Write(s);
    folder.Write(CDoubleLessons::kFileName, "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                                            "\t物理\t1\t0\t0\t0\t0\t0\t0\t0\t\n</count>\n"
                                            "<break>\n</break>\n</ltys>\n");
    const SRunResult result = Generate(5);
    ASSERT_TRUE(result.complete) << LastText();
    ASSERT_TRUE(result.saved);
    EXPECT_EQ(result.placed, 2);
    Read();
    EXPECT_EQ(AuditTimetable(*course, *assignments), std::vector<std::string> {});
    const CCourse_Element* grid = nullptr;
    ASSERT_TRUE(course->FindTimetable(1, 1, grid));
    EXPECT_EQ(DoublesOf(*grid)["物理"], std::vector<int> {1});
}

} // namespace
