// Every placement rule through every judge: for each rule a small school
// that has a timetable and one a hair too tight, which differ only in the
// rule's setting. The walk, the repair, the complete search, the audit,
// the check before a run, the deep check and the reason must agree on both.
#include "../engine/RunTestSupport.h"
#include "../engine/SearchTestSupport.h"

#include "engine/DataSet.h"
#include "engine/DeepCheck.h"
#include "engine/ExactSearch.h"
#include "engine/GenerateRun.h"
#include "engine/RelaxationSearch.h"
#include "engine/RepairSearch.h"
#include "engine/SchoolCheck.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "engine/TimetableAudit.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

#include <functional>
#include <set>

namespace {

using namespace run_test;
using EKind = SRuleSwitch::EKind;
using EOutcome = SRelaxationResult::EOutcome;

// Every period of the week but `left`.
Slots AllBut(const Slots& left)
{
    // Used mostly for lists of forbidden periods: forbidding all but {1, 1} leaves a teacher
    // exactly that one period.
    Slots slots = AllSlots();
    for (const Slot& slot : left)
        slots.erase(slot);
    return slots;
}

// One class of 初一 with 数学 of 甲 (a man) and 英语 of 乙 (a woman).
SSchool OneClass(int maths, int english)
{
    // The cases reach into this list by position: teachers[0] is 甲 and teachers[1] is 乙, so the
    // order must stay.
    SSchool s;
    s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
    // A count of 0 leaves out both the weekly lessons and the assignment, so the two tables stay
    // in step.
    if (maths > 0) {
        s.lessons["数学"] = {maths};
        s.assignments.push_back({"A", "甲", 1, 1, "数学", maths});
    }
    if (english > 0) {
        s.lessons["英语"] = {english};
        s.assignments.push_back({"B", "乙", 1, 1, "英语", english});
    }
    return s;
}

// Two classes of 初一 (or one in each of 初一 and 初二), a `subject` lesson
// each of its own teacher, the subject allowed only in `periods`.
SSchool TwoClassesAt(const std::string& subject, const Slots& periods, bool twoGrades = false)
{
    // Both classes need one lesson in the same few periods. With a single period they must stand
    // in it together, which is what the rules about lessons at once need.
    SSchool s;
    s.classes = twoGrades ? std::array<int, 6> {1, 1, 0, 0, 0, 0} : std::array<int, 6> {2, 0, 0, 0, 0, 0};
    s.lessons[subject] = {1, 1};
    s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}};
    // The second entry is 乙's, and the first case replaces it by index. With two grades it is
    // class 1 of 初二, otherwise class 2 of 初一.
    s.assignments = {{"A", "甲", 1, 1, subject, 1},
                     {"B", "乙", twoGrades ? 2 : 1, twoGrades ? 1 : 2, subject, 1}};
    s.subjectLevel = 1;
    s.allowed[subject] = periods;
    return s;
}

// One row of the matrix. `make` builds both schools, so that the looser and the tighter one cannot
// drift apart in anything but the setting under test.
struct SCase {
    const char* rule;
    std::function<SSchool(bool tight)> make;
    // Switches of the reason each of which alone is a smallest change of
    // the tight school.
    std::set<EKind> changes;
    // Whether the check before a run sees that the tight school has no
    // timetable (it looks for the common reasons only).
    bool checkRefuses;
};

// Built on the first call and kept, so the references handed out stay valid. The tests are named
// by position in this list, and a row put in the middle renumbers those after it.
const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> cases = {
        {"a class or a teacher once in a period: one teacher for both classes' 体育, one period for it",
         [](bool tight) {
             // Loose, 甲 and 乙 teach side by side in Monday's first period. Tight, 甲 has both
             // classes and would have to be in two places at once.
             SSchool s = TwoClassesAt("体育", {{1, 1}});
             if (tight)
                 s.assignments[1] = {"A", "甲", 1, 2, "体育", 1};
             return s;
         },
         {EKind::SubjectPeriods}, true},
        {"the 4/5 pair: 数学 only in the fourth and fifth periods",
         [](bool tight) {
             // The two lessons have exactly two periods. On one day these are the fourth and
             // fifth, which one teacher may not both hold in a class; on Monday and Tuesday they
             // are no pair.
             SSchool s = OneClass(2, 0);
             s.subjectLevel = 1;
             s.allowed["数学"] = tight ? Slots {{1, 4}, {1, 5}} : Slots {{1, 4}, {2, 5}};
             return s;
         },
         {EKind::SubjectPeriods}, false},
        {"the even spread: five 数学 lessons, and 数学 kept out of Friday",
         [](bool tight) {
             // Five lessons spread evenly take one a day, so each day must offer a period.
             SSchool s = OneClass(5, 0);
             s.subjectLevel = 1;
             Slots allowed = AllSlots();
             // Loose, Friday keeps its first period only. Tight, it loses all seven, and four days
             // are left for five lessons.
             for (int period = 1; period <= 7; ++period)
                 if (tight || period > 1)
                     allowed.erase({5, period});
             s.allowed["数学"] = allowed;
             return s;
         },
         {EKind::SubjectPeriods}, true},
        {"subject periods: two 数学 lessons, and periods for one or two",
         [](bool tight) {
             // One period cannot hold two lessons. Either opening another period or dropping one
             // weekly lesson mends it, so both switches are expected.
             SSchool s = OneClass(2, 1);
             s.subjectLevel = 1;
             s.allowed["数学"] = tight ? Slots {{1, 1}} : Slots {{1, 1}, {2, 1}};
             return s;
         },
         {EKind::SubjectPeriods, EKind::WeeklyLessons}, true},
        {"sex, men: 甲 kept out of all but one or two periods",
         [](bool tight) {
             // 甲 has two lessons. Forbidding men all but one period leaves room for one of them,
             // and a second free period on Tuesday is enough.
             SSchool s = OneClass(2, 1);
             s.sexLevel = 1;
             s.maleForbidden = AllBut(tight ? Slots {{1, 1}} : Slots {{1, 1}, {2, 1}});
             return s;
         },
         {EKind::MenPeriods}, true},
        {"sex, women: 乙 kept out of all but one or two periods",
         [](bool tight) {
             // The mirror of the case before: here 乙 has the two lessons, and the women's list is
             // the one that binds.
             SSchool s = OneClass(1, 2);
             s.sexLevel = 1;
             s.femaleForbidden = AllBut(tight ? Slots {{1, 1}} : Slots {{1, 1}, {2, 1}});
             return s;
         },
         {EKind::WomenPeriods}, true},
        {"age, men: 甲 at 68 holds one lesson a day, and five or six of 数学",
         [](bool tight) {
             // At one lesson a day five days hold five lessons, and the sixth has no day left.
             SSchool s = OneClass(tight ? 6 : 5, 1);
             s.teachers[0].birthYear = 1958;
             s.other.ageLevel = 1;
             s.other.maleAge = 58;
             // The setting is the number of lessons he may no longer reach, one above the cap: 2
             // here means one lesson a day.
             s.other.maleLessons = 2;
             return s;
         },
         {EKind::AgeRuleMen}, true},
        {"age, women: 乙 at 68 holds one lesson a day, and five or six of 英语",
         [](bool tight) {
             // The same count for 乙: five lessons fill the five days, the sixth does not fit.
             SSchool s = OneClass(1, tight ? 6 : 5);
             s.teachers[1].birthYear = 1958;
             s.other.ageLevel = 1;
             s.other.femaleAge = 55;
             s.other.femaleLessons = 2;
             return s;
         },
         {EKind::AgeRuleWomen}, true},
        {"blocked periods: 甲 free in one or two periods",
         [](bool tight) {
             // Two lessons again, but the periods are taken from 甲 by name and not from all men.
             SSchool s = OneClass(2, 1);
             s.teacherTimeLevel = 1;
             s.blocked = {{"A", AllBut(tight ? Slots {{1, 1}} : Slots {{1, 1}, {2, 1}})}};
             return s;
         },
         {EKind::BlockedPeriods}, true},
        {"fixed lessons: 英语 fixed in 数学's only period, or beside it",
         [](bool tight) {
             // 数学 can stand only in Monday's first period. Fixing 英语 there takes it away, fixing
             // it in the second leaves it free. The check before a run does not see this, so the
             // searches must find it.
             SSchool s = OneClass(1, 1);
             s.subjectLevel = 1;
             s.allowed["数学"] = {{1, 1}};
             s.fixed = {{"初一", "1班", "1", tight ? "1" : "2", "英语", "B"}};
             return s;
         },
         {EKind::FixedLesson}, false},
        {"double lessons, a break: one 数学 double, 数学 only in the second and third periods, a break between "
         "them or none",
         [](bool tight) {
             // The only place for the double is the second and third periods of Monday, and a
             // break after the second splits it. Asking for no double helps as well, since the two
             // lessons may then stand there singly.
             SSchool s = OneClass(2, 1);
             s.subjectLevel = 1;
             s.allowed["数学"] = {{1, 2}, {1, 3}};
             s.doubleLevel = 1;
             s.doubles["数学"] = {1, 0, 0, 0, 0, 0, 0, 0};
             if (tight)
                 s.breaks = {2};
             return s;
         },
         {EKind::DoubleBreak, EKind::FewerDoubles}, true},
        {"double lessons, the count: four 数学 lessons with periods for a double on one day only, one double "
         "or two",
         [](bool tight) {
             // Four lessons fill the four periods. Only the first and second are neighbours, the
             // fourth and sixth are not, so there is room for one double and two single lessons
             // but never for two doubles.
             SSchool s = OneClass(4, 1);
             s.subjectLevel = 1;
             s.allowed["数学"] = {{1, 1}, {1, 2}, {1, 4}, {1, 6}};
             s.doubleLevel = 1;
             s.doubles["数学"] = {tight ? 2 : 1, 0, 0, 0, 0, 0, 0, 0};
             return s;
         },
         {EKind::FewerDoubles}, true},
        {"a teacher's day, the day: 甲 holds two lessons a day or one by his own line, and six of 数学",
         [](bool tight) {
             // Two a day give room for ten lessons in the week, one a day for five, and 甲 has six.
             SSchool s = OneClass(6, 1);
             s.dayCapLevel = 1;
             s.teacherDayCaps = {{"A", tight ? 1 : 2, 0}};
             return s;
         },
         {EKind::TeacherDayCap}, true},
        {"a teacher's day, the row: 数学 only in the first three periods, three or two in a row for every "
         "teacher",
         [](bool tight) {
             // Three lessons fill the three periods, so they stand in a row whatever the order. A
             // cap of three lets them, a cap of two cannot be kept. Another allowed period would
             // break up the row, hence the second switch.
             SSchool s = OneClass(3, 1);
             s.subjectLevel = 1;
             s.allowed["数学"] = {{1, 1}, {1, 2}, {1, 3}};
             s.dayCapLevel = 1;
             s.rowCap = tight ? 2 : 3;
             return s;
         },
         {EKind::TeacherRowCap, EKind::SubjectPeriods}, false},
        {"体育 at once in the school: one period, one class at a time or two",
         [](bool tight) {
             // With one period the two classes have 体育 at the same time, and the cap of the school
             // decides whether they may.
             SSchool s = TwoClassesAt("体育", {{1, 1}});
             s.other.peLevel = 1;
             s.other.peSchoolMax = tight ? 1 : 2;
             return s;
         },
         {EKind::PESchoolCap}, true},
        {"体育 at once in a grade: one period, one class of the grade at a time or two",
         [](bool tight) {
             // Both classes are of 初一, so the cap of the grade meets the same pair. Only that cap
             // differs between the two schools.
             SSchool s = TwoClassesAt("体育", {{1, 1}});
             s.other.peLevel = 1;
             s.other.peGradeMax = tight ? 1 : 2;
             return s;
         },
         {EKind::PEGradeCap}, true},
        {"exclusive teachers: 数学 of 甲 in one class and of 乙 in the other, one period for it, the two apart "
         "or not",
         [](bool tight) {
             // The rule is switched on in both schools, and only the tight one lists the pair. The
             // single period forces the two to teach together.
             SSchool s = TwoClassesAt("数学", {{1, 1}});
             s.exclusiveLevel = 1;
             if (tight)
                 s.exclusive = {{"A", "B"}};
             return s;
         },
         {EKind::ExclusivePair, EKind::SubjectPeriods}, true},
        {"exclusive teachers kept apart: the same two, 数学 in two periods or one, so that every search must "
         "keep them apart in the school that has a timetable",
         [](bool tight) {
             // Here the pair is listed in both schools and the periods differ. With a second
             // period a timetable exists, but only one that keeps the two apart, so a judge that
             // ignores the pair can be caught.
             SSchool s = TwoClassesAt("数学", tight ? Slots {{1, 1}} : Slots {{1, 1}, {2, 1}});
             s.exclusiveLevel = 1;
             s.exclusive = {{"A", "B"}};
             return s;
         },
         {EKind::ExclusivePair, EKind::SubjectPeriods}, true},
        {"音乐 at once: one period, one class at a time or two",
         [](bool tight) {
             // One class in each of two grades: the cap on 音乐 counts over the whole school, not
             // within a grade.
             SSchool s = TwoClassesAt("音乐", {{1, 1}}, true);
             s.other.musicLevel = 1;
             s.other.musicSchoolMax = tight ? 1 : 2;
             return s;
         },
         {EKind::MusicCap}, true},
    };
    return cases;
}

// The parameter is an index into Cases(), so every test below runs once for each row.
class RuleMatrixTest : public RunTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    const SCase& Case() const { return Cases()[GetParam()]; }

    // The school in the folder as the completion stage sees it: its fixed
    // lessons placed, nothing else.
    struct SModel {
        explicit SModel(IClock& clock)
            : course(quiet, clock)
            , assignments(quiet, clock)
        {
            // The saved timetable goes first. Otherwise lessons of an earlier run would stand in
            // the model as if they were fixed.
            course.DeleteAll();
            for (const SFixedLesson& lesson : course.FixedLessons().Lessons())
                course.SetLesson(lesson.grade, lesson.classNo, lesson.day, lesson.period, lesson.teacherId,
                                 lesson.subject);
            std::string problem;
            // A constructor cannot use ASSERT, so the outcome is kept in `built` and each test
            // asserts it before it touches the model.
            built = model.Build(course, assignments, clock.CurrentYear(), problem);
            EXPECT_TRUE(built) << problem;
        }
        // Members are initialised in the order of declaration, and the course and the assignments
        // take this dialog in their constructors. It must stay above them.
        CScriptedDialog quiet;
        CCourse course;
        CTecher_Course assignments;
        CSchoolModel model;
        bool built = false;
    };

    // The deep check on the school as it is now.
    CDeepCheck::EVerdict DeepCheckSays(const CDeepCheck::Say& say)
    {
        // The data is read anew from the folder, so the verdict is about the school written last.
        CDataSet data(dialog, clock);
        return CDeepCheck(data, settings, settings.Context()).Run(say);
    }

    bool CheckRefuses(std::string& said)
    {
        CScriptedDialog quiet;
        const CDataSet data(quiet, clock);
        const CSchoolCheck check(data, clock.CurrentYear());
        // All problems are collected for the failure message, but only the infeasible ones decide
        // the answer. A school may have remarks and still pass.
        for (const auto& problem : check.Problems())
            said += problem.Describe() + "\n";
        return check.HasInfeasible();
    }

    // The repair from nothing, a fixed number of steps at most; the
    // placement it found, when it found one.
    bool RepairCompletes(const CSchoolModel& model, std::vector<int>* placement = nullptr)
    {
        CRepairSearch repair(model, 7);
        int checks = 0;
        // Every unit starts at -1, not placed. The callback ends the search at its 200th call, so
        // false means that nothing was found in that time and does not prove that nothing exists.
        const bool complete =
            repair.Run(std::vector<int>(model.Units().size(), -1), [&](int) { return ++checks < 200; });
        // Copied whatever the outcome, so a caller must look at the returned value before using
        // it.
        if (placement)
            *placement = repair.Best();
        return complete;
    }

    // The faults the audit finds in the saved timetable, by the data in the folder.
    std::vector<std::string> AuditSaved()
    {
        // Reads the files again instead of using objects of the run, so what was really saved is
        // judged.
        CScriptedDialog quiet;
        CCourse course(quiet, clock);
        CTecher_Course assignments(quiet, clock);
        return AuditTimetable(course, assignments);
    }
};

TEST_P(RuleMatrixTest, EveryJudgeFindsTheTimetableOfTheSchoolThatHasOne)
{
    Write(Case().make(false));
    std::string said;
    EXPECT_FALSE(CheckRefuses(said)) << Case().rule << "\n" << said;

    SModel school(clock);
    ASSERT_TRUE(school.built);
    // What the repair and the complete search find keeps every rule by the audit.
    std::vector<int> repaired;
    ASSERT_TRUE(RepairCompletes(school.model, &repaired)) << Case().rule;
    // The repair gives slots and no teachers, so each unit's own teacher goes to the audit. The
    // complete search reports its teachers itself.
    std::vector<int> ownTeachers;
    for (const CSchoolModel::SUnit& unit : school.model.Units())
        ownTeachers.push_back(unit.teacher);
    EXPECT_EQ(search_test::AuditPlacement(school.course, school.assignments, school.model, repaired, ownTeachers),
              std::vector<std::string> {})
        << Case().rule;
    CExactSearch exact(school.model);
    // The callback never asks it to stop, so the verdict is not cut short by a limit.
    ASSERT_EQ(exact.Run({}, [] { return true; }), CExactSearch::EVerdict::Found) << Case().rule;
    EXPECT_EQ(search_test::AuditPlacement(school.course, school.assignments, school.model, exact.Placement(),
                                          exact.Teachers()),
              std::vector<std::string> {})
        << Case().rule;
    CRelaxationSearch reason(school.model);
    // Where a timetable exists the search for a reason must say so and not propose changes.
    EXPECT_EQ(reason.Run([] { return true; }).outcome, EOutcome::TimetableExists) << Case().rule;
    EXPECT_EQ(DeepCheckSays([](const std::string&) {}), CDeepCheck::EVerdict::TimetableExists)
        << Case().rule;

    // The answer must be queued before the run, which takes it when it asks.
    dialog.QueueYesNo(true);
    const SRunResult run = GenerateRun(settings, settings.Context());
    ASSERT_TRUE(run.complete) << Case().rule << ": " << LastText();
    // Asserted and not just expected: the audit in the next step reads the saved file and would
    // otherwise judge something else.
    ASSERT_TRUE(run.saved) << Case().rule;
    EXPECT_EQ(AuditSaved(), std::vector<std::string> {}) << Case().rule;
}

TEST_P(RuleMatrixTest, EveryJudgeAgreesThatTheTighterSchoolHasNone)
{
    // The timetable of the school a hair looser, kept for the audit.
    Write(Case().make(false));
    dialog.QueueYesNo(true);
    ASSERT_TRUE(GenerateRun(settings, settings.Context()).saved) << Case().rule << ": " << LastText();
    // Taken before the tighter school is written, as the following steps replace the files in the
    // folder.
    const std::string looser = folder.ReadBytes("COURSE.txt");

    // The old timetable now stands beside the tighter rules. Two 体育 lessons in Monday's first
    // period, fine at a cap of two, are a fault at a cap of one.
    WriteSchool(folder, Case().make(true));
    folder.WriteBytes("COURSE.txt", looser);
    // The audit: a timetable of the same lessons breaks a rule of the
    // tighter school.
    EXPECT_NE(AuditSaved(), std::vector<std::string> {}) << Case().rule;

    std::string said;
    // The expected answer is that of the row, which may be no: the check must not claim to see the
    // 4/5 pair, for one.
    EXPECT_EQ(CheckRefuses(said), Case().checkRefuses) << Case().rule << "\n" << said;

    Write(Case().make(true));
    SModel school(clock);
    ASSERT_TRUE(school.built);
    // The repair can only fail to finish. The proof that there is no timetable comes from the
    // complete search below.
    EXPECT_FALSE(RepairCompletes(school.model)) << Case().rule;
    CExactSearch exact(school.model);
    EXPECT_EQ(exact.Run({}, [] { return true; }), CExactSearch::EVerdict::NoTimetable) << Case().rule;

    std::vector<std::string> deepSaid;
    EXPECT_EQ(DeepCheckSays([&](const std::string& line) { deepSaid.push_back(line); }),
              CDeepCheck::EVerdict::NoTimetable)
        << Case().rule << ": " << testing::PrintToString(deepSaid);

    // The reason: the rule's switch is a smallest change.
    CRelaxationSearch reason(school.model);
    const SRelaxationResult result = reason.Run([] { return true; });
    ASSERT_EQ(result.outcome, EOutcome::Changes) << Case().rule;
    std::set<EKind> single;
    std::vector<std::string> words;
    // Each way is a set of changes that mends the school together. Only a way with one change
    // shows that its switch is enough alone, while the words of all ways are kept for the
    // messages.
    for (const auto& way : result.changes) {
        if (way.size() == 1)
            single.insert(way.front().rule.kind);
        for (const SRuleChange& change : way)
            words.push_back(wug::search::Change(school.model, change));
    }
    // Further single changes are accepted; only the kinds named in the row must be among them.
    for (const EKind kind : Case().changes)
        EXPECT_TRUE(single.count(kind)) << Case().rule << ": " << testing::PrintToString(words);
    // Goes into the test report, so the proposed changes can be read even when the test passes.
    RecordProperty("changes", testing::PrintToString(words));
    // rfind with position 0 can match only at the start, so this asks whether the sentence opens
    // with one of the three verbs.
    for (const std::string& text : words)
        EXPECT_EQ(text.rfind("把", 0) == 0 || text.rfind("在", 0) == 0 || text.rfind("取消", 0) == 0, true)
            << text;

    // The walk: no complete timetable, whether the check refuses the run
    // or the run ends without one.
    dialog.QueueYesNo(false);
    const SRunResult run = GenerateRun(settings, settings.Context());
    EXPECT_FALSE(run.complete) << Case().rule;
    // Where the check sees the fault the run is refused at the start. In the other rows it must
    // begin and end incomplete.
    EXPECT_EQ(run.refused, Case().checkRefuses) << Case().rule << ": " << LastText();
}

std::string CaseName(const ::testing::TestParamInfo<std::size_t>& info)
{
    // Test names in GoogleTest take letters, digits and underscores only, so the index stands in
    // for the rule's sentence, which the messages print instead.
    return "Rule" + std::to_string(info.param);
}

// The range leaves out its end, so the indices run from 0 to the last row. Cases() builds its list
// on first use, which makes it ready even this early, before main.
INSTANTIATE_TEST_SUITE_P(EveryRule, RuleMatrixTest, ::testing::Range(std::size_t {0}, Cases().size()), CaseName);

// Every switch kind of the reason is a smallest change of some tight
// school of the matrix.
TEST(RuleMatrixCoverage, EverySwitchKindIsCovered)
{
    // The matrix has already checked that each switch listed in a row mends that row's school, so
    // being listed is enough here.
    std::set<EKind> covered;
    for (const SCase& c : Cases())
        covered.insert(c.changes.begin(), c.changes.end());
    // Written out by hand: a new kind must be added here as well as to a row, or its absence from
    // the matrix goes unnoticed.
    for (const EKind kind :
         {EKind::PESchoolCap, EKind::PEGradeCap, EKind::MusicCap, EKind::AgeRuleMen, EKind::AgeRuleWomen,
          EKind::MenPeriods, EKind::WomenPeriods, EKind::BlockedPeriods, EKind::SubjectPeriods,
          EKind::FixedLesson, EKind::WeeklyLessons, EKind::DoubleBreak, EKind::FewerDoubles,
          EKind::TeacherDayCap, EKind::TeacherRowCap,
          EKind::ExclusivePair})
        EXPECT_TRUE(covered.count(kind)) << static_cast<int>(kind);
}

} // namespace
