// The day's work of covering: the lessons still open (a double one item),
// 代课 / 自习 / 调课 / 撤销 as validated changes of the records, and
// 自动安排 with its covers spread.
#include "core/engine/CoverTestSupport.h"

#include "engine/CoverAudit.h"
#include "engine/CoverPlanner.h"
#include "timetable/CoverDay.h"

#include <algorithm>
#include <functional>

namespace {

using namespace cover_test;

class CoverPlannerTest : public CoverTest {
protected:
    // Every period of Monday away for T1.
    void T1AwayMonday() { absences.push_back(Away(kMonday, kMonday, "T1", {1, 2, 3, 4, 5, 6, 7})); }
};

// Renders each open lesson as one string, so that a failed comparison prints readably. The periods
// are joined without a separator: a double lesson in periods 1 and 2 ends in "12", which is clear
// only because the tests' periods have one digit.
std::vector<std::string> Texts(const std::vector<SCoverLesson>& open)
{
    std::vector<std::string> texts;
    for (const SCoverLesson& l : open) {
        std::string periods;
        for (int p : l.periods)
            periods += std::to_string(p);
        texts.push_back(std::to_string(l.grade) + "-" + std::to_string(l.classNo) + " " + l.subject + " "
                        + l.teacherId + " " + periods);
    }
    return texts;
}

TEST_F(CoverPlannerTest, OpenLessonsAreTheAbsentTeachersUncoveredOnesADoubleOneItem)
{
    // One lesson for each reason to list, join or skip. Only periods 1 and 2 of 初一(1) merge into
    // one item; 4 and 5 are also neighbours by number and of the same class, subject and teacher,
    // but stay two.
    lessons = {{1, 1, 1, 1, "T1", "数学"}, {1, 1, 1, 2, "T1", "数学"}, // a double lesson
               {1, 2, 1, 4, "T1", "数学"}, {1, 2, 1, 5, "T1", "数学"}, // across the midday break: two
               {2, 1, 1, 6, "T1", "英语"},                             // covered already
               {2, 1, 1, 7, "T2", "英语"},                             // not an absent teacher's
               {2, 1, 2, 1, "T1", "英语"}};                            // another day
    Build();
    T1AwayMonday();
    records = {Cover(kMonday, 6, 2, 1, "英语", "T1", "T3")};
    const CCoverSituation situation = Situation();
    const CCoverPlanner planner(situation);
    EXPECT_EQ(Texts(planner.OpenLessons(D(kMonday))),
              (std::vector<std::string> {"1-1 数学 T1 12", "1-2 数学 T1 4", "1-2 数学 T1 5"}));
    EXPECT_TRUE(planner.DayRefusal(D(kMonday)).empty());
}

TEST_F(CoverPlannerTest, ADayWithoutSchoolHasNothingToCover)
{
    lessons = {{1, 1, 1, 1, "T1", "数学"}};
    Build();
    // Must follow Build, which creates the calendar anew. The entry spans just this one Monday.
    calendar->SetEntries({SHoliday {D(kMonday), D(kMonday), 0}});
    // With T1 away and a lesson in period 1, the empty list below can come only from the day
    // having no school, not from a lack of absences.
    T1AwayMonday();
    const CCoverSituation situation = Situation();
    const CCoverPlanner planner(situation);
    EXPECT_EQ(planner.DayRefusal(D(kMonday)), "这天不上课");
    EXPECT_EQ(planner.DayRefusal(D("2027-03-13")), "这天不上课"); // a Saturday
    EXPECT_TRUE(planner.OpenLessons(D(kMonday)).empty());
    // The lesson is built by hand because OpenLessons offers none here. Substitute has to check
    // the day itself and give the same reason as DayRefusal.
    const SCoverChange change = planner.Substitute(Lesson(kMonday, 1, 1, "数学", "T1", {1}), "T2");
    EXPECT_FALSE(change.done);
    EXPECT_EQ(change.reason, "这天不上课");
    EXPECT_EQ(planner.AutoPlan(D(kMonday)).change.reason, "这天不上课");
}

TEST_F(CoverPlannerTest, ADoubleLessonIsCoveredWholeByOneTeacher)
{
    lessons = {{1, 1, 1, 1, "T1", "数学"}, {1, 1, 1, 2, "T1", "数学"}, {1, 2, 1, 2, "T3", "英语"}};
    Build();
    T1AwayMonday();
    const CCoverSituation situation = Situation();
    const CCoverPlanner planner(situation);
    const std::vector<SCoverLesson> open = planner.OpenLessons(D(kMonday));
    ASSERT_EQ(open.size(), 1u);
    // T3 is free in period 1 but not in period 2.
    const SCoverChange busy = planner.Substitute(open[0], "T3");
    EXPECT_FALSE(busy.done);
    EXPECT_EQ(busy.reason, "张伟(T3): 第2节在初一(2)班上课");
    // One call yields one record per period, in period order, and both name the same cover.
    const SCoverChange done = planner.Substitute(open[0], "T2");
    ASSERT_TRUE(done.done) << done.reason;
    ASSERT_EQ(done.added.size(), 2u);
    EXPECT_EQ(done.added[0].period, 1);
    EXPECT_EQ(done.added[1].period, 2);
    for (const SCoverRecord& r : done.added) {
        EXPECT_EQ(r.coverId, "T2");
        EXPECT_EQ(r.teacherId, "T1");
        EXPECT_EQ(r.kind, ECoverKind::Substitute);
    }
    EXPECT_EQ(done.records.size(), 2u);

    // Withdrawn, both periods go.
    records = done.records;
    // A new situation is taken once the records have changed, so that the planner below sees the
    // two covers.
    const CCoverSituation after = Situation();
    // The argument is a zero-based index into the records. Index 1 is the second half of the
    // double lesson, and withdrawing it takes the first half along.
    const SCoverChange withdrawn = CCoverPlanner(after).Withdraw(1);
    ASSERT_TRUE(withdrawn.done);
    EXPECT_TRUE(withdrawn.records.empty());
    // `after` still holds two records, indices 0 and 1, so 2 is past the end and is refused.
    EXPECT_FALSE(CCoverPlanner(after).Withdraw(2).done);
}

TEST_F(CoverPlannerTest, ACoverIsRefusedWhenAbsentOrBusyOrTheLessonIsCoveredAlready)
{
    lessons = {{1, 1, 1, 3, "T1", "数学"}, {1, 2, 1, 3, "T1", "数学"}, {2, 1, 1, 3, "T5", "英语"}};
    Build();
    T1AwayMonday();
    absences.push_back(Away(kMonday, kMonday, "T6", {3}));
    records = {Cover(kMonday, 3, 1, 1, "数学", "T1", "T4")};
    const CCoverSituation situation = Situation();
    const CCoverPlanner planner(situation);
    // T1's other lesson of period 3, in 初一(2). The one in 初一(1) already has T4 as its cover, which
    // is what makes T4 busy below.
    const SCoverLesson second = Lesson(kMonday, 1, 2, "数学", "T1", {3});
    struct SCase {
        std::string cover;
        std::string reason;
    } const cases[] = {
        {"T6", "周丽(T6): 请假"},
        {"T4", "赵敏(T4): 第3节在初一(1)班上课"}, // two changes, one teacher, one period
        {"T5", "孙强(T5): 第3节在初二(1)班上课"},
        {"T1", "王芳(T1)请假"},
        {"T9", "没有编号为T9的教师"},
    };
    for (const SCase& c : cases) {
        const SCoverChange change = planner.Substitute(second, c.cover);
        EXPECT_FALSE(change.done) << c.cover;
        EXPECT_EQ(change.reason, c.reason);
        // A refused change carries no records at all, not even the existing ones, so `records` may
        // be taken over only when `done` is true.
        EXPECT_TRUE(change.records.empty());
    }
    EXPECT_EQ(planner.Substitute(Lesson(kMonday, 1, 1, "数学", "T1", {3}), "T2").reason, "这节课已有调代课记录");
    // The counterpart to the refusals: the same lesson goes through with a free teacher, so the
    // lesson itself was not the obstacle.
    EXPECT_TRUE(planner.Substitute(second, "T2").done);
}

TEST_F(CoverPlannerTest, SelfStudyLeavesTheClassWithoutATeacher)
{
    lessons = {{1, 1, 1, 3, "T1", "数学"}};
    Build();
    T1AwayMonday();
    const CCoverSituation situation = Situation();
    const SCoverChange change = CCoverPlanner(situation).SelfStudy(Lesson(kMonday, 1, 1, "数学", "T1", {3}));
    ASSERT_TRUE(change.done);
    ASSERT_EQ(change.added.size(), 1u);
    EXPECT_EQ(change.added[0].kind, ECoverKind::SelfStudy);
    EXPECT_EQ(change.added[0].coverId, "");
    // With the record in place the lesson no longer counts as open, although nobody teaches it.
    records = change.records;
    const CCoverSituation after = Situation();
    EXPECT_TRUE(CCoverPlanner(after).OpenLessons(D(kMonday)).empty());
}

TEST_F(CoverPlannerTest, ExchangesAreTheClassesLessonsOfTheWeekThatKeepTheDayRules)
{
    lessons = {{1, 1, 1, 3, "T1", "数学"},
               {1, 1, 2, 1, "T2", "语文"},  // Tuesday: may trade
               {1, 1, 3, 2, "T3", "英语"},  // Wednesday: T3 teaches 初一(2) on Monday 3
               {1, 2, 1, 3, "T3", "英语"},
               {1, 1, 4, 4, "T5", "英语"},  // Thursday 4: T1 is away then
               {1, 1, 5, 2, "T6", "英语"},  // Friday 2: T1 teaches 初二(1) then
               {2, 1, 5, 2, "T1", "数学"}};
    Build();
    // One absence serves two purposes: it opens the lesson of Monday period 3 and bars T1 from
    // Thursday period 4. It spans Tuesday too, but only periods 3 and 4, so T1 can still take
    // Tuesday period 1.
    absences.push_back(Away(kMonday, "2027-03-11", "T1", {3, 4}));
    const CCoverSituation situation = Situation();
    const CCoverPlanner planner(situation);
    const SCoverLesson lesson = Lesson(kMonday, 1, 1, "数学", "T1", {3});
    const std::vector<SExchangeOption> options = planner.Exchanges(lesson);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0], (SExchangeOption {D("2027-03-09"), 1, "T2", "语文"}));

    // Exchange checks the trade itself and does not rely on the caller picking from Exchanges. T3
    // would have to be in both classes on Monday period 3, and the reason has the form of the
    // audit's own finding.
    const SCoverChange refused = planner.Exchange(lesson, {D("2027-03-10"), 2, "T3", "英语"});
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.reason, "2027-03-08 第3节: 张伟(T3)同时在初一(1)班和初一(2)班上课");
    EXPECT_TRUE(refused.records.empty());
    const SCoverChange away = planner.Exchange(lesson, {D("2027-03-11"), 4, "T5", "英语"});
    EXPECT_EQ(away.reason, "2027-03-11 第4节 初一(1)班: 王芳(T1)请假, 不能上这节数学课");

    const SCoverChange change = planner.Exchange(lesson, options[0]);
    ASSERT_TRUE(change.done) << change.reason;
    // One record holds both sides of the trade: its own date and period for the lesson given up,
    // otherDate and otherPeriod for the one T1 takes in return.
    ASSERT_EQ(change.added.size(), 1u);
    EXPECT_EQ(change.added[0].kind, ECoverKind::Exchange);
    EXPECT_EQ(change.added[0].coverId, "T2");
    EXPECT_EQ(change.added[0].otherDate, D("2027-03-09"));
    EXPECT_EQ(change.added[0].otherPeriod, 1);
    records = change.records;
    const CCoverSituation after = Situation();
    EXPECT_TRUE(CCoverPlanner(after).OpenLessons(D(kMonday)).empty());
    // Looks at the far side of the trade: the record is dated Monday, yet Tuesday's period 1 must
    // now show T1 in place of T2.
    const CCoverDay tuesday(*course, *calendar, records, D("2027-03-09"));
    EXPECT_EQ(tuesday.Cell(tuesday.ClassIndex(1, 1), 1).teacherId, "T1");
}

// 自动安排's spread, as a table: the lessons of absent T1 (初一(1) unless
// said), what else stands, and who gets each lesson.
struct SSpreadCase {
    const char* name;
    std::vector<int> periods; // T1's lessons of Monday in 初一(1), none a double
    std::function<void(CoverTest&)> setUp;
    // Runs parallel to `periods`: entry i is the cover for the lesson in periods[i].
    std::vector<std::string> covers; // per lesson; empty: left open
};

class CoverSpreadTest : public CoverTest, public ::testing::WithParamInterface<SSpreadCase> {};

TEST_P(CoverSpreadTest, NoOneGetsTwoWhereAnotherCandidateHasNone)
{
    const SSpreadCase& c = GetParam();
    for (int p : c.periods)
        lessons.push_back({1, 1, 1, p, "T1", "数学"});
    c.setUp(*this);
    Build();
    absences.push_back(Away(kMonday, kMonday, "T1", {1, 2, 3, 4, 5, 6, 7}));
    const CCoverSituation situation = Situation();
    const SCoverPlan plan = CCoverPlanner(situation).AutoPlan(D(kMonday));
    ASSERT_TRUE(plan.change.done) << plan.change.reason;
    std::vector<std::string> got;
    // Walks the assignments alongside the periods, which requires both to be in ascending order.
    // With periods 2 and 4 and a single assignment for 2, the first step takes it and the second
    // finds none left, giving {"T2", ""}.
    std::size_t a = 0;
    for (int p : c.periods) {
        if (a < plan.assignments.size() && plan.assignments[a].lesson.FirstPeriod() == p)
            got.push_back(plan.assignments[a++].coverId);
        else
            got.push_back("");
    }
    EXPECT_EQ(got, c.covers);
    EXPECT_EQ(plan.unplaced.size(),
              static_cast<std::size_t>(std::count(c.covers.begin(), c.covers.end(), std::string())));
    // One record per assignment holds only because no case has a double lesson, which would add
    // two.
    EXPECT_EQ(plan.change.added.size(), plan.assignments.size());
    EXPECT_EQ(plan.change.records.size(), records.size() + plan.assignments.size());
    // What it proposes keeps every rule of the day.
    const CCoverSituation after = situation.WithRecords(plan.change.records);
    // Counts problems only. A lesson left open is a reminder to the audit and must not fail the
    // plan.
    EXPECT_EQ(CCoverAudit::ProblemCount(CCoverAudit(after).Audit()), 0);
}

const std::vector<SSpreadCase>& SpreadCases()
{
    static const std::vector<SSpreadCase> cases = {
        {"TheFirstRankedTakesOneThenTheNext",
         {1, 3, 6},
         [](CoverTest& t) {
             // T2 and T3 both teach this class, so they lead and the number decides between them.
             // Each then has a cover, and period 6 passes to T4, the lowest number still without
             // one.
             t.lessons.push_back({1, 1, 2, 1, "T2", "语文"}); // this class: ranked first
             t.lessons.push_back({1, 1, 2, 2, "T3", "语文"});
         },
         {"T2", "T3", "T4"}},
        {"TheOnlyCandidateTakesThemAll",
         {1, 3},
         [](CoverTest& t) {
             for (const char* id : {"T2", "T3", "T4", "T5"})
                 t.absences.push_back(Away(kMonday, kMonday, id, {1, 3}));
         },
         {"T6", "T6"}},
        {"ACoverOfTheDateAlreadyCounts",
         {1},
         [](CoverTest& t) {
             // Teaching this class would put T2 first, but the record below already gives T2 a
             // cover in period 5 of that date, so the lesson goes to T3.
             t.lessons.push_back({1, 1, 2, 1, "T2", "语文"});
             t.lessons.push_back({2, 1, 1, 5, "T6", "英语"});
             t.records.push_back(Cover(kMonday, 5, 2, 1, "英语", "T6", "T2"));
         },
         {"T3"}},
        {"NoOneFreeLeavesItOpen",
         {2, 4},
         [](CoverTest& t) {
             // Everyone is away in period 4 only. Period 2 is still placed and the plan as a whole
             // counts as done, with one lesson unplaced.
             for (const char* id : {"T2", "T3", "T4", "T5", "T6"})
                 t.absences.push_back(Away(kMonday, kMonday, id, {4}));
         },
         {"T2", ""}},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverSpreadTest, ::testing::ValuesIn(SpreadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
