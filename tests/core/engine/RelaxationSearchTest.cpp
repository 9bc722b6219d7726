#include "RunTestSupport.h"

#include "engine/CompletionStage.h"
#include "engine/ExactSearch.h"
#include "engine/RelaxationSearch.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

#include <bit>
#include <regex>

namespace {

using namespace run_test;
using EKind = SRuleSwitch::EKind;
using EOutcome = SRelaxationResult::EOutcome;

// `classes` classes of 初一, each with one 体育 lesson of its own teacher;
// 体育 may use only Monday's first two periods (科目节次约束), and at most
// `peSchoolMax` classes may have it at once (其他约束).
SSchool PESchool(int classes, int peSchoolMax)
{
    SSchool s;
    s.classes = {classes, 0, 0, 0, 0, 0};
    s.lessons["体育"] = {1};
    const char* names[] = {"甲", "乙", "丙", "丁", "戊"};
    for (int c = 1; c <= classes; ++c) {
        const std::string id(1, static_cast<char>('A' + c - 1));
        s.teachers.push_back({id, names[c - 1], 1990, "男"});
        s.assignments.push_back({id, names[c - 1], 1, c, "体育", 1});
    }
    s.subjectLevel = 1;
    s.allowed["体育"] = {{1, 1}, {1, 2}};
    s.other.peLevel = 1;
    s.other.peSchoolMax = peSchoolMax;
    return s;
}

// The school in the data folder, its fixed lessons placed and nothing
// else, as the completion stage's model.
struct SModel {
    explicit SModel(IClock& clock)
        : course(quiet, clock)
        , assignments(quiet, clock)
    {
        course.DeleteAll();
        for (const SFixedLesson& lesson : course.FixedLessons().Lessons())
            course.SetLesson(lesson.grade, lesson.classNo, lesson.day, lesson.period, lesson.teacherId,
                             lesson.subject);
        std::string problem;
        EXPECT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
    }
    CExactSearch::EVerdict Exact()
    {
        CExactSearch exact(model);
        return exact.Run({}, [] { return true; });
    }
    SRelaxationResult Explain(const CRelaxationSearch::KeepGoing& keepGoing = [] { return true; })
    {
        CRelaxationSearch search(model);
        return search.Run(keepGoing);
    }

    CScriptedDialog quiet;
    CCourse course;
    CTecher_Course assignments;
    CSchoolModel model;
};

class RelaxationSearchTest : public RunTest {};

// Three classes' 体育 in two periods, one class at a time: neither rule alone
// leaves the school without a timetable, both together do. Letting either go
// (the limit by one) is enough, and so is one lesson fewer.
TEST_F(RelaxationSearchTest, TwoRulesThatClashOnlyTogetherAreNamedWithTheSmallestChanges)
{
    for (const bool subjectRule : {false, true})
        for (const bool limit : {false, true}) {
            SSchool s = PESchool(3, limit ? 1 : 99);
            s.subjectLevel = subjectRule ? 1 : 0;
            Write(s);
            SModel school(clock);
            EXPECT_EQ(school.Exact(), subjectRule && limit ? CExactSearch::EVerdict::NoTimetable
                                                           : CExactSearch::EVerdict::Found)
                << subjectRule << limit;
        }

    SModel school(clock); // both rules, as written last
    const SRelaxationResult result = school.Explain();
    ASSERT_EQ(result.outcome, EOutcome::Changes);
    ASSERT_EQ(result.changes.size(), 3u);
    for (const auto& way : result.changes)
        ASSERT_EQ(way.size(), 1u);
    EXPECT_EQ(result.changes[0][0], (SRuleChange {{EKind::PESchoolCap, -1}, 0}));
    const SRuleChange& periods = result.changes[1][0];
    EXPECT_EQ(periods.rule.kind, EKind::SubjectPeriods);
    EXPECT_EQ(school.model.Subjects()[static_cast<std::size_t>(periods.rule.index)], "体育");
    // The one period the timetable needs beyond Monday's first two.
    EXPECT_EQ(std::popcount(periods.periods), 1);
    EXPECT_EQ(periods.periods & (CSchoolModel::Bit(0) | CSchoolModel::Bit(1)), 0u);
    EXPECT_EQ(result.changes[2][0].rule.kind, EKind::WeeklyLessons);
    // The proof rests on both rules and on the lesson count of 初一.
    EXPECT_EQ(result.related.size(), 3u);

    const auto lines = wug::search::ReasonLines(school.model, result, "已停止");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("最小的改动: 把全校体育同时上课的班数上限从1改为2, "
                                                      "或在科目节次约束中允许体育排在星期(一|二|三|四|五)第(一|二|三|四|五|六|七)节, "
                                                      "或在课时维护中把初一体育每周的课时从1节减为0节")))
        << lines[0];
}

// A limit is let go by one class only: with five classes in two periods, a
// limit of 2 is still too few, so only the periods of 体育 are a single change.
TEST_F(RelaxationSearchTest, ALimitIsLetGoByOneOnly)
{
    const struct {
        int classes;
        bool limitEnough;
    } cases[] = {{3, true}, {4, true}, {5, false}};
    for (const auto& c : cases) {
        Write(PESchool(c.classes, 1));
        SModel school(clock);
        const SRelaxationResult result = school.Explain();
        ASSERT_EQ(result.outcome, EOutcome::Changes) << c.classes;
        const bool limitNamed = std::any_of(result.changes.begin(), result.changes.end(), [](const auto& way) {
            return way.size() == 1 && way[0].rule.kind == EKind::PESchoolCap;
        });
        EXPECT_EQ(limitNamed, c.limitEnough) << c.classes;
        for (const auto& way : result.changes)
            EXPECT_EQ(way.size(), 1u) << c.classes;
    }
}

// The older teacher's two 政治 lessons may go only to Monday, one a day:
// his day is let go by one lesson, or 政治 gets another day, or one lesson
// fewer; his fixed lesson alone is no help.
TEST_F(RelaxationSearchTest, AnOlderTeachersDayIsLetGoByOneLesson)
{
    SSchool s;
    s.lessons["政治"] = {2};
    s.teachers = {{"A", "甲", 1960, "男"}};
    s.assignments = {{"A", "甲", 1, 1, "政治", 2}};
    s.subjectLevel = 1;
    s.allowed["政治"] = {{1, 1}, {1, 2}, {1, 3}};
    s.other.ageLevel = 1;
    s.other.maleLessons = 2; // one a day
    s.fixed = {{"初一", "1", "1", "1", "政治", "A"}};
    Write(s);
    SModel school(clock);
    ASSERT_EQ(school.Exact(), CExactSearch::EVerdict::NoTimetable);
    const SRelaxationResult result = school.Explain();
    ASSERT_EQ(result.outcome, EOutcome::Changes);
    ASSERT_EQ(result.changes.size(), 3u);
    EXPECT_EQ(result.changes[0][0].rule, (SRuleSwitch {EKind::AgeRuleMen, -1}));
    EXPECT_EQ(result.changes[1][0].rule.kind, EKind::SubjectPeriods);
    EXPECT_EQ(result.changes[2][0].rule.kind, EKind::WeeklyLessons);
    const auto lines = wug::search::ReasonLines(school.model, result, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("最小的改动: 把年龄约束中男教师不能连排的节数从2改为3"
                                                      "\\(甲\\d+岁, 每天可多上1节\\), 或在科目节次约束中允许政治排在"
                                                      "星期(二|三|四|五)[^,]*, 或在课时维护中把初一政治每周的课时从2节减为1节")))
        << lines[0];
}

// An older woman's fixed 历史 lessons fill Monday to Wednesday up to her
// cap of four, and her 政治 in two classes needs her every day: two
// lessons a day more are one edit of the age rule's count, smaller than
// any pair of changes, and are named alone.
TEST_F(RelaxationSearchTest, ACountLetGoByTwoStepsIsOneEditAndComesBeforeAnyPair)
{
    SSchool s;
    s.classes = {4, 2, 0, 0, 0, 0};
    s.lessons["历史"] = {3, 0};
    s.lessons["政治"] = {0, 6}; // spread: at least one a day in each class
    s.teachers = {{"B", "乙", 1960, "女"}};
    for (int c = 1; c <= 4; ++c)
        s.assignments.push_back({"B", "乙", 1, c, "历史", 3});
    for (int c = 1; c <= 2; ++c)
        s.assignments.push_back({"B", "乙", 2, c, "政治", 6});
    // Twelve fixed lessons: four a day on Monday to Wednesday.
    for (int c = 1; c <= 4; ++c)
        for (int day = 1; day <= 3; ++day)
            s.fixed.push_back({"初一", std::to_string(c), std::to_string(day), std::to_string(c), "历史", "B"});
    s.other.ageLevel = 1;
    s.other.femaleLessons = 5; // four a day
    Write(s);
    SModel school(clock);
    ASSERT_EQ(school.Exact(), CExactSearch::EVerdict::NoTimetable);
    const SRelaxationResult result = school.Explain();
    ASSERT_EQ(result.outcome, EOutcome::Changes);
    ASSERT_EQ(result.changes.size(), 1u);
    ASSERT_EQ(result.changes[0].size(), 1u);
    EXPECT_EQ(result.changes[0][0], (SRuleChange {{EKind::AgeRuleWomen, -1}, 0, 2}));
    const auto lines = wug::search::ReasonLines(school.model, result, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("最小的改动: 把年龄约束中女教师不能连排的节数从5改为7"
                                                      "\\(乙\\d+岁, 每天可多上2节\\)")))
        << lines[0];
}

// A class whose week is full: 数学's seven lessons have six periods. The
// class must fill every period, but not once 数学 may have a lesson fewer:
// then one period stays free, so that change is named beside a seventh
// period for 数学.
TEST_F(RelaxationSearchTest, AFullWeekMayFallALessonShortWhenItsCountIsLetGo)
{
    SSchool s;
    s.classes = {1, 0, 0, 0, 0, 0};
    const char* subjects[] = {"数学", "英语", "物理", "化学", "生物"};
    const char* names[] = {"甲", "乙", "丙", "丁", "戊"};
    for (int k = 0; k < 5; ++k) {
        const std::string id(1, static_cast<char>('A' + k));
        s.lessons[subjects[k]] = {7};
        s.teachers.push_back({id, names[k], 1990, "男"});
        s.assignments.push_back({id, names[k], 1, 1, subjects[k], 7});
    }
    s.subjectLevel = 1;
    s.allowed["数学"] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    Write(s);
    SModel school(clock);
    ASSERT_EQ(school.Exact(), CExactSearch::EVerdict::NoTimetable);
    const SRelaxationResult result = school.Explain();
    ASSERT_EQ(result.outcome, EOutcome::Changes);
    std::vector<EKind> kinds;
    for (const auto& way : result.changes) {
        ASSERT_EQ(way.size(), 1u);
        kinds.push_back(way[0].rule.kind);
    }
    EXPECT_EQ(kinds, (std::vector<EKind> {EKind::SubjectPeriods, EKind::WeeklyLessons}));
}

// Two problems apart from each other: 政治 in the 4/5 pair of one class,
// and 音乐 of two classes in one period, one class at a time. No single
// change is enough; each way named loosens one rule of each.
TEST_F(RelaxationSearchTest, WhereNoSingleRuleIsEnoughPairsAreNamed)
{
    SSchool s;
    s.classes = {1, 2, 0, 0, 0, 0};
    s.lessons["政治"] = {2, 0};
    s.lessons["音乐"] = {0, 1};
    s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "男"}};
    s.assignments = {{"A", "甲", 1, 1, "政治", 2}, {"B", "乙", 2, 1, "音乐", 1}, {"C", "丙", 2, 2, "音乐", 1}};
    s.subjectLevel = 1;
    s.allowed["政治"] = {{1, 4}, {1, 5}};
    s.allowed["音乐"] = {{1, 1}};
    s.other.musicLevel = 1;
    s.other.musicSchoolMax = 1;
    Write(s);
    SModel school(clock);
    const SRelaxationResult result = school.Explain();
    ASSERT_EQ(result.outcome, EOutcome::Changes);
    ASSERT_FALSE(result.changes.empty());
    for (const auto& way : result.changes) {
        ASSERT_EQ(way.size(), 2u);
        std::string both;
        for (const SRuleChange& change : way)
            both += wug::search::Change(school.model, change) + "|";
        EXPECT_NE(both.find("政治"), std::string::npos) << both;
        EXPECT_NE(both.find("音乐"), std::string::npos) << both;
    }
    const auto lines = wug::search::ReasonLines(school.model, result, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("并且"), std::string::npos) << lines[0];
}

// 初一(1)班 has one 体育 lesson of 甲, 初二(1)班 two of 乙; 体育 may use only
// Monday's first period, which neither may teach. What is enough for one
// class (甲's period, or 初一's 体育 let go) leaves the other without a
// timetable: only the periods of 体育 opened for both are a way, and the
// search gets there whether it starts from one class or from the proof.
TEST_F(RelaxationSearchTest, AChangeIsNamedOnlyWhenTheWholeSchoolTakesIt)
{
    SSchool s;
    s.classes = {1, 1, 0, 0, 0, 0};
    s.lessons["体育"] = {1, 2};
    s.teachers = {{"A", "甲"}, {"B", "乙"}};
    s.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 2, 1, "体育", 2}};
    s.subjectLevel = 1;
    s.allowed["体育"] = {{1, 1}};
    s.teacherTimeLevel = 1;
    s.blocked = {{"A", {{1, 1}}}, {"B", {{1, 1}}}};
    Write(s);
    SModel school(clock);
    for (const std::vector<int>& proofClasses : {std::vector<int> {0}, std::vector<int> {}}) {
        CRelaxationSearch search(school.model);
        const SRelaxationResult result = search.Run([] { return true; }, {}, proofClasses);
        ASSERT_EQ(result.outcome, EOutcome::Changes);
        ASSERT_EQ(result.changes.size(), 1u);
        ASSERT_EQ(result.changes[0].size(), 1u);
        const SRuleChange& change = result.changes[0][0];
        EXPECT_EQ(change.rule.kind, EKind::SubjectPeriods);
        EXPECT_EQ(std::popcount(change.periods), 2) << wug::search::Change(school.model, change);
    }
}

// The complete search's progress: the time used against the limit, and
// the lessons still missing by class and subject, a few named.
TEST_F(RelaxationSearchTest, TheProgressSaysTheTimeAndWhatIsStillMissing)
{
    Write(PESchool(5, 1));
    SModel school(clock);
    const std::vector<int> twoPlaced = {0, 1, -1, -1, -1};
    const struct {
        std::vector<int> placement;
        int limit;
        std::string line;
    } cases[] = {
        {twoPlaced, 60, "完整搜索中: 用时12/60秒, 还在找: 初一(3)班体育 1节, 初一(4)班体育 1节, 初一(5)班体育 1节"},
        {{}, 60, "完整搜索中: 用时12/60秒, 还在找: 初一(1)班体育 1节, 初一(2)班体育 1节, 初一(3)班体育 1节 等5节"},
        {{0, 1, 2, 3, 4}, 0, "完整搜索中: 用时12秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wug::search::Progress("完整搜索", 12.7, c.limit,
                                        wug::search::StillMissing(school.model, c.placement)),
                  c.line);
}

// Two older teachers, each with six lessons and one a day: the age rule is
// one count for every older man, so one change lets both teach one lesson
// more a day, and names both.
TEST_F(RelaxationSearchTest, TheAgeRuleIsOneCountForEveryOlderTeacherOfASex)
{
    SSchool s;
    s.classes = {2, 0, 0, 0, 0, 0};
    s.lessons["政治"] = {6};
    s.teachers = {{"A", "甲", 1960, "男"}, {"B", "乙", 1960, "男"}, {"C", "丙", 1990, "男"}};
    s.assignments = {{"A", "甲", 1, 1, "政治", 6}, {"B", "乙", 1, 2, "政治", 6}};
    s.other.ageLevel = 1;
    s.other.maleLessons = 2; // one a day
    Write(s);
    SModel school(clock);
    const SRelaxationResult result = school.Explain();
    ASSERT_EQ(result.outcome, EOutcome::Changes);
    ASSERT_FALSE(result.changes.empty());
    EXPECT_EQ(result.changes[0], (std::vector<SRuleChange> {{{EKind::AgeRuleMen, -1}, 0}}));
    const auto lines = wug::search::ReasonLines(school.model, result, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("最小的改动: 把年龄约束中男教师不能连排的节数从2改为3"
                                                      "\\(甲\\d+岁和乙\\d+岁, 每天可多上1节\\), "
                                                      "或在课时维护中把初一政治每周的课时从6节减为5节")))
        << lines[0];
}

// What the log says for each outcome, in the clerk's words.
TEST_F(RelaxationSearchTest, EachOutcomeIsSaidInTheClerksWords)
{
    Write(PESchool(4, 1));
    SModel school(clock);
    const SRuleChange limit {{EKind::PESchoolCap, -1}, 0};
    const SRuleChange periods {{EKind::SubjectPeriods, school.model.Units()[0].subject},
                               CSchoolModel::Bit(CSchoolModel::Slot(3, 1))};
    const SRuleChange fewer {{EKind::WeeklyLessons, 0}, 0};
    const SRuleChange teacherTimes {{EKind::BlockedPeriods, 0}, 0};
    const struct {
        SRelaxationResult result;
        std::string line;
    } cases[] = {
        {{EOutcome::Changes, {{limit, periods}, {fewer}}, {}, true, {}},
         "最小的改动: 把全校体育同时上课的班数上限从1改为2并且在科目节次约束中允许体育排在星期三第一节, "
         "或在课时维护中把初一体育每周的课时从1节减为0节"},
        {{EOutcome::Changes, {{teacherTimes}}, {}, true, {}}, "最小的改动: 在教师时间约束中取消甲禁止上课的节次"},
        {{EOutcome::Unfinished, {}, {limit.rule, periods.rule}, false, {}},
         "未能找出最小的改动(超过排课时限60秒); 与这些规则有关: 全校体育同时上课最多1个班; 体育的科目节次约束"},
        {{EOutcome::Unfinished, {}, {}, false, {0, 1}}, "未能找出最小的改动(超过排课时限60秒); 只排这些班也排不出: 初一(1)班、初一(2)班"},
        {{EOutcome::Unfinished, {}, {}, false, {0, 1, 2, 3}},
         "未能找出最小的改动(超过排课时限60秒); 只排这些班也排不出: 初一(1)班、初一(2)班、初一(3)班等4个班"},
        {{EOutcome::NoSingleStep, {}, {fewer.rule}, true, {}},
         "可改的规则各放宽一步也排不出; 与这些规则有关: 初一体育每周1节"},
        {{EOutcome::TimetableExists, {}, {}, false, {}}, "按现有的排课规则和任课安排排得出完整的课程表"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wug::search::ReasonLines(school.model, c.result, "超过排课时限60秒"), std::vector<std::string> {c.line});
}

TEST_F(RelaxationSearchTest, AStopEndsTheSearchWithoutAVerdict)
{
    Write(PESchool(3, 1));
    SModel school(clock);
    const SRelaxationResult result = school.Explain([] { return false; });
    EXPECT_EQ(result.outcome, EOutcome::Unfinished);
    EXPECT_TRUE(result.changes.empty());
    EXPECT_TRUE(result.related.empty());
    EXPECT_EQ(wug::search::ReasonLines(school.model, result, "已停止"),
              std::vector<std::string> {"未能找出最小的改动(已停止)"});
}

} // namespace
