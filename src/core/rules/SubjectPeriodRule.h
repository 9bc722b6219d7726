#pragma once

#include "engine/RuleSwitch.h"
#include "foundation/Vocabulary.h"

#include <functional>
#include <string>

class CPlacementRules;
class IClauseSink;

// The periods each subject may use (科目节次约束, KMKCYS.txt). Its grids
// are those of CPlacementRules; this is the rule's whole logic, which
// every judge of a placement asks: the walk's test of one lesson, the
// periods the repair and the complete search may use, the complete
// search's clauses with the switch that opens a period, and the words
// that name it in the reason, the checks and the fixed lessons' check.
class CSubjectPeriodRule {
public:
    using Mask = wug::WeekMask;
    static constexpr SRuleSwitch::EKind kSwitch = SRuleSwitch::EKind::SubjectPeriods;

    // --- the walk ---
    // Whether a lesson of `subject` may go in that period.
    static bool Allows(const CPlacementRules& rules, const std::string& subject, int day, int period,
                       int threshold);

    // --- the repair and the complete search ---
    // The periods a lesson of `subject` may use.
    static Mask Week(const CPlacementRules& rules, const std::string& subject, int threshold);
    // Whether the rule keeps a lesson out of `slot` (0..34), the subject
    // allowed `allowed`.
    static bool Forbids(Mask allowed, int slot) { return !(allowed & (Mask {1} << slot)); }
    // The switch of the subject numbered `subject`.
    static SRuleSwitch SwitchOf(int subject) { return {kSwitch, subject}; }
    // The clause of one cell `slot` of a lesson that starts when `start`
    // is true: where the rule forbids it, the cell needs the switch that
    // opens that period (`periodSwitch`, made only when asked for).
    static void EncodeCell(IClauseSink& sink, int start, int slot, Mask allowed,
                           const std::function<int()>& periodSwitch);

    // --- its words ---
    // "数学的科目节次约束".
    static std::string Name(const std::string& subject);
    // The change that opens `periods` (its words, "" when unknown).
    static std::string Change(const std::string& subject, const std::string& periods);
    // The rule among those that narrow a lesson's periods.
    static const char* Words() { return "科目节次约束"; }
    static const char* FileName();
    // A fixed lesson in a period the subject may not use.
    static const char* FixedLessonRefusal() { return "科目课次约束不许这门课排在这一节"; }
    // A lesson moved by hand into a period the subject may not use.
    static std::string MoveRefusal(const std::string& subject)
    {
        return std::string(Words()) + "不许" + subject + "排在这一节";
    }
};
