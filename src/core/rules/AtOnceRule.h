#pragma once

#include <functional>
#include <string>
#include <vector>

class CCourse;
class CPlacementRules;
class IClauseSink;

// 体育 and 音乐 at once (QTYS.txt): the most classes of the school, and for
// 体育 of one grade, that have the subject in the same period. Its limits
// are those of CPlacementRules; this is the rule's whole logic, which every
// judge of a placement asks: the walk's test of one lesson, the repair's
// test of room, the complete search's clauses, and the pre-run checks'
// limits.
class CAtOnceRule {
public:
    enum class ELimit { PESchool, PEGrade, Music };
    // A limit that binds a lesson in its period.
    struct SLimit {
        ELimit which = ELimit::PESchool;
        int cap = 0;
        bool ByGrade() const { return which == ELimit::PEGrade; }
    };
    // The few that bind a lesson, kept in place: asked in the repair's
    // inner loop.
    struct SLimits {
        SLimit at[3];
        int count = 0;
        const SLimit* begin() const { return at; }
        const SLimit* end() const { return at + count; }
    };

    // No limit binds.
    CAtOnceRule();
    // The limits that bind at `threshold`.
    CAtOnceRule(const CPlacementRules& rules, int threshold);

    // The most classes at once; CPlacementRules::kNoCap when it does not bind.
    int Cap(ELimit which) const;
    bool Binds(ELimit which) const;

    // --- the walk ---
    // Whether a lesson of `subject` for a class of `grade` may go into the
    // period of the timetable as it stands, the lesson itself not yet in it.
    static bool Allows(const CPlacementRules& rules, const CCourse& course, int grade, int day,
                       int period, const std::string& subject, int threshold);

    // --- its words ---
    // Why a lesson of `subject` for a class of `grade` (`gradeName`) may
    // not go into the period as the timetable stands: "体育已有8个班在上",
    // "初二已有3个班在上体育", "音乐已有2个班在上"; empty when it may.
    static std::string MoveRefusal(const CPlacementRules& rules, const CCourse& course, int grade,
                                   const std::string& gradeName, int day, int period,
                                   const std::string& subject, int threshold);

    // --- the repair ---
    // The limits a lesson of 体育 (pe) or 音乐 (music) keeps in its period,
    // in the order the repair makes way for it: for 体育 the grade's, then
    // the school's. Those that do not bind are left out.
    SLimits LimitsOf(bool pe, bool music) const;
    // Whether `classes` at the subject in one period break the limit `cap`.
    static bool Exceeds(int classes, int cap) { return classes > cap; }
    // Whether a period with `have` classes at the subject takes one more.
    static bool RoomForOneMore(int have, int cap) { return !Exceeds(have + 1, cap); }

    // --- the complete search ---
    // What the clauses of one period are made of: the cells (literals
    // that put a lesson there) of 体育 of a grade (0: of the whole school,
    // in the search's order), of 音乐; the limits left in this period by
    // classes that stand where they are (a limit below 0: they break it
    // already); the switch that lets a limit go (0: none), asked for in
    // the order the clauses need them.
    struct SPeriod {
        std::function<std::vector<int>(int grade)> peCells;
        std::function<std::vector<int>()> musicCells;
        int grades = 0;
        int schoolLeft = 0;
        std::vector<int> gradeLeft; // by grade, from 1
        int musicLeft = 0;
        std::function<int(ELimit)> relax;
    };
    void EncodePeriod(IClauseSink& sink, const SPeriod& period) const;

private:
    int m_peSchool;
    int m_peGrade;
    int m_music;
};
