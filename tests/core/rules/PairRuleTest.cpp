#include "rules/PairRule.h"

#include "rules/ClauseSink.h"
#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace school_files;

// Two classes of 初一, each with 英语 from 甲 (T) and 乙 (U).
SSchool School()
{
    SSchool s;
    s.classes = {2, 0, 0, 0, 0, 0};
    s.lessons["英语"] = {6};
    s.teachers = {{"T", "甲"}, {"U", "乙"}};
    s.assignments = {{"T", "甲", 1, 1, "英语", 3}, {"U", "乙", 1, 1, "英语", 3},
                     {"T", "甲", 1, 2, "英语", 3}, {"U", "乙", 1, 2, "英语", 3}};
    return s;
}

// Keeps the clauses a rule writes; the rule uses no counting encoding.
class CClauseList : public IClauseSink {
public:
    std::vector<std::vector<int>> clauses;

    int NewVar() override
    {
        ADD_FAILURE() << "a variable asked for";
        return 0;
    }
    void Clause(const std::vector<int>& lits) override { clauses.push_back(lits); }
    void Require(const std::vector<int>&) override { ADD_FAILURE() << "a requirement written"; }
    std::vector<int> CountExactly(const std::vector<int>&, int) override
    {
        ADD_FAILURE() << "a count asked for";
        return {};
    }
    int Exactly(const std::vector<int>&, int, int) override
    {
        ADD_FAILURE() << "a count asked for";
        return 0;
    }
    std::vector<int> CountAtLeast(const std::vector<int>&, int) override
    {
        ADD_FAILURE() << "a count asked for";
        return {};
    }
    std::vector<int> SumAtLeast(std::vector<std::vector<int>>, int) override
    {
        ADD_FAILURE() << "a sum asked for";
        return {};
    }
    void AtMost(const std::vector<int>&, int, int) override { ADD_FAILURE() << "a limit asked for"; }
    void LimitCount(const std::vector<int>&, int, int) override { ADD_FAILURE() << "a limit asked for"; }

    bool Forbids(int a, int b) const
    {
        return std::any_of(clauses.begin(), clauses.end(), [&](const std::vector<int>& c) {
            return c == std::vector<int> {-a, -b} || c == std::vector<int> {-b, -a};
        });
    }
};

struct SLesson {
    int classNo, day, period;
    const char* teacher;
};

int Slot(int day, int period)
{
    return (day - 1) * wug::kPeriodCount + (period - 1);
}

int TeacherIndex(const std::string& id)
{
    return id == "T" ? 0 : 1;
}

TEST(PairRuleTest, TheWalkTheRepairAndTheClausesRefuseTheSamePlacements)
{
    // T holds 第五节 of Tuesday and 第四节 of Thursday in class 1.
    const SLesson placed[] = {{1, 2, 5, "T"}, {1, 4, 4, "T"}};
    const struct {
        SLesson proposed;
        int threshold;
        bool allowed;
    } cases[] = {
        {{1, 2, 4, "T"}, 1, false}, // the other period of the pair, same class and teacher
        {{1, 4, 5, "T"}, 1, false}, // and the other way round
        {{2, 2, 4, "T"}, 1, true},  // another class
        {{1, 2, 4, "U"}, 1, true},  // another teacher
        {{1, 3, 4, "T"}, 1, true},  // another day
        {{1, 2, 3, "T"}, 1, true},  // a period outside the pair
        {{1, 2, 6, "T"}, 1, true},
        {{1, 4, 3, "T"}, 1, true},
        {{1, 2, 4, "T"}, 7, false}, // the built-in rules bind up to 7
        {{1, 2, 4, "T"}, 8, true},  // and not above
    };
    CTempDataFolder folder;
    WriteSchool(folder, School());
    folder.Write("COURSE.txt", kEmptyTimetable);
    CScriptedDialog quiet;
    CFakeClock clock;
    CCourse course(quiet, clock);
    for (const SLesson& p : placed)
        course.SetLesson(1, p.classNo, p.day, p.period, p.teacher, "英语");

    for (const auto& c : cases) {
        const SLesson& q = c.proposed;
        const std::string what = std::to_string(q.classNo) + "班 " + std::to_string(q.day) + ","
            + std::to_string(q.period) + " " + q.teacher + " at " + std::to_string(c.threshold);
        const CPairRule rule(c.threshold);

        // The walk.
        const bool walk = rule.Allows(course, q.teacher, 1, q.classNo, q.day, q.period);
        EXPECT_EQ(walk, c.allowed) << what;

        // The repair: the lesson of the class at the partner slot makes way
        // when it is the same teacher's.
        bool fits = true;
        if (const int partner = rule.PartnerSlot(Slot(q.day, q.period)); partner >= 0)
            for (const SLesson& p : placed)
                if (p.classNo == q.classNo && Slot(p.day, p.period) == partner
                    && CPairRule::Clash(TeacherIndex(q.teacher), TeacherIndex(p.teacher)))
                    fits = false;
        EXPECT_EQ(fits, walk) << what;

        // The complete search: the clauses of the proposal's class, teacher
        // and day, the placed lessons as literals 1, 2, ... and the proposal
        // as the next; it is refused when a clause forbids it beside one.
        std::vector<std::pair<int, int>> literals; // period: literal
        const int proposal = static_cast<int>(std::size(placed)) + 1;
        for (std::size_t i = 0; i < std::size(placed); ++i) {
            const SLesson& p = placed[i];
            if (p.classNo == q.classNo && p.day == q.day && std::string(p.teacher) == q.teacher)
                literals.emplace_back(p.period, static_cast<int>(i) + 1);
        }
        literals.emplace_back(q.period, proposal);
        CClauseList sink;
        rule.EncodeDay(sink, [&](int period) {
            std::vector<int> cells;
            for (const auto& [at, literal] : literals)
                if (at == period)
                    cells.push_back(literal);
            return cells;
        });
        bool forbidden = false;
        for (std::size_t i = 1; i <= std::size(placed); ++i)
            forbidden = forbidden || sink.Forbids(static_cast<int>(i), proposal);
        EXPECT_EQ(!forbidden, walk) << what;
    }
}

TEST(PairRuleTest, ItsPeriodsAreTheLastOfTheMorningAndTheFirstOfTheAfternoon)
{
    const CPairRule rule(wug::kBindingLevel);
    EXPECT_EQ(CPairRule::Partner(4), 5);
    EXPECT_EQ(CPairRule::Partner(5), 4);
    for (const int period : {1, 2, 3, 6, 7})
        EXPECT_EQ(CPairRule::Partner(period), 0) << period;
    EXPECT_EQ(rule.PartnerSlot(Slot(3, 4)), Slot(3, 5));
    EXPECT_EQ(rule.PartnerSlot(Slot(5, 5)), Slot(5, 4));
    EXPECT_EQ(rule.PartnerSlot(Slot(1, 7)), -1);
    EXPECT_EQ(CPairRule(8).PartnerSlot(Slot(3, 4)), -1);
    EXPECT_EQ(CPairRule::Name(), "第四、五节");
    EXPECT_EQ(CPairRule::FixedLessonRefusal(12), "同一位教师不能在一个班上第四、五节(第12行)");
}

} // namespace
