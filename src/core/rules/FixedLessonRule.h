#pragma once

#include "engine/RuleSwitch.h"

#include <string>
#include <vector>

class CCourse;
class CPlacementRules;
class IClauseSink;

// A fixed lesson (固定课程, GDKC.txt) stands in its cell: no run and no
// exchange moves it, at every level. Its cells are those of
// CPlacementRules; this is the rule's whole logic, which every judge of a
// placement asks: the exchanges' test, the repair's test of a start and
// of what may make way, the complete search's clauses with the switch of
// each fixed lesson, the audit of a finished timetable, and the words
// that name it.
class CFixedLessonRule {
public:
    static constexpr SRuleSwitch::EKind kSwitch = SRuleSwitch::EKind::FixedLesson;

    // --- the walk and the exchanges ---
    // Whether a fixed lesson holds the class's cell.
    static bool Holds(const CPlacementRules& rules, int grade, int classNo, int day, int period);

    // --- the repair ---
    // Whether a lesson fixed at `fixedSlot` (-1: not fixed) may start at `first`.
    static bool MayStart(int fixedSlot, int first) { return fixedSlot < 0 || first == fixedSlot; }
    // Whether a lesson is fixed (at `fixedSlot`, -1: not fixed): it makes
    // way for no other.
    static bool IsFixed(int fixedSlot) { return fixedSlot >= 0; }

    // --- the complete search ---
    // The clause of one fixed lesson: its lesson starts where it is fixed
    // (`start`, 0 when no lesson of it may start there: then no
    // timetable), unless the switch `relax` (0: none) lets it go.
    static void EncodeLesson(IClauseSink& sink, int start, int relax);
    // The switch of the lesson numbered `unit`.
    static SRuleSwitch SwitchOf(int unit) { return {kSwitch, unit}; }

    // --- the audit ---
    // The fixed lessons a finished timetable does not hold in their cells,
    // a text each.
    static std::vector<std::string> Audit(const CCourse& course);

    // --- its words ---
    // The lesson: "高三(10)班星期一第一节的体育(张三)".
    static std::string Lesson(const std::string& className, int day, int period, const std::string& subject,
                              const std::string& teacherName);
    static const char* Words() { return "固定课程"; }
    // The rule of one lesson, and the change that lets it go.
    static std::string Name(const std::string& lesson) { return Words() + lesson; }
    static std::string Change(const std::string& lesson) { return "取消" + Name(lesson); }
    static const char* FileName();
    // A fixed lesson that a move by hand would take out of its cell
    // (`lesson`: "星期三第二节的数学").
    static std::string MoveRefusal(const std::string& lesson)
    {
        return lesson + "已锁定(" + Words() + "), 不能移动";
    }
    // A fixed lesson the walk cannot put in (its line in the file).
    static std::string RefusedWords(int line);
};
