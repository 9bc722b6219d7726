// The rules of a dated day's lessons, checked on the lessons with the
// changes applied: each rule a change breaks is a problem in its rule's own
// words, a lesson still to cover and a record whose lesson changed are
// reminders, a break of COURSE.txt's own week is not this audit's.
#include "core/engine/CoverTestSupport.h"

#include "engine/CoverAudit.h"

#include <functional>

namespace {

using namespace cover_test;
using EKind = SCoverFinding::EKind;

// One row of the table. setUp runs on the fixture before Build, so it can change the school and
// its lessons as well as the absences and records. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct SAuditCase {
    const char* name;
    std::function<void(CoverTest&)> setUp;
    // Compared as a whole vector: the order counts, and one finding too many fails the case as
    // much as one missing. An empty list asserts that the audit stays silent.
    std::vector<std::pair<EKind, std::string>> findings;
};

const std::vector<SAuditCase>& Cases()
{
    static const std::vector<SAuditCase> cases = {
        {"ASoundCoverFindsNothing",
         [](CoverTest& t) {
             t.absences.push_back(Away(kMonday, kMonday, "T1", {3}));
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
         },
         {}},
        {"OneTeacherInTwoClassesOfAPeriod",
         [](CoverTest& t) {
             t.lessons.push_back({1, 2, 1, 3, "T2", "英语"});
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
             t.records.push_back(Cover(kMonday, 3, 1, 2, "英语", "T2", "T4"));
         },
         {{EKind::Problem, "2027-03-08 第3节: 赵敏(T4)同时在初一(1)班和初一(2)班上课"}}},
        {"AnAbsentTeacherCovers",
         [](CoverTest& t) {
             // T4 is away for all of March but has no timetabled lesson, so this absence gives no
             // reminder of its own. T1's absence runs on to the next Monday, where period 3 has no
             // record: that is the second finding.
             t.absences.push_back(Away("2027-03-01", "2027-03-31", "T4", {1, 2, 3}));
             t.absences.push_back(Away(kMonday, "2027-03-15", "T1", {3}));
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
         },
         {{EKind::Problem, "2027-03-08 第3节 初一(1)班: 赵敏(T4)请假, 不能上这节数学课"},
          {EKind::Reminder, "2027-03-15 第3节 初一(1)班: 王芳(T1)请假, 这节数学课还没有安排"}}},
        {"ACoverInABlockedPeriod",
         [](CoverTest& t) {
             t.school.teacherTimeLevel = 1;
             t.school.blocked = {{"T4", {{1, 3}}}};
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
         },
         {{EKind::Problem, "2027-03-08 第3节 初一(1)班: 教师时间约束不许赵敏(T4)在这一节上课"}}},
        {"ACoverOverTheAgeRulesCount",
         [](CoverTest& t) {
             t.school.teachers[4].birthYear = 1950; // 孙强, 76
             t.school.other.ageLevel = 1;
             t.school.other.maleAge = 58;
             t.school.other.maleLessons = 3; // at most 2 a day
             // Periods 1 and 2 are T5's own and the cover adds period 3, so the day comes to 3
             // lessons against the 2 allowed.
             t.lessons.push_back({2, 1, 1, 1, "T5", "英语"});
             t.lessons.push_back({2, 1, 1, 2, "T5", "英语"});
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T5"));
         },
         {{EKind::Problem, "2027-03-08 孙强(T5)76岁, 2027-03-08已有3节课, 年龄约束下每天最多上2节"}}},
        {"ACoverOverTheTeachersDayCap",
         [](CoverTest& t) {
             t.school.dayCapLevel = 1;
             t.school.dayCap = 1;
             // Own period 1 and covered period 3 make 2 lessons against a cap of 1. The two do not
             // touch, so no row of lessons is involved.
             t.lessons.push_back({2, 1, 1, 1, "T4", "英语"});
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
         },
         {{EKind::Problem, "2027-03-08 赵敏(T4)这天有2节课, 教师日课量每天最多1节"}}},
        {"ACoverMakingARowTooLong",
         [](CoverTest& t) {
             t.school.dayCapLevel = 1;
             t.school.rowCap = 2;
             // Own periods 1 and 2 with the covered period 3 form an unbroken row of 3, one over
             // rowCap.
             t.lessons.push_back({2, 1, 1, 1, "T4", "英语"});
             t.lessons.push_back({2, 1, 1, 2, "T4", "英语"});
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
         },
         {{EKind::Problem, "2027-03-08 赵敏(T4)这天连续上3节课, 教师日课量连续最多2节"}}},
        {"ACapTheTimetabledDayBreaksAlreadyIsNotThisAudits",
         [](CoverTest& t) {
             t.school.dayCapLevel = 1;
             t.school.rowCap = 1;
             // These two alone are a row of 2 against a cap of 1, before any change. The cover
             // stretches the row to 3, and still nothing is expected.
             t.lessons.push_back({2, 1, 1, 1, "T4", "英语"});
             t.lessons.push_back({2, 1, 1, 2, "T4", "英语"});
             t.records.push_back(Cover(kMonday, 3, 1, 1, "数学", "T1", "T4"));
         },
         {}},
        {"AChangeOnADateWithoutSchool",
         [](CoverTest& t) { t.records.push_back(Cover("2027-03-13", 3, 1, 1, "数学", "T1", "T4")); },
         {{EKind::Problem, "2027-03-13 这天不上课, 却有初一(1)班(数学)的调代课记录"}}},
        {"ARecordWhoseLessonChanged",
         [](CoverTest& t) { t.records.push_back(Cover(kMonday, 3, 1, 1, "语文", "T2", "T4")); },
         {{EKind::Reminder, "2027-03-08 第3节 初一(1)班: 课表已改 (记录的是语文 李雷(T2))"}}},
        {"TheTimetablesOwnClashIsNotThisAudits",
         [](CoverTest& t) {
             t.lessons.push_back({1, 2, 1, 3, "T1", "数学"}); // T1 in two classes in COURSE.txt
             // The record touches period 5 only, so the date has a change while the clash in
             // period 3 is left as timetabled. The lesson it refers to is added on the next line;
             // the order does not matter, since Build comes after setUp.
             t.records.push_back(Cover(kMonday, 5, 2, 1, "英语", "T6", "T4"));
             t.lessons.push_back({2, 1, 1, 5, "T6", "英语"});
         },
         {}},
    };
    return cases;
}

class CoverAuditTest : public CoverTest, public ::testing::WithParamInterface<SAuditCase> {};

TEST_P(CoverAuditTest, FindsWhatTheChangesBreak)
{
    const SAuditCase& c = GetParam();
    // The lesson common to the cases, T1 in 初一(1) on Monday period 3. Like whatever setUp adds, it
    // has to be in `lessons` before Build, which copies them into the course.
    lessons.push_back({1, 1, 1, 3, "T1", "数学"});
    c.setUp(*this);
    Build();
    const CCoverSituation situation = Situation();
    std::vector<std::pair<EKind, std::string>> found;
    for (const SCoverFinding& f : CCoverAudit(situation).Audit())
        found.emplace_back(f.kind, f.text);
    EXPECT_EQ(found, c.findings);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverAuditTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
