#pragma once

#include "engine/FormulaSwitches.h"
#include "engine/RuleSwitch.h"
#include "engine/SchoolModel.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class CCardinalityEncoder;
class IFormulaSink;

// What a complete search's formula covers. Classes left out are as if the
// school had only the others: a proof for those holds for the whole
// school, and a part of it is searched in a fraction of the memory. With
// switches, every rule the clerk can change gets one, or only those
// `rules` lists, a period rule in the periods listed with it.
//
// With `frozen`, the other classes are not left out but stand where it
// says (first slot by unit), every one of their units placed: the part's
// lessons fit around them, and a timetable found is one of the whole
// school.
struct SSearchScope {
    std::vector<char> classes; // by class; empty for every class
    bool everyRule = true;
    std::map<SRuleSwitch, wug::WeekMask> rules;
    std::vector<int> frozen;
};

// The school's placement rules as a propositional formula, written into
// a formula sink: a counting one to size it, the solver's to search it.
//
// Lessons of one class, subject and teacher are interchangeable, so the
// formula places them as a group: a variable per group and period, and
// exactly as many periods chosen as the group has lessons. Where the
// assignments leave a choice of teachers for a class's subject (who gives
// the double lessons, or lessons beyond the week's count), every teacher
// of it gets a group and the formula chooses: the lessons in all, the
// double lessons, and no teacher beyond his assignments.
//
// Besides the rules the formula says what follows from them and the
// solver is slow to find: a class's week holds all its lessons, so no
// more of its periods stay free than its lessons leave (a teacher's too,
// where his week is nearly full). Every class has a selector that its
// requirements hold under, so that a proof names the classes it rests on.
class CTimetableFormula {
public:
    // The formula of the rules, or the same with a switch for every rule
    // the clerk can change (RuleSwitch.h), which the search may then let
    // go of: for finding out why no timetable exists. The switches add
    // variables for the periods only those rules forbid; a search for a
    // timetable uses the rules alone.
    enum class EEncoding { Rules, WithSwitches };

    struct SGroup {
        int cls = 0;
        int subject = 0;
        int teacher = 0;
        int classSubject = 0;
        int size = 1;
        bool choice = false; // one of the groups among which the formula chooses
        // The two halves of a double lesson of the group `of` given as
        // single lessons, where its double lessons may be one fewer.
        bool split = false;
        std::size_t of = 0;
        std::vector<int> units;
        int var[CSchoolModel::kSlots] = {}; // variable of starting at a slot, 0 when it may not
    };

    CTimetableFormula(const CSchoolModel& model, EEncoding encoding, SSearchScope scope);
    ~CTimetableFormula();
    CTimetableFormula(const CTimetableFormula&) = delete;
    CTimetableFormula& operator=(const CTimetableFormula&) = delete;

    // The groups and their variables (numbered from 1), once, before the
    // formula is written.
    void BuildGroups();
    // The variables the groups take; a sink the formula is written into
    // numbers its own from there on.
    int GroupVariables() const { return m_groupVars; }
    // Writes the formula into `sink`; written again into another sink, it
    // is the same formula with the same numbers.
    void Write(IFormulaSink& sink);

    const CSchoolModel& Model() const { return m_model; }
    const SSearchScope& Scope() const { return m_scope; }
    bool InScope(int cls) const;
    const std::vector<SGroup>& Groups() const { return m_groups; }
    // By class: the selector its requirements hold under; 0 out of the scope.
    const std::vector<int>& ClassSelectors() const { return m_classSelectors; }
    // With WithSwitches, after Write: the rules' switches.
    const CFormulaSwitches& Switches() const { return m_switches; }

private:
    class CRequiredOf;

    // The groups of every teacher of a class's subject whose teachers are a choice.
    void AddChoiceGroups(int classSubject, std::map<std::tuple<int, int, int, int>, std::size_t>& index);
    // Where a unit may start: by the rules, and with switches also where
    // only rules with a switch forbid it.
    CSchoolModel::Mask Starts(CSchoolModel::Mask byRules, int subject, int teacher, int size) const;
    // What the frozen classes take up: each teacher's periods, and the
    // classes at 体育 (of the school, of each grade) and at 音乐 by slot.
    void Freeze();
    // A limit of the part, after what the frozen classes take of it.
    int Left(int limit, int taken) const { return limit >= CSchoolModel::kNoCap ? limit : limit - taken; }

    // The switch of a rule, made at first use; 0 without switches.
    int Switch(SRuleSwitch::EKind kind, int index = -1);
    // The switch of the lesson count a class subject has: that of its grade
    // (its liberal-arts classes apart) and subject.
    int LessonCountSwitch(int classSubject);
    // The switch of one double lesson fewer of a class subject, likewise
    // by grade and subject; 0 where it has none (its teachers a choice).
    int FewerDoublesSwitch(int classSubject);
    bool MayHaveFewerDoubles(int classSubject) const;
    // The variables whose truth puts the group's lesson in `slot`.
    void CellLiterals(const SGroup& group, int slot, std::vector<int>& out) const;
    // The cells of `groups` in `slot`, of the groups `keep` keeps.
    template <class Keep>
    std::vector<int> CellsOf(const std::vector<int>& groups, int slot, Keep keep) const;
    std::vector<int> CellsOf(const std::vector<int>& groups, int slot) const;

    // The formula, rule by rule, in the order it is written.
    void EncodeSelectors();
    // A group that starts in a period the rules forbid lets go of each
    // rule that forbids it, in that period.
    void EncodePeriodSwitches();
    void EncodeFixedLessons();
    void EncodeLessonCounts();
    void EncodeChoices();
    void EncodeChoice(int classSubject, const std::vector<int>& groups);
    void EncodeOneAtATime();
    void EncodeExclusiveTeachers();
    void EncodeWeekFills();
    // With `lessons` lessons to hold in the periods whose cells are listed
    // (a class's, a teacher's), at most the rest of those periods stay free,
    // while none of the switches of `countSwitches` (lesson counts that
    // would leave fewer lessons) is let go.
    void EncodeFill(const std::vector<std::vector<int>>& cellsBySlot, int lessons, int slackUpTo,
                    const std::vector<int>& countSwitches);
    void EncodeDayLimits();
    void EncodePairs();
    void EncodeDoubles();
    void EncodeAtOnce();
    void EncodeSpreads();
    void EncodeSpread(int classSubject, const std::vector<int>& groups);

    const CSchoolModel& m_model;
    EEncoding m_encoding;
    SSearchScope m_scope;
    CFormulaSwitches m_switches;
    std::vector<SGroup> m_groups;
    int m_groupVars = 0;
    std::vector<int> m_classSelectors; // by class; 0 out of the scope
    std::vector<CSchoolModel::Mask> m_frozenBusy; // by teacher
    std::vector<std::vector<int>> m_frozenDay;   // by teacher and day: periods taken
    std::vector<int> m_frozenPE;                 // by slot
    std::vector<std::vector<int>> m_frozenPEOfGrade; // by grade (from 1) and slot
    std::vector<int> m_frozenMusic;              // by slot
    // While the formula is written: where, and the groups by class, by
    // teacher and by class subject.
    CCardinalityEncoder* m_out = nullptr;
    std::vector<int> m_lessonCountOf; // class subject: the one that stands for its lesson count
    std::vector<std::vector<int>> m_byClass;
    std::vector<std::vector<int>> m_byTeacher;
    std::vector<std::vector<int>> m_byClassSubject;
};
