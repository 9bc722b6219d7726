#pragma once

#include "engine/RuleSwitch.h"
#include "foundation/Vocabulary.h"
#include "rules/AtOnceRule.h"
#include "rules/DoubleRule.h"
#include "rules/PairRule.h"
#include "rules/TeacherDayRule.h"
#include "timetable/PlacementRules.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CCourse;
class CTecher_Course;

// The school reduced to numbers for the completion search: classes,
// teachers and subjects by index, the periods each may use as bit masks,
// and the lessons to place as units (one cell, or the two cells of a
// double lesson) with their teacher already chosen. Slots are
// numbered 0..34: (day - 1) * 7 + (period - 1).
class CSchoolModel {
public:
    static constexpr int kDays = CPlacementRules::kDays;
    static constexpr int kPeriods = CPlacementRules::kPeriods;
    static constexpr int kSlots = CPlacementRules::kSlots;
    static constexpr int kNoCap = CPlacementRules::kNoCap;
    using Mask = wug::WeekMask; // bit Slot(day, period)

    struct SClass {
        int grade = 0;
        int classNo = 0;
        bool liberal = false;
        std::string name; // "初三(4)班"
    };
    struct STeacher {
        std::string id;
        std::string name;
        Mask allowed = 0;   // periods his sex may teach, but his blocked ones
        int dayCap = kNoCap; // most lessons a day (the age rule)
        int age = 0;
        std::string sex;
        // The two rules that make up `allowed`, each on its own.
        Mask sexAllowed = 0;
        Mask blocked = 0;
        // His most lessons a day and in a row (the teacher day caps).
        CTeacherDayRule::SCaps dayCaps;
    };
    // A teacher of a class's subject and the lessons his assignments
    // give him there.
    struct SGiver {
        int teacher = 0;
        int lessons = 0;
    };
    // The lessons of one subject in one class.
    struct SClassSubject {
        int cls = 0;
        int subject = 0;
        int weekly = 0;       // lessons a week
        bool spread = false;  // five or more: spread evenly over the days
        int doubles = 0;      // double lessons a week, on different days
        // Every teacher assigned to it, in the order of the assignments.
        std::vector<SGiver> givers;
        // The units' teachers are the only way the assignments allow:
        // one teacher, or lessons that use up every assignment with only
        // one teacher able to give the double lesson. Otherwise the
        // units' teachers are one choice among several.
        bool teachersFixed = true;
    };
    // Two teachers who never teach at the same period (教师互斥).
    struct SExclusivePair {
        int first = 0;
        int second = 0;
    };
    struct SUnit {
        int cls = 0;
        int subject = 0;
        int teacher = 0;
        int classSubject = 0;
        int size = 1;      // 2 for a double lesson
        Mask firstSlots = 0; // where the unit may start by the fixed rules
        // The slot of a fixed lesson, which no search moves; -1 for a
        // unit the searches may place anywhere it fits.
        int fixedSlot = -1;
    };

    // Builds the model of `course`'s tables and the assignments, taking
    // the lessons in the course's grid as placed units (their teachers
    // kept); the fixed lessons among them are units of their own, each
    // fixed at its slot, taken before any other. False, with `problem` set, when some class's lessons cannot be
    // given teachers (the assignments do not cover them).
    bool Build(const CCourse& course, const CTecher_Course& assignments, int currentYear,
               std::string& problem);

    // The units found in the course's grid when the model was built, by
    // unit: the first slot, or -1. Cells that fit no unit are left out.
    const std::vector<int>& InitialPlacement() const { return m_initial; }

    const std::vector<SClass>& Classes() const { return m_classes; }
    const std::vector<STeacher>& Teachers() const { return m_teachers; }
    const std::vector<std::string>& Subjects() const { return m_subjects; }
    const std::vector<SClassSubject>& ClassSubjects() const { return m_classSubjects; }
    const std::vector<SUnit>& Units() const { return m_units; }
    Mask SubjectAllowed(int subject) const { return m_subjectAllowed[subject]; }
    // Where a unit of `size` cells of the subject, given by the teacher,
    // may start by the fixed rules.
    Mask FirstSlots(int subject, int teacher, int size) const;
    int GradeCount() const { return m_gradeCount; }
    int CellCount() const { return m_cellCount; }
    // Simultaneity limits: most classes of the school (of one grade) with
    // 体育, of the school with 音乐; kNoCap when the rule does not bind.
    int PESchoolCap() const { return m_atOnce.Cap(CAtOnceRule::ELimit::PESchool); }
    int PEGradeCap() const { return m_atOnce.Cap(CAtOnceRule::ELimit::PEGrade); }
    int MusicCap() const { return m_atOnce.Cap(CAtOnceRule::ELimit::Music); }
    // The rule of those limits, as a run binds it.
    const CAtOnceRule& AtOnce() const { return m_atOnce; }
    // Whether a double lesson may start in the period (1..7).
    bool CanStartDouble(int period) const { return m_double.CanStartAt(period); }
    // The double lesson, as a run binds it.
    const CDoubleRule& Double() const { return m_double; }
    // The 4/5 pair, as a run binds it.
    const CPairRule& Pair() const { return m_pair; }
    // The pairs of 教师互斥, both of whose teachers have lessons, and the
    // partners of each teacher.
    const std::vector<SExclusivePair>& ExclusivePairs() const { return m_exclusive; }
    const std::vector<int>& PartnersOf(int teacher) const;
    bool IsPE(int subject) const { return subject == m_peSubject; }
    bool IsMusic(int subject) const { return subject == m_musicSubject; }

    // The same school with the age rule of a sex (`rule`, CAgeRule::SwitchOf)
    // allowing its older teachers `more` lessons a day more.
    CSchoolModel WithDayCapRaised(const SRuleSwitch& rule, int more) const;

    static int Slot(int day, int period) { return (day - 1) * kPeriods + (period - 1); }
    static int DayOf(int slot) { return slot / kPeriods + 1; }
    static int PeriodOf(int slot) { return slot % kPeriods + 1; }
    static Mask Bit(int slot) { return Mask {1} << slot; }

private:
    int TeacherIndex(const std::string& id, const CCourse& course);

    std::vector<SClass> m_classes;
    std::vector<STeacher> m_teachers;
    std::unordered_map<std::string, int> m_teacherByNumber;
    std::vector<std::string> m_subjects;
    std::vector<Mask> m_subjectAllowed;
    std::vector<SClassSubject> m_classSubjects;
    std::vector<SUnit> m_units;
    std::vector<int> m_initial;
    int m_gradeCount = 0;
    int m_cellCount = 0;
    CAtOnceRule m_atOnce;
    CPairRule m_pair {wug::kBindingLevel};
    CDoubleRule m_double;
    int m_peSubject = -1;
    int m_musicSubject = -1;
    std::vector<SExclusivePair> m_exclusive;
    std::vector<std::vector<int>> m_partners; // by teacher
};
