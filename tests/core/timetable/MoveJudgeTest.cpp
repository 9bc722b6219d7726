// The adjustment's test of a move by hand across the week: each placement
// rule refuses in its own words, naming the cell, on every day; the
// exchange is two moves, each checked with the other made; the marks are
// that test; the timetable is left as it was.
#include "CourseTestSupport.h"

#include "timetable/MoveJudge.h"

#include <functional>
#include <tuple>

namespace {

using namespace course_test;

// The fields stand in the order used by the brace lists in Cases: grade, class, day, period,
// teacher, subject. So {2, 1, d, 5, "T2", "体育"} is 体育 given by T2 to 初二(1) in the fifth period of
// day d. BuildWith passes them to SetLesson in that same order.
struct SLesson {
    int grade = 1;
    int classNo = 1;
    int day = 1;
    int period = 1;
    std::string teacher;
    std::string subject;
};

// One refusal: the school, the lessons standing, the exchange asked for in
// 初一(1) (the cell of the lesson taken, the cell it is dropped on), and
// the words expected; all of it for the day `d` the case is tried on.
struct SCase {
    // Becomes part of the generated test's name, so it must be unique in the list and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // Edits the fixture's own school and runs before Build, since a rule switched on later would
    // come too late for the timetable.
    std::function<void(SSchool&, int d)> school;
    std::function<std::vector<SLesson>(int d)> lessons;
    // Day and period of the lesson taken, then day and period of the target: {1, 1, d, 2} takes
    // the first lesson of Monday to the second period of day d.
    std::function<std::tuple<int, int, int, int>(int d)> exchange;
    // An empty string stands for an exchange that is allowed; the test then expects the target
    // cell to be marked 1 instead of 0.
    std::function<std::string(int d)> words;
};

std::string Day(int d)
{
    return wug::DayName(d);
}

// The list is built at the first call and kept, so it is ready whenever test registration asks for
// its size, whatever the order of static initialisation. A case is known by its position here, and
// both the test body and the name generator look it up by that index.
const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> cases = {
        {"TeacherBusy", [](SSchool&, int) {},
         [](int d) {
             // T2 teaches 初一(2) in the very cell the lesson is to go to. The rest of the week is
             // empty, so no other rule can be the one that speaks.
             return std::vector<SLesson> {{1, 1, 1, 1, "T2", "英语"}, {1, 2, d, 2, "T2", "英语"}};
         },
         [](int d) { return std::tuple {1, 1, d, 2}; },
         [](int d) { return Day(d) + "第二节: 李雷(T2)在初一(2)班上课"; }},
        {"PartnerBusy",
         [](SSchool& s, int) {
             // The list of pairs counts only with its level switched on, so the case sets both. T1
             // is free in the target cell; it is T2, the other half of the pair, who teaches
             // there.
             s.exclusiveLevel = 1;
             s.exclusive = {{"T1", "T2"}};
         },
         [](int d) {
             return std::vector<SLesson> {{1, 1, 1, 1, "T1", "英语"}, {1, 2, d, 2, "T2", "英语"}};
         },
         [](int d) { return std::tuple {1, 1, d, 2}; },
         [](int d) { return Day(d) + "第二节: 王芳(T1)与李雷(T2)教师互斥, 李雷(T2)这一节在初一(2)班上课"; }},
        {"SubjectPeriod",
         [](SSchool& s, int d) {
             // Starting from every slot and erasing one leaves the target as the single cell
             // closed to 体育. The lesson's present cell, Monday's first period, stays open.
             s.subjectLevel = 1;
             Slots allowed = AllSlots();
             allowed.erase({d, 3});
             s.allowed["体育"] = allowed;
         },
         [](int) { return std::vector<SLesson> {{1, 1, 1, 1, "T3", "体育"}}; },
         [](int d) { return std::tuple {1, 1, d, 3}; },
         [](int d) { return Day(d) + "第三节: 科目节次约束不许体育排在这一节"; }},
        {"Sex",
         [](SSchool& s, int d) {
             s.sexLevel = 1;
             s.femaleForbidden = {{d, 4}};
         },
         [](int) { return std::vector<SLesson> {{1, 1, 1, 1, "T1", "英语"}}; },
         [](int d) { return std::tuple {1, 1, d, 4}; },
         [](int d) { return Day(d) + "第四节: 教师性别约束不许女教师王芳(T1)在这一节上课"; }},
        {"BlockedPeriod",
         [](SSchool& s, int d) {
             s.teacherTimeLevel = 1;
             s.blocked = {{"T2", {{d, 6}}}};
         },
         [](int) { return std::vector<SLesson> {{1, 1, 1, 1, "T2", "英语"}}; },
         [](int d) { return std::tuple {1, 1, d, 6}; },
         [](int d) { return Day(d) + "第六节: 教师时间约束不许李雷(T2)在这一节上课"; }},
        {"Age",
         [](SSchool& s, int) {
             // Index 2 is T3, whose name and age the expected words give.
             s.teachers[2].birthYear = 1950; // 张伟, 76
             s.other.ageLevel = 1;
             s.other.maleAge = 58;
             s.other.maleLessons = 3; // the third lesson of a day breaks it
         },
         [](int d) {
             // The lesson taken must come from another day than d, or the move would not raise the
             // count of day d. It stands on Tuesday when d is 1 and on Monday otherwise.
             const int other = d == 1 ? 2 : 1;
             return std::vector<SLesson> {{1, 1, other, 7, "T3", "英语"},
                                          {1, 2, d, 1, "T3", "英语"},
                                          {2, 1, d, 2, "T3", "英语"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 7, d, 7}; },
         [](int d) {
             // The words give the most lessons allowed, one fewer than maleLessons: with 3 as the
             // first count that breaks the rule, 2 are allowed. Day d has 2 already, so the move
             // would make 3.
             return Day(d) + "第七节: 张伟(T3)76岁, " + Day(d) + "已有2节课, 年龄约束下每天最多上2节";
         }},
        {"TeacherDayCap",
         [](SSchool& s, int) {
             s.dayCapLevel = 1;
             // Here 2 is itself the most allowed, unlike maleLessons in the case before, which is
             // the first number too many.
             s.teacherDayCaps = {{"T3", 2, 0}}; // his own: two a day
         },
         [](int d) {
             const int other = d == 1 ? 2 : 1;
             return std::vector<SLesson> {{1, 1, other, 7, "T3", "英语"},
                                          {1, 2, d, 1, "T3", "英语"},
                                          {2, 1, d, 3, "T3", "英语"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 7, d, 7}; },
         [](int d) { return Day(d) + "第七节: 张伟(T3)" + Day(d) + "已有2节课, 教师日课量每天最多2节"; }},
        {"TeacherRowCap",
         [](SSchool& s, int) {
             s.dayCapLevel = 1;
             s.rowCap = 2; // the school's: two in a row
         },
         [](int d) {
             // T3 teaches periods 1 and 2 of day d in two other classes. Dropping the lesson on
             // period 3 joins them into a run of 3, one above the cap of 2; the run is counted
             // over his classes together.
             const int other = d == 1 ? 2 : 1;
             return std::vector<SLesson> {{1, 1, other, 7, "T3", "英语"},
                                          {1, 2, d, 1, "T3", "英语"},
                                          {2, 1, d, 2, "T3", "英语"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 7, d, 3}; },
         [](int d) { return Day(d) + "第三节: 张伟(T3)" + Day(d) + "将连续上3节课, 教师日课量连续最多2节"; }},
        {"PhysicalEducationOfTheSchool",
         [](SSchool& s, int) {
             s.other.peLevel = 1;
             s.other.peSchoolMax = 2;
         },
         [](int d) {
             // The two classes already at 体育 in period 5 belong to different grades, so it is the
             // count for the school that reaches 2. Three different teachers keep a teacher clash
             // from being refused first.
             return std::vector<SLesson> {{1, 1, 1, 1, "T3", "体育"},
                                          {1, 2, d, 5, "T1", "体育"},
                                          {2, 1, d, 5, "T2", "体育"}};
         },
         [](int d) { return std::tuple {1, 1, d, 5}; },
         [](int d) { return Day(d) + "第五节: 体育已有2个班在上"; }},
        {"PhysicalEducationOfTheGrade",
         [](SSchool& s, int) {
             s.other.peLevel = 1;
             s.other.peGradeMax = 1;
         },
         [](int d) {
             // Only 初一(2) has 体育 in the target period, which already fills the grade's limit of 1.
             return std::vector<SLesson> {{1, 1, 1, 1, "T3", "体育"}, {1, 2, d, 5, "T1", "体育"}};
         },
         [](int d) { return std::tuple {1, 1, d, 5}; },
         [](int d) { return Day(d) + "第五节: 初一已有1个班在上体育"; }},
        {"Music",
         [](SSchool& s, int) {
             s.other.musicLevel = 1;
             s.other.musicSchoolMax = 1;
         },
         [](int d) {
             // The class already at 音乐 is in 初二, which shows that the limit counts across grades.
             return std::vector<SLesson> {{1, 1, 1, 1, "T3", "音乐"}, {2, 1, d, 6, "T1", "音乐"}};
         },
         [](int d) { return std::tuple {1, 1, d, 6}; },
         [](int d) { return Day(d) + "第六节: 音乐已有1个班在上"; }},
        {"Spread",
         // 数学 5 a week, one a day: the lesson taken away leaves its day
         // with none, and the day it goes to would have two.
         [](SSchool&, int) {},
         [](int) {
             // With d = 3, Monday's lesson would go to Wednesday's third period while Wednesday's
             // own stays in the first: Monday is left with none and Wednesday gets two.
             std::vector<SLesson> lessons;
             for (int day = 1; day <= 5; ++day)
                 lessons.push_back({1, 1, day, 1, "T2", "数学"});
             return lessons;
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 1, d, 3}; },
         [](int d) { return Day(d) + "第三节: 这样" + Day(d) + "就有两节数学 (大于5原则)"; }},
        {"Pair",
         [](SSchool&, int) {},
         [](int d) {
             // T2 has 数学 in the fifth period of day d and would bring 英语 to the fourth. The
             // subjects differ on purpose: the rule goes by teacher and class.
             return std::vector<SLesson> {{1, 1, d == 1 ? 2 : 1, 1, "T2", "英语"}, {1, 1, d, 5, "T2", "数学"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 1, d, 4}; },
         [](int d) {
             return Day(d) + "第四节: 李雷(T2)已上这个班的第五节, 同一位教师不能在一个班上第四、五节";
         }},
        {"LockedTarget",
         [](SSchool& s, int d) {
             // A fixed lesson is given as text, with the day and period as digits. The same lesson
             // must also stand in the timetable, so the next function places it in that cell.
             s.fixed = {{"初一", "1", std::to_string(d), "2", "数学", "T2"}};
         },
         [](int d) {
             return std::vector<SLesson> {{1, 1, d == 1 ? 2 : 1, 1, "T1", "英语"}, {1, 1, d, 2, "T2", "数学"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 1, d, 2}; },
         [](int d) { return Day(d) + "第二节的数学已锁定(固定课程), 不能移动"; }},
        {"LockedSource",
         [](SSchool& s, int d) {
             // The same lock as in the case before, but on the lesson being taken. The expected
             // words are the same for both, naming the locked cell whichever end of the exchange
             // it is.
             s.fixed = {{"初一", "1", std::to_string(d), "2", "数学", "T2"}};
         },
         [](int d) { return std::vector<SLesson> {{1, 1, d, 2, "T2", "数学"}}; },
         [](int d) { return std::tuple {d, 2, d == 1 ? 2 : 1, 3}; },
         [](int d) { return Day(d) + "第二节的数学已锁定(固定课程), 不能移动"; }},
        {"PartnerCannotGoBack",
         // The lesson taken may go to the partner's cell; the partner's
         // teacher is busy in the cell it would take in return.
         [](SSchool&, int) {},
         [](int d) {
             // T1 is free on day d, so the first half of the exchange passes. In return 数学 would
             // go to Monday's first period, where T2 teaches 初一(2). The words therefore name the
             // partner's cell first, then the cell it would move to.
             return std::vector<SLesson> {{1, 1, 1, 1, "T1", "英语"},
                                          {1, 1, d, 3, "T2", "数学"},
                                          {1, 2, 1, 1, "T2", "英语"}};
         },
         [](int d) { return std::tuple {1, 1, d, 3}; },
         [](int d) { return Day(d) + "第三节的数学换到星期一第一节: 李雷(T2)在初一(2)班上课"; }},
        {"SameLesson", [](SSchool&, int) {},
         [](int d) {
             // Both cells hold 英语 of T1, so no placement rule is broken, yet the exchange is
             // refused because it would change nothing.
             return std::vector<SLesson> {{1, 1, d == 1 ? 2 : 1, 1, "T1", "英语"}, {1, 1, d, 2, "T1", "英语"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 1, d, 2}; },
         [](int d) { return Day(d) + "第二节: 同是王芳(T1)的英语, 交换后不变"; }},
        {"Allowed", [](SSchool&, int) {},
         [](int d) {
             // The counterpart of the refusals: different teachers and subjects, nobody busy
             // elsewhere and no rule switched on by the case.
             return std::vector<SLesson> {{1, 1, d == 1 ? 2 : 1, 1, "T1", "英语"}, {1, 1, d, 2, "T2", "数学"}};
         },
         [](int d) { return std::tuple {d == 1 ? 2 : 1, 1, d, 2}; }, [](int) { return std::string(); }},
    };
    return cases;
}

// The parameter is a pair: the index of a case in Cases() and the day, 1 to 5, on which it is
// tried.
class MoveJudgeTest : public CourseTest, public ::testing::WithParamInterface<std::tuple<std::size_t, int>> {
protected:
    // Checks each SetLesson, so a case with a lesson that cannot be set fails here and not later
    // with misleading words. The caller owns the timetable.
    std::unique_ptr<CCourse> BuildWith(const std::vector<SLesson>& lessons)
    {
        auto course = Build();
        for (const SLesson& l : lessons)
            EXPECT_TRUE(course->SetLesson(l.grade, l.classNo, l.day, l.period, l.teacher, l.subject));
        return course;
    }
};

TEST_P(MoveJudgeTest, EachRuleRefusesInItsWordsOnEveryDay)
{
    const auto [index, d] = GetParam();
    const SCase& c = Cases()[index];
    // Must come before BuildWith, which builds from the school as this leaves it.
    c.school(school, d);
    auto course = BuildWith(c.lessons(d));
    const auto [d1, p1, d2, p2] = c.exchange(d);
    // Two snapshots, because marking writes into the cells: the first is compared after the
    // refusal test alone, the second, taken with false, after MarkSwapTargets has set its marks.
    const std::vector<std::string> before = Snapshot(*course);
    const std::vector<std::string> lessonsBefore = Snapshot(*course, false);

    CMoveJudge judge(*course);
    EXPECT_EQ(judge.ExchangeRefusal(1, 1, d1, p1, d2, p2), c.words(d));
    EXPECT_EQ(Snapshot(*course), before);
    // The marks of the page say the same.
    ASSERT_TRUE(course->MarkSwapTargets(1, 1, d1, p1));
    // Of the cases listed, only Allowed expects a 1 here.
    EXPECT_EQ(Timetable(*course, 1, 1).Cell(d2, p2).Mark, c.words(d).empty() ? 1 : 0);
    EXPECT_EQ(Snapshot(*course, false), lessonsBefore);
}

// Range leaves out its upper end, so the days are 1 to 5. With 18 cases this makes 90 tests.
INSTANTIATE_TEST_SUITE_P(Rules, MoveJudgeTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Cases().size()),
                                            ::testing::Range(1, 6)),
                         [](const ::testing::TestParamInfo<MoveJudgeTest::ParamType>& info) {
                             // Gives names such as Age_day3, so a failure shows the rule and the
                             // day at once.
                             return std::string(Cases()[std::get<0>(info.param)].name) + "_day"
                                 + std::to_string(std::get<1>(info.param));
                         });

// The marks are the test of the exchange, every cell of the week.
TEST_F(CourseTest, MarksAreTheExchangeTestOverTheWholeWeek)
{
    school.teachers[2].birthYear = 1950;
    school.other.ageLevel = 1;
    school.other.maleLessons = 3;
    auto course = Build();
    // 数学 stands in the first period of Monday to Thursday. Bringing another day's 数学 to Wednesday
    // would give that day two, while an exchange within Wednesday keeps it at one.
    for (int day = 1; day <= 4; ++day)
        course->SetLesson(1, 1, day, 1, "T2", "数学");
    course->SetLesson(1, 1, 3, 4, "T1", "英语");
    course->SetLesson(1, 1, 5, 5, "T3", "体育");
    course->SetLesson(1, 2, 2, 2, "T2", "英语");
    course->SetLesson(1, 2, 4, 3, "T3", "英语");
    course->SetLesson(1, 2, 4, 4, "T3", "英语");
    ASSERT_TRUE(course->MarkSwapTargets(1, 1, 3, 4));
    CMoveJudge judge(*course);
    int marked = 0;
    int otherDays = 0;
    // Covers all 35 cells, the lesson's own included, where a mark of 0 must meet a refusal. The
    // marks are read between calls of the judge, so they must also survive its trial moves.
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p) {
            const int mark = Timetable(*course, 1, 1).Cell(d, p).Mark;
            EXPECT_EQ(mark, judge.ExchangeRefusal(1, 1, 3, 4, d, p).empty() ? 1 : 0) << d << "," << p;
            marked += mark;
            otherDays += mark && d != 3 ? 1 : 0;
        }
    EXPECT_EQ(Timetable(*course, 1, 1).Cell(3, 4).Mark, 0);
    EXPECT_GT(otherDays, 0); // not only the lesson's own day
    // 34 is the 35 cells of the week less the lesson's own, so staying below it proves that at
    // least one other cell is refused.
    EXPECT_LT(marked, 34);   // and not every cell: 数学 of Monday cannot come
    EXPECT_EQ(judge.ExchangeRefusal(1, 1, 3, 4, 1, 1),
              "星期一第一节的数学换到星期三第四节: 这样星期三就有两节数学 (大于5原则)");
    EXPECT_EQ(judge.ExchangeRefusal(1, 1, 3, 4, 3, 4), "不能与自己交换");
}

// A lesson of the holding area goes into a free cell the rules allow.
TEST_F(CourseTest, APlaceNeedsAFreeCellAndTheRules)
{
    auto course = Build();
    // This lesson fills the cell tried first below; the next one makes T1 busy on Tuesday's third
    // period in another class. They give the two kinds of refusal.
    course->SetLesson(1, 1, 1, 1, "T2", "数学");
    course->SetLesson(1, 2, 2, 3, "T1", "英语");
    CMoveJudge judge(*course);
    const std::vector<std::string> before = Snapshot(*course);
    EXPECT_EQ(judge.PlaceRefusal(1, 1, 1, 1, "T1", "英语"), "星期一第一节: 这一节已有数学课");
    EXPECT_EQ(judge.PlaceRefusal(1, 1, 2, 3, "T1", "英语"), "星期二第三节: 王芳(T1)在初一(2)班上课");
    EXPECT_EQ(judge.PlaceRefusal(1, 1, 2, 4, "T1", "英语"), "");
    // Compared before MarkPlaces runs, since that call changes the marks.
    EXPECT_EQ(Snapshot(*course), before);
    ASSERT_TRUE(judge.MarkPlaces(1, 1, "T1", "英语"));
    int marked = 0;
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 7; ++p)
            marked += Timetable(*course, 1, 1).Cell(d, p).Mark;
    EXPECT_EQ(marked, 33); // all but the cell taken and the teacher's busy one
    EXPECT_EQ(Timetable(*course, 1, 1).Cell(1, 1).Mark, 0);
    EXPECT_EQ(Timetable(*course, 1, 1).Cell(2, 3).Mark, 0);
    EXPECT_FALSE(judge.MarkPlaces(3, 1, "T1", "英语"));
}

} // namespace
