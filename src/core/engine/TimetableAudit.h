#pragma once

#include <string>
#include <vector>

class CCourse;
class CTecher_Course;

// What a timetable lacks or breaks, found cell by cell with the placement
// rules a run places by: every lesson passes CheckPlacement with itself
// taken out (a double lesson as one, its second period as a run checks
// it), no teacher is in two classes at once, every class has the
// lessons the lesson counts ask for from teachers assigned to it, and
// every class has the double lessons it is asked for (CDoubleRule). The
// grid is left as it was.
struct STimetableFault {
    // A lesson not placed yet (a class short of lessons or without its
    // timetable; without a double lesson table a class without its 语文
    // double lesson, which the adjustment may split by hand): what an
    // incomplete timetable lacks. Everything else breaks a rule: a clash,
    // a lesson the rules refuse, more lessons than the counts or the
    // assignments give, a class, teacher or subject the school's data no
    // longer has, double lessons other than a table asks for.
    bool breaksRule = false;
    std::string text;
    // With a double lesson table: a class with all its lessons of a
    // subject but fewer double lessons than it is asked for, which the
    // adjustment may leave by moving half of one by hand (the status bar
    // says so); a run never writes it, and check reports it.
    bool splitDouble = false;
};

std::vector<STimetableFault> AuditFaults(CCourse& course, const CTecher_Course& assignments);

// Every fault, one line each; none when the timetable is complete and sound.
std::vector<std::string> AuditTimetable(CCourse& course, const CTecher_Course& assignments);

// The faults that break a rule, one line each: no run and no adjustment
// writes a timetable that has any. An incomplete timetable has none of
// these for what it lacks.
std::vector<std::string> AuditRules(CCourse& course, const CTecher_Course& assignments);

// The same for a timetable changed by hand: a double lesson split by the
// adjustment is not among them.
std::vector<std::string> AuditRulesByHand(CCourse& course, const CTecher_Course& assignments);
