#pragma once

#include "engine/RuleSwitch.h"

#include <functional>
#include <string>
#include <vector>

class CCourse;
class CPlacementRules;
class IClauseSink;

// The age rule (年龄约束, QTYS.txt): an older teacher's most lessons a
// day, one count for the older men and one for the older women. Its caps
// are those of CPlacementRules; this is the rule's whole logic, which
// every judge of a placement asks: the walk's test of one lesson, the
// repair's test of room, the complete search's clauses with the switch
// of each sex, and the words that name it.
class CAgeRule {
public:
    // --- the walk ---
    // Whether the teacher may have one more lesson on `day` as the
    // timetable stands (the proposed lesson counted): a teacher without
    // an age, or whose lessons cannot be counted, is not held by it.
    static bool Allows(const CPlacementRules& rules, const CCourse& course, const std::string& teacherId,
                       int day, int threshold);

    // Whether `lessons` in one dated day, the lessons proposed counted,
    // keep the rule for the teacher (a teacher without an age is not held).
    static bool AllowsDay(const CPlacementRules& rules, const std::string& teacherId, int lessons,
                          int threshold);

    // --- the repair and the complete search ---
    // The teacher's most lessons a day; CPlacementRules::kNoCap when the
    // rule does not hold him.
    static int DayCap(const CPlacementRules& rules, const std::string& teacherId, int threshold);
    // Whether a cap holds a teacher at all.
    static bool Binds(int dayCap);
    // Whether `lessons` in one day break the cap `dayCap` (kNoCap: none).
    static bool Exceeds(int lessons, int dayCap) { return lessons > dayCap; }

    // --- the complete search ---
    // The clauses of one teacher's day: `cellsAt(period)` gives the
    // literals that put one of his lessons in that period; no more than
    // `most` periods of the day taught (below 0: the classes that stand
    // already break it), one more when the switch `relax` gives is let go
    // (asked for after the day's marks are made).
    static void EncodeDay(IClauseSink& sink, const std::function<std::vector<int>(int period)>& cellsAt,
                          int most, const std::function<int()>& relax);
    // The switch of a sex: the rule holds every older teacher of a sex at
    // one count; a teacher whose sex is not on record counts as a woman.
    static SRuleSwitch SwitchOf(const std::string& sex);

    // --- its words ---
    // The sex a switch lets go.
    static const char* SexOf(SRuleSwitch::EKind kind);
    // The rule of a sex, the older teachers held to `dayCap` a day.
    static std::string Name(SRuleSwitch::EKind kind, int dayCap);
    // One lesson a day more for them (`older`: who they are).
    static std::string Change(SRuleSwitch::EKind kind, int dayCap, const std::string& older);
    // "张三59岁".
    static std::string OlderTeacher(const std::string& name, int age);
    // A teacher's week by his age, in a check's reason.
    static std::string WeekWords(int age, int dayCap, int capacity);
    // A teacher who must teach more than his days hold (`who`: his name).
    static std::string TooManyWords(const std::string& who, int age, int dayCap, int lessons);
    static const char* FileName();
    // A fixed lesson beyond his cap.
    static std::string FixedLessonRefusal(int dayCap);
    // A lesson moved by hand into a day on which its teacher (`teacher`
    // "王芳(017)", `age`) has `lessons` already, his cap `dayCap`.
    static std::string MoveRefusal(const std::string& teacher, int age, const std::string& dayName,
                                   int lessons, int dayCap);
};
