#pragma once

#include "engine/RuleSwitch.h"
#include "foundation/Vocabulary.h"

#include <functional>
#include <string>

class CPlacementRules;
class IClauseSink;

// The periods men and women teachers may not teach (教师性别约束,
// XBYS.txt). Its grids are those of CPlacementRules; this is the rule's
// whole logic, which every judge of a placement asks: the walk's test of
// one lesson, the periods the repair and the complete search may use, the
// complete search's clauses with the switch of each sex, and the words
// that name it.
class CSexRule {
public:
    using Mask = wug::WeekMask;

    // --- the walk ---
    // Whether the teacher may teach in that period; a teacher without a
    // record is not held by it.
    static bool Allows(const CPlacementRules& rules, const std::string& teacherId, int day, int period,
                       int threshold);

    // --- the repair and the complete search ---
    // The periods the teacher's sex leaves him.
    static Mask Week(const CPlacementRules& rules, const std::string& teacherId, int threshold);
    static bool Forbids(Mask allowed, int slot) { return !(allowed & (Mask {1} << slot)); }
    // The switch of a sex: a teacher whose sex is not on record counts
    // as a woman.
    static SRuleSwitch SwitchOf(const std::string& sex);
    static bool IsSwitch(SRuleSwitch::EKind kind)
    {
        return kind == SRuleSwitch::EKind::MenPeriods || kind == SRuleSwitch::EKind::WomenPeriods;
    }
    // The clause of one cell `slot` of a lesson that starts when `start`
    // is true: where the rule forbids it, the cell needs the switch.
    static void EncodeCell(IClauseSink& sink, int start, int slot, Mask allowed,
                           const std::function<int()>& periodSwitch);

    // --- its words ---
    // The sex a switch lets go.
    static const char* SexOf(SRuleSwitch::EKind kind);
    // "男教师的教师性别约束".
    static std::string Name(SRuleSwitch::EKind kind);
    // The change that opens `periods` (its words, "" when unknown).
    static std::string Change(SRuleSwitch::EKind kind, const std::string& periods);
    static const char* Words() { return "教师性别约束"; }
    static const char* FileName();
    // A fixed lesson in a period the teacher's sex may not teach.
    static const char* FixedLessonRefusal() { return "性别约束不许这位教师在这一节上课"; }
    // A lesson moved by hand into a period its teacher's sex may not
    // teach (`teacher` "王芳(017)").
    static std::string MoveRefusal(const std::string& sex, const std::string& teacher)
    {
        return std::string(Words()) + "不许" + sex + "教师" + teacher + "在这一节上课";
    }
};
