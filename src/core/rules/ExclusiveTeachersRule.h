#pragma once

#include "engine/RuleSwitch.h"

#include <string>
#include <vector>

class CCourse;
class CPlacementRules;
class IClauseSink;

// Two teachers who never teach at the same period (教师互斥, JSHC.txt):
// whenever one of a pair has a lesson, in any class, the other has none.
// Its pairs are those of CPlacementRules; this is the rule's whole logic,
// which every judge of a placement asks: the walk's choice of a period and
// the exchange's test, the repair's lessons that make way, the complete
// search's clauses with the switch of each pair, the audit of a finished
// timetable, and the words that name it.
class CExclusiveTeachersRule {
public:
    static constexpr SRuleSwitch::EKind kSwitch = SRuleSwitch::EKind::ExclusivePair;

    // --- the walk ---
    // Whether a cell's teacher is one of `partners` (those the lesson's
    // teacher may not teach beside): then the period is not the lesson's.
    static bool IsPartner(const std::vector<std::string>& partners, const std::string& cellTeacher);
    // The position in the timetable's array of a class that one of the
    // teacher's partners teaches in that period, -1 when none does; the
    // partner's number in `partner`.
    static int PartnerBusyIn(const CPlacementRules& rules, const CCourse& course, const std::string& teacherId,
                             int day, int period, int threshold, std::string* partner = nullptr);
    // Whether the teacher may teach in that period: none of his partners does.
    static bool Allows(const CPlacementRules& rules, const CCourse& course, const std::string& teacherId, int day,
                       int period, int threshold)
    {
        return PartnerBusyIn(rules, course, teacherId, day, period, threshold) < 0;
    }

    // --- the repair ---
    // The lessons that must make way for one of a teacher in a period: his
    // partners' in that period (`partnerUnits`, -1 where one has none).
    template <class Add>
    static void MakeWay(const std::vector<int>& partnerUnits, Add add)
    {
        for (const int unit : partnerUnits)
            if (unit >= 0)
                add(unit);
    }

    // --- the complete search ---
    // The clauses of one pair in one period: `first` and `second` the
    // literals that put a lesson of each there; no lesson of both while
    // the switch `relax` (0: none) is kept. `firstBusy`, `secondBusy`: a
    // class that stands where it is has his lesson there already.
    static void EncodePeriod(IClauseSink& sink, const std::vector<int>& first, const std::vector<int>& second,
                             bool firstBusy, bool secondBusy, int relax);
    // The switch of the pair numbered `pair` (in the table's order).
    static SRuleSwitch SwitchOf(int pair) { return {kSwitch, pair}; }

    // --- the audit ---
    // The pairs who both teach in a period, a text each.
    static std::vector<std::string> Audit(const CCourse& course, int threshold);

    // --- its words ---
    static const char* Name() { return "教师互斥"; }
    static const char* FaultWords() { return "不合教师互斥"; }
    // The teachers as the words name them: "王芳(017)".
    static std::string Teacher(const std::string& name, const std::string& teacherId);
    // The reason's words for a pair (each named as Teacher does): the
    // rule, and the change that lets it go.
    static std::string Rule(const std::string& first, const std::string& second);
    static std::string Change(const std::string& first, const std::string& second);
    // A lesson moved by hand into a period its teacher's partner teaches
    // in (`className` the partner's class).
    static std::string MoveRefusal(const std::string& teacher, const std::string& partner,
                                   const std::string& className);
};
