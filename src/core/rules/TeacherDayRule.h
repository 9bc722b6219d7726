#pragma once

#include "engine/RuleSwitch.h"

#include <functional>
#include <string>
#include <vector>

class CCourse;
class CPlacementRules;
class IClauseSink;

// A teacher's day (教师日课量, JSRKL.txt): his most lessons a day, and his
// most lessons in a row, a row lying within the morning (periods 1 to 4)
// or within the afternoon (5 to 7): the lunch break ends it. The caps are
// those of CPlacementRules; the age rule still holds on top of them. This
// is the rule's whole logic, which every judge of a placement asks: the
// walk's test of one lesson, the repair's test of room, the complete
// search's clauses with a switch for each cap of each teacher, the
// audit, the check before a run, and the words that name it.
//
// A teacher's day is written as a set of periods: bit p - 1 for period p.
class CTeacherDayRule {
public:
    using DayPeriods = unsigned;
    static constexpr int kNoCap = 1000; // CPlacementRules::kNoCap
    static constexpr SRuleSwitch::EKind kDaySwitch = SRuleSwitch::EKind::TeacherDayCap;
    static constexpr SRuleSwitch::EKind kRowSwitch = SRuleSwitch::EKind::TeacherRowCap;

    // The teacher's two caps as the rules bind them at `threshold`.
    struct SCaps {
        int day = kNoCap;
        int row = kNoCap;
        bool Bind() const { return day < kNoCap || row < kNoCap; }
    };
    static SCaps CapsOf(const CPlacementRules& rules, const std::string& teacherId, int threshold);

    // --- the day's shape ---
    static constexpr DayPeriods Bit(int period) { return DayPeriods {1} << (period - 1); }
    // The longest run of periods in a row within a half-day.
    static int LongestRow(DayPeriods periods);
    // Whether a day of these periods keeps both caps.
    static bool Keeps(DayPeriods periods, const SCaps& caps);
    // The periods of the first row longer than `rowCap`; 0 when none is.
    static DayPeriods RowTooLong(DayPeriods periods, int rowCap);
    // The periods the teacher teaches on `day` as the timetable stands.
    static DayPeriods TeacherDay(const CCourse& course, const std::string& teacherId, int day);

    // --- the walk ---
    // Whether the teacher may have one more lesson at `period` of `day`
    // as the timetable stands (the proposed lesson counted).
    static bool Allows(const CPlacementRules& rules, const CCourse& course, const std::string& teacherId,
                       int day, int period, int threshold);

    // --- a teacher who takes a lesson of another's (a cover) ---
    // Whether one more lesson at `period` keeps his caps, his day being
    // `periods` (the lessons he has that day); when it does not, `why`
    // (may be null) gets the words (`teacher`: "王芳(017)").
    static bool AllowsOneMore(const CPlacementRules& rules, const std::string& teacherId, DayPeriods periods,
                              int period, const std::string& teacher, std::string* why);
    // The words of the first cap a dated day of `periods` breaks
    // (`teacher`: "王芳(017)"); empty when it keeps both.
    static std::string DayRefusal(const CPlacementRules& rules, const std::string& teacherId, DayPeriods periods,
                                  const std::string& teacher);

    // --- the complete search ---
    // The clauses of one teacher's day: `cellsAt(period)` gives the
    // literals that put one of his lessons in that period, `taken` the
    // periods that hold his lessons already (the classes that stand). No
    // more than `caps.day` periods of the day taught, no window of
    // `caps.row` + 1 periods in a row within a half-day all taught; each
    // let go by one when the switch `relaxDay` or `relaxRow` gives is.
    static void EncodeDay(IClauseSink& sink, const std::function<std::vector<int>(int period)>& cellsAt,
                          DayPeriods taken, const SCaps& caps, const std::function<int()>& relaxDay,
                          const std::function<int()>& relaxRow);

    // --- the audit ---
    // Every teacher's day that breaks his caps, a line each.
    static std::vector<std::string> Audit(const CCourse& course);

    // --- the check before a run ---
    // The most lessons one day can hold for him: `open` the periods he may
    // teach, `fixed` his fixed lessons (taught whatever the caps say); -1
    // when his fixed lessons alone break the caps.
    static int DayRoom(DayPeriods open, DayPeriods fixed, const SCaps& caps);
    // A teacher (`who`: "王芳(017)") whose week needs more lessons than his
    // days hold: "每天最多5节, 每周却有27节课".
    static std::string TooManyWords(const std::string& who, const SCaps& caps, int room, int lessons);
    // His fixed lessons of a day break his caps.
    static std::string FixedTooManyWords(const std::string& who, const std::string& dayName, const SCaps& caps);

    // --- its words ---
    static const char* FileName();
    static const char* Words();
    // "在教师日课量中把017的每天最多从4节改为5节".
    static std::string Change(SRuleSwitch::EKind kind, const std::string& teacherId, int cap);
    // "教师日课量中017的每天最多4节".
    static std::string Name(SRuleSwitch::EKind kind, const std::string& teacherId, int cap);
    // A lesson moved by hand into a day it would make too full or too long
    // a row of (`periods`: his day with it).
    static std::string MoveRefusal(const std::string& teacher, const std::string& dayName, DayPeriods periods,
                                   const SCaps& caps);
};
