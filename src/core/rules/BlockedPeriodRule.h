#pragma once

#include "engine/RuleSwitch.h"
#include "foundation/Vocabulary.h"

#include <functional>
#include <string>

class CPlacementRules;
class IClauseSink;

// A teacher's blocked periods (教师时间约束, JSSJYS.txt). Its periods are
// those of CPlacementRules; this is the rule's whole logic, which every
// judge of a placement asks: the walk's test of one lesson, the periods
// the repair and the complete search may use, the complete search's
// clauses with the switch of each teacher, and the words that name it.
class CBlockedPeriodRule {
public:
    using Mask = wug::WeekMask;
    static constexpr SRuleSwitch::EKind kSwitch = SRuleSwitch::EKind::BlockedPeriods;

    // --- the walk ---
    // Whether the teacher may teach in that period.
    static bool Allows(const CPlacementRules& rules, const std::string& teacherId, int day, int period,
                       int threshold);

    // --- the repair and the complete search ---
    // The periods the teacher may not teach.
    static Mask Blocked(const CPlacementRules& rules, const std::string& teacherId, int threshold);
    static bool Forbids(Mask blocked, int slot) { return (blocked & (Mask {1} << slot)) != 0; }
    // The switch of the teacher numbered `teacher`.
    static SRuleSwitch SwitchOf(int teacher) { return {kSwitch, teacher}; }
    // The clause of one cell `slot` of a lesson that starts when `start`
    // is true: where the teacher is blocked, the cell needs the switch.
    static void EncodeCell(IClauseSink& sink, int start, int slot, Mask blocked,
                           const std::function<int()>& periodSwitch);

    // --- its words ---
    // "张三的教师时间约束".
    static std::string Name(const std::string& teacherName);
    static std::string Change(const std::string& teacherName, const std::string& periods);
    static const char* Words() { return "教师时间约束"; }
    static const char* FileName();
    // A fixed lesson in one of the teacher's blocked periods.
    static const char* FixedLessonRefusal() { return "教师时间约束不许这位教师在这一节上课"; }
    // A lesson moved by hand into one of its teacher's blocked periods.
    static std::string MoveRefusal(const std::string& teacher)
    {
        return std::string(Words()) + "不许" + teacher + "在这一节上课";
    }
};
