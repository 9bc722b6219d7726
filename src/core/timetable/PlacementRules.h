#pragma once

#include "foundation/Vocabulary.h"
#include "timetable/SchoolTables.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Every rule a lesson's period must keep, compiled once from the tables:
// the week's shape, the built-in rules (the double lesson, the 4/5 pair,
// the even spread), the periods each subject may use, the periods each
// teacher may teach (his sex, his blocked periods) and his most lessons a
// day (his age), and how many classes may have 体育 or 音乐 at once.
//
// Every judge of a placement reads it: the walk's placement test, the
// completion model with its two searches, the checks before a run and the
// audit after it. Each query takes the threshold of the placement rules: a
// table binds when its level is at least the threshold, the built-in rules
// up to threshold 7.
class CPlacementRules {
public:
    using Mask = wug::WeekMask;
    static constexpr int kDays = wug::kDayCount;
    static constexpr int kPeriods = wug::kPeriodCount;
    static constexpr int kSlots = wug::kSlotCount;
    // A day cap or a simultaneity cap that does not bind.
    static constexpr int kNoCap = 1000;

    // --- the built-in rules ---
    static constexpr int kBuiltInRuleThreshold = 7;
    static constexpr bool BuiltInRulesBind(int threshold) { return threshold <= kBuiltInRuleThreshold; }
    // The 4/5 pair: one teacher does not hold both periods of a day in one
    // class (rules/PairRule), and a double lesson never spans them.
    static constexpr int kPairFirst = wug::kMorningPeriods;
    static constexpr int kPairSecond = wug::kMorningPeriods + 1;
    // A double lesson takes periods p and p + 1 of one day.
    static constexpr bool CanStartDouble(int period)
    {
        return period >= 1 && period < kPeriods && period != kPairFirst;
    }
    // The subject with the built-in double lesson, and whether a class with
    // `weekly` lessons of `subject` has it (without a double lesson table).
    static constexpr const char* kDoubleLessonSubject = wug::kDoubleLessonSubject;
    static bool HasDoubleLesson(const std::string& subject, int weekly)
    {
        return subject == kDoubleLessonSubject && weekly >= 2;
    }
    // A subject with this many lessons a week or more is spread evenly.
    static constexpr int kSpreadFrom = 5;
    static constexpr bool IsSpread(int weekly) { return weekly >= kSpreadFrom; }
    // The subjects limited at one time.
    static constexpr const char* kPESubject = wug::kPESubject;
    static constexpr const char* kMusicSubject = wug::kMusicSubject;

    // Compiled from the tables as their owner read them, the ages as of
    // `currentYear`.
    CPlacementRules(const SSchoolTables& tables, int currentYear);

    // --- double lessons ---
    // Whether the double lesson table (LTYS.txt) replaces the built-in one
    // of 语文; without the file, or below level 1, it does not.
    bool DoublesFromTable() const { return m_doublesFromTable; }
    // The double lessons a week of a class's subject with `weekly` lessons:
    // the table's count, or the built-in double of 语文. Never more than
    // the lessons make (two periods each).
    int DoubleLessons(const std::string& subject, int grade, bool liberalArts, int weekly) const;
    // Whether a double lesson may start in `period`: periods p and p + 1 of
    // one day, p not the last of the morning, not a break the table names.
    bool CanStartDoubleAt(int period) const
    {
        return CanStartDouble(period) && !(m_breaks & (1u << period));
    }

    // --- subjects ---
    // The subject's number in the lesson counts, -1 when it has none.
    int SubjectId(const std::string& subject) const;
    int PESubjectId() const { return m_peId; }
    int MusicSubjectId() const { return m_musicId; }
    int DoubleLessonSubjectId() const { return m_doubleId; }
    // Whether the subject may go in that period; a period outside the
    // week is refused by a binding grid.
    bool SubjectAllows(const std::string& subject, int day, int period, int threshold) const;
    Mask SubjectWeek(const std::string& subject, int threshold) const;

    // --- teachers ---
    // Whether the teacher's record was found (the sex and age rules apply).
    bool IsKnown(const std::string& teacherId) const;
    // The teacher's age, 0 when unknown or not above 0.
    int AgeOf(const std::string& teacherId) const;
    bool SexAllows(const std::string& teacherId, int day, int period, int threshold) const;
    bool IsBlocked(const std::string& teacherId, int day, int period, int threshold) const;
    // Whether `lessons` in one day, the proposed one included, break the age rule.
    bool DayLoadViolated(const std::string& teacherId, int lessons, int threshold) const;
    Mask SexWeek(const std::string& teacherId, int threshold) const;
    Mask BlockedWeek(const std::string& teacherId, int threshold) const;
    // The periods the teacher may teach: his sex's, but his blocked ones.
    Mask TeacherWeek(const std::string& teacherId, int threshold) const
    {
        return SexWeek(teacherId, threshold) & ~BlockedWeek(teacherId, threshold);
    }
    // His most lessons a day by the age rule; kNoCap when it does not bind.
    int DayCap(const std::string& teacherId, int threshold) const;

    // --- a teacher's day (JSRKL.txt) ---
    // His most lessons a day and in a row by the teacher day caps, his own
    // line's or the school's; kNoCap when none holds him.
    int TeacherDayCap(const std::string& teacherId, int threshold) const;
    int TeacherRowCap(const std::string& teacherId, int threshold) const;

    // --- fixed lessons ---
    // Whether a fixed lesson holds the class's cell: no run and no
    // exchange moves it. At every threshold: a fixed lesson is not a rule
    // that a lower level lets go.
    bool IsFixed(int grade, int classNo, int day, int period) const;
    Mask FixedWeek(int grade, int classNo) const;
    bool HasFixedLessons() const { return !m_fixed.empty(); }

    // --- exclusive teachers ---
    // The teachers who never teach in a period the teacher teaches in
    // (JSHC.txt), in the file's order; none when the table does not bind.
    const std::vector<std::string>& PartnersOf(const std::string& teacherId, int threshold) const;
    // The pairs of the table, each once, in the file's order; none when it
    // does not bind.
    const std::vector<std::pair<std::string, std::string>>& ExclusivePairs(int threshold) const;

    // --- classes at one time ---
    bool PEViolated(int schoolCount, int gradeCount, int threshold) const;
    bool MusicViolated(int schoolCount, int threshold) const;
    // The most classes (of the school, of one grade) at 体育, of the school
    // at 音乐; kNoCap when the rule does not bind.
    int PESchoolCap(int threshold) const;
    int PEGradeCap(int threshold) const;
    int MusicCap(int threshold) const;

private:
    struct SSubject {
        int id = -1;
        bool hasGrid = false;
        Mask allowed = wug::kWholeWeek;
    };
    struct STeacher {
        bool sexGrid = false;
        Mask sexAllowed = wug::kWholeWeek;
        int age = 0;
        int ageLevel = -1;
        int ageCap = kNoCap; // when the age rule binds
    };
    const SSubject* FindSubject(const std::string& subject) const;
    const STeacher* FindTeacher(const std::string& teacherId) const;

    std::unordered_map<std::string, SSubject> m_subjects;
    std::unordered_map<std::string, STeacher> m_teachers;
    std::unordered_map<std::string, Mask> m_blocked;
    std::unordered_map<long long, Mask> m_fixed; // grade * 1000 + class
    int m_subjectLevel = -1;
    int m_sexLevel = -1;
    int m_blockedLevel = -1;
    int m_peLevel = 0;
    int m_peSchoolMax = 0;
    int m_peGradeMax = 0;
    int m_musicLevel = 0;
    int m_musicSchoolMax = 0;
    int m_peId = -1;
    int m_musicId = -1;
    int m_doubleId = -1;
    const CDoubleLessons* m_doubles = nullptr;
    bool m_doublesFromTable = false;
    unsigned m_breaks = 0; // bit p: no double lesson after period p
    // The teacher day caps, kNoCap where there is none: the school's, and
    // the teachers' own lines.
    struct SDayCaps {
        int day = kNoCap;
        int row = kNoCap;
    };
    const SDayCaps& DayCapsOf(const std::string& teacherId) const;
    int m_dayCapLevel = -1;
    SDayCaps m_schoolDayCaps;
    std::unordered_map<std::string, SDayCaps> m_teacherDayCaps;
    int m_exclusiveLevel = -1;
    std::vector<std::pair<std::string, std::string>> m_exclusivePairs;
    std::unordered_map<std::string, std::vector<std::string>> m_partners;
};
