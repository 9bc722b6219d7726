#pragma once

#include "foundation/Vocabulary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class IClauseSink;

// The even spread of a subject with five or more lessons a week in a class
// (the "大于5原则"): a lesson may share its day with others of the subject
// only when every other day holds at least as many. A week of daily counts
// meets it when every lesson passes that test with itself taken out; the
// double lesson is taken out as one, with both its periods.
//
// The walk places one lesson at a time and asks that test of the lesson it
// places. During the completion search the counts are those of a partial
// week; it is acceptable when some way of adding the missing lessons ends
// in a week that meets the rule.
class CSpreadRule {
public:
    static constexpr int kDays = wug::kDayCount;

    // Whether the rule binds a subject with `weekly` lessons a week at
    // `threshold` (a built-in rule).
    static bool Binds(int weekly, int threshold);

    // --- the walk ---
    // Whether one more lesson of the subject may go on `day` (0..4), the
    // week holding `counts` lessons of it a day, the new one not counted:
    // every day must hold at least what that day holds now. Of a week that
    // meets the rule, this is exactly whether the week with the lesson
    // added still does.
    static bool AllowsOneMore(const int counts[kDays], int day);

    // --- its words ---
    // The rule's name in messages.
    static const char* Name() { return "大于5原则"; }
    // A lesson moved by hand to a day that would then hold `lessons` of
    // the subject while another day holds fewer:
    // "这样星期一就有两节物理 (大于5原则)".
    static std::string MoveRefusal(const std::string& dayName, int lessons, const std::string& subject);

    // The days of the double lessons, bit d for day index d (0..4).
    using DayMask = unsigned;
    static DayMask DayBit(int day) { return 1u << day; }

    // counts: lessons of the subject on each day (the double lessons' two
    // periods included); doubleDays: the days of the double lessons placed;
    // doubles: the double lessons the week has, one a day at most.
    bool Completable(int weekly, int doubles, const int counts[kDays], DayMask doubleDays);

    // Whether a complete week meets the rule, its double lessons on `doubleDays`.
    static bool Meets(const int counts[kDays], DayMask doubleDays);

    // Whether some week that meets the rule fits under `most` lessons a
    // day, its `doubles` double lessons on days of `doubleDays`.
    static bool Fits(int weekly, int doubles, const int most[kDays], const bool doubleDays[kDays]);

    // --- the complete search ---
    // A way of spreading a week's lessons: the day counts (the double
    // lessons' two periods included) and the days of the double lessons.
    struct SPattern {
        std::vector<int> counts;
        DayMask doubleDays = 0;
    };
    // Every way of spreading `weekly` lessons over the days that meets the
    // rule; none for a count outside what a week holds. Listed once for
    // every count on first use and only read afterwards, so that searches
    // on several threads share them.
    static const std::vector<SPattern>& Patterns(int weekly, int doubles);
    // What the clauses of one subject in one class are made of: its week,
    // the literals that put a single lesson, and that start a double
    // lesson, on each day; the switch that lets the week's count go (0:
    // none), asked for first, and only when the week has single lessons.
    // The double lessons fall on different days (CDoubleRule).
    struct SWeek {
        int weekly = 0;
        int doubles = 0;
        std::vector<int> singles[kDays];
        std::vector<int> doubleStarts[kDays];
        std::function<int()> relax;
        // The switch that lets one double lesson go (0: none), asked for
        // after `relax`: its two periods are then two single lessons.
        std::function<int()> fewerDoubles;
    };
    static void Encode(IClauseSink& sink, const SWeek& week);

private:
    bool Search(int weekly, int doubles, const int counts[kDays], DayMask doubleDays) const;

    std::unordered_map<std::uint32_t, bool> m_memo;
};
