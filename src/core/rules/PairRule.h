#pragma once

#include <functional>
#include <string>
#include <vector>

class CCourse;
class IClauseSink;

// The 4/5 pair (4,5节约束): one teacher does not hold both periods of the
// pair (the last of the morning and the first of the afternoon) on one day
// in one class. A built-in rule: it binds up to the built-in rules'
// threshold. This is the rule's whole logic, which every judge of a
// placement asks: the walk's test of one lesson, the repair's test of
// room, the complete search's clauses, the fixed lessons' check, and the
// words that name it.
class CPairRule {
public:
    // The rule as it binds at `threshold`.
    explicit CPairRule(int threshold);

    bool Binds() const { return m_binds; }
    // The other period of the pair, 0 for a period outside it.
    static int Partner(int period);

    // --- the walk ---
    // Whether the teacher's lesson may go into the class's period as the
    // timetable stands: it holds when the period is outside the pair, the
    // rule does not bind, or the class has no timetable yet.
    bool Allows(const CCourse& course, const std::string& teacherId, int grade, int classNo,
                int day, int period) const;

    // --- the repair ---
    // The slot of the week (0..34, day by day) whose lesson must make way
    // for one of the same teacher in the same class at `slot`; -1 when
    // none must (a slot outside the pair, or the rule does not bind).
    int PartnerSlot(int slot) const;
    // Whether the lessons of `teacher` and `other` in the two periods of
    // the pair of one day in one class break it.
    static bool Clash(int teacher, int other) { return teacher == other; }

    // --- the complete search ---
    // The clauses of one teacher in one class on one day: `cellsAt(period)`
    // gives the literals that put one of his lessons of the class in that
    // period of the day; no two of them in the two periods of the pair.
    void EncodeDay(IClauseSink& sink, const std::function<std::vector<int>(int period)>& cellsAt) const;

    // --- its words ---
    // The rule named among those no reason can change.
    static std::string Name();
    // A fixed lesson that gives a class's teacher the second period of the
    // pair where another fixed lesson, on line `line`, gives him the first.
    static std::string FixedLessonRefusal(int line);
    // A lesson moved by hand into one period of the pair while its teacher
    // (`teacher` "王芳(017)") has the other (`other`) in the class.
    static std::string MoveRefusal(const std::string& teacher, int other);

private:
    bool m_binds;
};
