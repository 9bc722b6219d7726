// The rules of the catalogue one by one: their clauses through a sink that
// records them, and the words that name them. Every judge on whole schools
// is in RuleMatrixTest.
#include "rules/AgeRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/ClauseSink.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"
#include "rules/SexRule.h"
#include "rules/SubjectPeriodRule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using EKind = SRuleSwitch::EKind;
using Clauses = std::vector<std::vector<int>>;

// Writes the clauses down; the counting encodings only say what was asked.
class CRecordingSink : public IClauseSink {
public:
    // Counts up from 100 before it answers, so the first variable a rule makes is 101. The tests
    // write their own literals below 100, and the two never meet.
    int NewVar() override { return ++vars; }
    void Clause(const std::vector<int>& lits) override { clauses.push_back(lits); }
    // Kept apart from the plain clauses, so a test can tell which of the two calls a rule made.
    void Require(const std::vector<int>& lits) override { required.push_back(lits); }
    // The encodings that return literals give back nothing or 0 here. Only rules that do not build
    // on such a result can be tested through this sink.
    std::vector<int> CountExactly(const std::vector<int>&, int) override { return {}; }
    int Exactly(const std::vector<int>&, int, int) override { return 0; }
    std::vector<int> CountAtLeast(const std::vector<int>&, int) override { return {}; }
    std::vector<int> SumAtLeast(std::vector<std::vector<int>>, int) override { return {}; }
    // The limit is noted as it was asked for and not spelled out in clauses, so `clauses` holds
    // only what the rule itself wrote.
    void AtMost(const std::vector<int>& lits, int most, int relax) override
    {
        atMost.push_back({lits, most, relax});
    }
    void LimitCount(const std::vector<int>&, int, int) override {}

    struct SAtMost {
        std::vector<int> lits;
        int most;
        int relax;
        // Lets EXPECT_EQ compare whole lists of limits. The order of the literals counts, since
        // vectors are compared element by element.
        bool operator==(const SAtMost&) const = default;
    };
    int vars = 100;
    Clauses clauses;
    Clauses required;
    std::vector<SAtMost> atMost;
};

// A single bit of the week. Its complement has every bit but this one, which gives the table below
// both sides of each rule.
constexpr wug::WeekMask kMondayFirst = wug::SlotBit(1, 1);

// A cell the rule forbids needs the switch; one it allows costs nothing,
// and its switch is not even made.
TEST(CatalogueRulesTest, APeriodRuleAsksForItsSwitchOnlyWhereItForbids)
{
    struct SCase {
        const char* rule;
        // The three rules share this signature, so one loop runs them all: the sink, the lesson's
        // literal, its slot, the mask, and a function that makes the switch when called.
        void (*encode)(IClauseSink&, int, int, wug::WeekMask, const std::function<int()>&);
        // The sense of the mask differs by rule. For subject periods and sex a set bit allows the
        // period, for blocked periods it forbids it, so the same kMondayFirst gives opposite
        // answers.
        wug::WeekMask mask; // as the rule keeps it
        bool forbidsMondayFirst;
    };
    const std::vector<SCase> cases = {
        {"subject periods, allowed there", &CSubjectPeriodRule::EncodeCell, kMondayFirst, false},
        {"subject periods, not allowed there", &CSubjectPeriodRule::EncodeCell, ~kMondayFirst, true},
        {"sex, allowed there", &CSexRule::EncodeCell, kMondayFirst, false},
        {"sex, not allowed there", &CSexRule::EncodeCell, 0, true},
        {"blocked periods, blocked there", &CBlockedPeriodRule::EncodeCell, kMondayFirst, true},
        {"blocked periods, blocked elsewhere", &CBlockedPeriodRule::EncodeCell, ~kMondayFirst, false},
    };
    for (const SCase& c : cases) {
        CRecordingSink sink;
        int asked = 0;
        // The switch comes as a function, not a number, so that the test can count how often the
        // rule asks for it.
        c.encode(sink, 7, 0, c.mask, [&] {
            ++asked;
            return 42;
        });
        // Reads as "lesson 7 does not stand here, or switch 42 is on". Slot 0 is Monday's first
        // period, the one bit that decides each case.
        const Clauses expected = c.forbidsMondayFirst ? Clauses {{-7, 42}} : Clauses {};
        EXPECT_EQ(sink.clauses, expected) << c.rule;
        EXPECT_EQ(asked, c.forbidsMondayFirst ? 1 : 0) << c.rule;
    }
}

// A period with two ways to teach is marked by a variable of its own; the
// switch is asked for after the marks, and not at all when the classes
// that stand break the cap already.
TEST(CatalogueRulesTest, TheAgeRuleCountsTheTeachersPeriodsOfADay)
{
    // Period 1 has one way to teach, period 2 has two, and the other periods have none and must
    // leave no trace in the limit.
    const auto cells = [](int period) {
        if (period == 1)
            return std::vector<int> {1};
        if (period == 2)
            return std::vector<int> {2, 3};
        return std::vector<int> {};
    };
    CRecordingSink sink;
    int askedAt = 0;
    // With a cap of 1, the switch maker notes how many variables exist when it is called. That is
    // how the order of the steps becomes visible.
    CAgeRule::EncodeDay(sink, cells, 1, [&] {
        askedAt = sink.vars;
        return 9;
    });
    // Either lesson of period 2 makes 101 true, so the period counts once however it is taught.
    // The other direction is not needed for an upper limit.
    EXPECT_EQ(sink.clauses, (Clauses {{-2, 101}, {-3, 101}}));
    EXPECT_EQ(askedAt, 101);
    // Period 1 has a single literal and is counted by it directly. The limit then reads: at most 1
    // of {1, 101}, unless switch 9 is on.
    EXPECT_EQ(sink.atMost, (std::vector<CRecordingSink::SAtMost> {{{1, 101}, 1, 9}}));

    CRecordingSink broken;
    bool asked = false;
    // A cap below zero means that the standing classes have used up more than the day allows.
    CAgeRule::EncodeDay(broken, cells, -1, [&] {
        asked = true;
        return 9;
    });
    // An empty clause can never be satisfied, so the day has no solution, and neither a switch nor
    // a limit is wanted.
    EXPECT_EQ(broken.clauses.back(), std::vector<int> {});
    EXPECT_FALSE(asked);
    EXPECT_TRUE(broken.atMost.empty());
}

TEST(CatalogueRulesTest, OnceAPeriodAndAFixedLessonWriteTheirClauses)
{
    CRecordingSink sink;
    COnceRule::EncodePeriod(sink, {4, 5, 6});
    // The last 0 means no switch: this rule cannot be let go.
    EXPECT_EQ(sink.atMost, (std::vector<CRecordingSink::SAtMost> {{{4, 5, 6}, 1, 0}}));

    // A literal of 0 or a switch of 0 is left out of the requirement. So (8, 0) gives {8}, (8, 11)
    // gives {8, 11}, and (0, 0) gives the empty one.
    CFixedLessonRule::EncodeLesson(sink, 8, 0);
    CFixedLessonRule::EncodeLesson(sink, 8, 11);
    CFixedLessonRule::EncodeLesson(sink, 0, 0); // it may not stand there: no timetable
    EXPECT_EQ(sink.required, (Clauses {{8}, {8, 11}, {}}));

    std::vector<int> madeWay;
    // -1 stands for no lesson in the way. Of each pair only the real one is handed to the
    // callback, 3 from the first call and 5 from the second.
    COnceRule::MakeWay(3, -1, [&](int v) { madeWay.push_back(v); });
    COnceRule::MakeWay(-1, 5, [&](int v) { madeWay.push_back(v); });
    EXPECT_EQ(madeWay, (std::vector<int> {3, 5}));
    // A lesson that is not fixed (-1) may start anywhere, one fixed at 4 only at 4.
    EXPECT_TRUE(CFixedLessonRule::MayStart(-1, 4));
    EXPECT_TRUE(CFixedLessonRule::MayStart(4, 4));
    EXPECT_FALSE(CFixedLessonRule::MayStart(4, 5));
    EXPECT_TRUE(CFixedLessonRule::IsFixed(4));
    EXPECT_FALSE(CFixedLessonRule::IsFixed(-1));
}

TEST(CatalogueRulesTest, EachRuleNamesItselfAndItsChange)
{
    // An empty period gives the general wording without a place. In the age rule the number in a
    // change is one above the daily cap: a cap of 3 reads "from 4 to 5", and a cap of 4 raised by
    // 2 reads "from 5 to 7".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CSubjectPeriodRule::Name("体育"), "体育的科目节次约束"},
        {CSubjectPeriodRule::Change("体育", "星期一第一节"), "在科目节次约束中允许体育排在星期一第一节"},
        {CSubjectPeriodRule::Change("体育", ""), "在科目节次约束中放开体育可排的节次"},
        {CSexRule::Name(EKind::MenPeriods), "男教师的教师性别约束"},
        {CSexRule::Name(EKind::WomenPeriods), "女教师的教师性别约束"},
        {CSexRule::Change(EKind::MenPeriods, "星期五第七节"), "在教师性别约束中允许男教师在星期五第七节上课"},
        {CSexRule::Change(EKind::WomenPeriods, ""), "在教师性别约束中放开女教师禁止上课的节次"},
        {CBlockedPeriodRule::Name("甲"), "甲的教师时间约束"},
        {CBlockedPeriodRule::Change("甲", "星期二第三节"), "在教师时间约束中允许甲在星期二第三节上课"},
        {CBlockedPeriodRule::Change("甲", ""), "在教师时间约束中取消甲禁止上课的节次"},
        {CAgeRule::Name(EKind::AgeRuleMen, 3), "男教师的年龄约束(每天最多3节)"},
        {CAgeRule::Change(EKind::AgeRuleWomen, 3, CAgeRule::OlderTeacher("乙", 57)),
         "把年龄约束中女教师不能连排的节数从4改为5(乙57岁, 每天可多上1节)"},
        {CAgeRule::Change(EKind::AgeRuleWomen, 4, CAgeRule::OlderTeacher("乙", 66), 2),
         "把年龄约束中女教师不能连排的节数从5改为7(乙66岁, 每天可多上2节)"},
        {CFixedLessonRule::Name(CFixedLessonRule::Lesson("初一(1)班", 1, 1, "体育", "甲")),
         "固定课程初一(1)班星期一第一节的体育(甲)"},
        {CFixedLessonRule::Change("X"), "取消固定课程X"},
        {CFixedLessonRule::RefusedWords(3), "GDKC.txt 第3行: 固定课程放不进课程表,系统终止"},
    };
    for (const auto& [said, expected] : cases)
        EXPECT_EQ(said, expected);
    // A rule with one switch for the whole school has -1 as its index, the others the index they
    // are given.
    EXPECT_EQ(CSexRule::SwitchOf("男"), (SRuleSwitch {EKind::MenPeriods, -1}));
    EXPECT_EQ(CSexRule::SwitchOf(""), (SRuleSwitch {EKind::WomenPeriods, -1})); // no sex on record
    EXPECT_EQ(CAgeRule::SwitchOf("女"), (SRuleSwitch {EKind::AgeRuleWomen, -1}));
    EXPECT_EQ(CBlockedPeriodRule::SwitchOf(2), (SRuleSwitch {EKind::BlockedPeriods, 2}));
    EXPECT_EQ(CSubjectPeriodRule::SwitchOf(5), (SRuleSwitch {EKind::SubjectPeriods, 5}));
}

// A pair of 教师互斥 in one period: no lesson of both, each clause with the
// pair's switch; a lesson of a class that stands where it is keeps the
// other out, both of them standing there is no timetable.
TEST(CatalogueRulesTest, ExclusiveTeachersKeepEachOtherOutOfAPeriod)
{
    struct SCase {
        const char* what;
        bool firstBusy;
        bool secondBusy;
        int relax;
        Clauses expected;
    };
    // Teacher one has literals 1 and 2, teacher two 3 and 4, so two free teachers give 2 x 2 = 4
    // clauses. Where one stands there already, his side drops out and only the other's literals
    // are forbidden.
    const std::vector<SCase> cases = {
        {"both free", false, false, 0, {{-1, -3}, {-1, -4}, {-2, -3}, {-2, -4}}},
        {"both free, a switch", false, false, 9, {{-1, -3, 9}, {-1, -4, 9}, {-2, -3, 9}, {-2, -4, 9}}},
        {"the first standing there", true, false, 9, {{-3, 9}, {-4, 9}}},
        {"the second standing there", false, true, 0, {{-1}, {-2}}},
        {"both standing there", true, true, 0, {{}}},
    };
    for (const SCase& c : cases) {
        CRecordingSink sink;
        CExclusiveTeachersRule::EncodePeriod(sink, {1, 2}, {3, 4}, c.firstBusy, c.secondBusy, c.relax);
        EXPECT_EQ(sink.clauses, c.expected) << c.what;
    }
    EXPECT_EQ(CExclusiveTeachersRule::SwitchOf(3), (SRuleSwitch {EKind::ExclusivePair, 3}));
    // Ids are compared as whole text, so "17" is not "017", and an empty id is nobody's partner.
    EXPECT_TRUE(CExclusiveTeachersRule::IsPartner({"017", "023"}, "023"));
    EXPECT_FALSE(CExclusiveTeachersRule::IsPartner({"017", "023"}, ""));
    EXPECT_FALSE(CExclusiveTeachersRule::IsPartner({"017"}, "17"));
    EXPECT_EQ(CExclusiveTeachersRule::Change("王芳(017)", "李明(023)"),
              "在教师互斥中取消王芳(017)与李明(023)(两位教师可以同时上课)");
    EXPECT_EQ(CExclusiveTeachersRule::Rule("王芳(017)", "李明(023)"), "教师互斥中的王芳(017)与李明(023)");
}

} // namespace
