#pragma once

#include "engine/RuleSwitch.h"
#include "foundation/Vocabulary.h"

#include <functional>
#include <string>
#include <vector>

class CCourse;
class CCourse_Element;
class CPlacementRules;
class IClauseSink;

// The double lesson (连堂): periods p and p + 1 of one day, one subject,
// one teacher; p is not the last period of the morning, not a break, and
// p + 1 is still in the day. A class asked for N double lessons of a
// subject (CPlacementRules::DoubleLessons) has them on N different days,
// each placed as one lesson.
//
// Without a double lesson table the built-in double of 语文 stands as it
// always has: a class with two 语文 lessons or more has one, and nothing
// more is asked. With a table that binds the count is exact: a class has
// as many double lessons of each subject as the table says, on different
// days, and its other lessons of the subject are single lessons, none
// next to another one of the same subject and teacher where the two would
// make a double lesson. A subject the table asks no double lesson of for
// the class (a count of 0, or no line) has no such rule: its lessons may
// stand side by side.
//
// This is the rule's whole logic, which every judge of a placement asks:
// the walk's test of one lesson, the repair's test of room, the complete
// search's clauses, the audit, and the words that name it.
class CDoubleRule {
public:
    explicit CDoubleRule(const CPlacementRules& rules);
    // The built-in double of 语文, with no break: for a model not yet built.
    CDoubleRule();

    // Whether the count is exact (a double lesson table binds).
    bool Exact() const { return m_exact; }
    // The double lessons a week of a class's subject with `weekly` lessons
    // (none without the rules).
    int Wanted(const std::string& subject, int grade, bool liberalArts, int weekly) const;
    // Whether a double lesson may start in `period`.
    bool CanStartAt(int period) const;
    // Whether the two cells of the class make a double lesson of `subject`
    // starting in `period` (same subject, same teacher, a period it may
    // start in).
    bool IsDoubleAt(const CCourse_Element& grid, int day, int period) const;
    // The periods of `day` in which a double lesson of the class starts,
    // one period apart at least: the cells of a run of three make one.
    std::vector<int> StartsOn(const CCourse_Element& grid, int day) const;
    // The double lessons of `subject` in the class's timetable, counting
    // one a day at most.
    int CountIn(const CCourse_Element& grid, const std::string& subject) const;
    // Whether the class's cell is half of a double lesson; the optimiser
    // never moves it. Without a table: a 语文 lesson next to another one;
    // with one, `wanted` is the class's double lessons of the cell's
    // subject, and with none it is no double lesson.
    bool InDouble(const CCourse_Element& grid, int day, int period, int wanted) const;

    // --- the walk ---
    // Whether a single lesson (or the first period of a double lesson,
    // its second period still free) of the teacher may go into the class's
    // period: with an exact count, and `wanted` (the class's double lessons
    // of the subject) above 0, no lesson of the same subject and teacher
    // next to it would make a double lesson with it.
    bool AllowsSingle(const CCourse_Element& grid, const std::string& teacherId,
                      const std::string& subject, int day, int period, int wanted) const;
    // Whether the second period of a double lesson may go into `period`,
    // its first period in place before it: no other double lesson of the
    // subject that day, and no lesson of it after it to make a third.
    bool AllowsSecond(const CCourse_Element& grid, const std::string& teacherId,
                      const std::string& subject, int day, int period, int wanted) const;

    // Whether the table's break after `period` keeps a double lesson from
    // starting there (it could start there but for the break).
    bool IsBreak(int period) const;

    // --- the repair and the completion model ---
    // The periods (bit p) in which a double lesson may start.
    unsigned StartPeriods() const;
    // The slot of the week (0..34) whose lesson of the same class, subject
    // and teacher would make a double lesson with one at `slot`, towards
    // the next (`later`) or the previous period; -1 when none can, or when
    // the class has no double lesson of the subject (`wanted` 0).
    int NeighbourSlot(int slot, bool later, int wanted) const;

    // --- the complete search ---
    // The clauses of one class's subject and teacher on one day:
    // `cellsAt(period)` gives the literals that put one of his lessons of
    // it in that period (a double lesson's in both of its periods); no
    // two of them in two periods a double lesson could take. Only with an
    // exact count, for a subject the class has double lessons of.
    // `breakRelax(period)` is the switch that lets the break after it go
    // (0: none); where it is let go the two periods may make a double
    // lesson, and are kept from making one they are not.
    void EncodeDay(IClauseSink& sink, const std::function<std::vector<int>(int period)>& cellsAt,
                   const std::function<int(int period)>& breakRelax = {}) const;
    // The double lessons of one class's subject on one day: at most one.
    static void EncodeOneADay(IClauseSink& sink, const std::vector<int>& starts);

    // --- the reason's switches ---
    // The break after `period` let go, so that a double lesson may span it.
    static constexpr SRuleSwitch::EKind kBreakSwitch = SRuleSwitch::EKind::DoubleBreak;
    static SRuleSwitch BreakSwitchOf(int period) { return {kBreakSwitch, period}; }
    // One double lesson fewer for the classes of a grade and subject,
    // `classSubject` the first of them: two single lessons instead.
    static constexpr SRuleSwitch::EKind kFewerSwitch = SRuleSwitch::EKind::FewerDoubles;
    static SRuleSwitch FewerSwitchOf(int classSubject) { return {kFewerSwitch, classSubject}; }

    // --- the audit and its words ---
    // What is wrong with the double lessons of a class's subject, empty
    // when nothing: `name` is the class's ("初三(4)班"), `complete` whether
    // all its lessons of the subject are there (a class short of them may
    // still lack its double lessons). `breaks` tells whether the fault
    // breaks the rule (rather than a lesson missing).
    std::string Audit(const CCourse_Element& grid, const std::string& name, const std::string& subject,
                      int wanted, bool complete, bool& breaks) const;
    // What the adjustment's status bar says after an exchange that left a
    // class's subject with fewer double lessons than it is asked for:
    // "物理的连堂课已拆开"; empty when none is.
    static std::string SplitWords(const CCourse& course, int grade, int classNo);
    // The words of `check` for a timetable that breaks the rule.
    static const char* FaultWords() { return "不合连堂约束"; }
    // Why a lesson moved by hand may not go where it would stand beside
    // another of its subject (a double lesson more than the class has, or a
    // single lesson joined to one).
    static std::string MoveRefusal(const std::string& subject);
    // The rule's name in messages.
    static const char* Name() { return "连堂约束"; }
    // The reason's words for the break after `period`: the rule, and the
    // change that lets it go.
    static std::string BreakRule(int period);
    static std::string BreakChange(int period);

private:
    // Whether two cells hold one lesson of a double lesson: the subject and
    // the teacher the same, a lesson in both.
    static bool SameLesson(const CCourse_Element& grid, int day, int p, int q);

    const CPlacementRules* m_rules = nullptr;
    bool m_exact = false;
    unsigned m_starts = 0; // bit p: a double lesson may start in period p
};
