#pragma once

#include "timetable/PlacementRule.h"

#include <string>

class CCourse;

// Where a lesson of a class may go by hand, in any cell of the class's
// week, and when it may not, why: the words of the first placement rule
// that refuses it (CCourse::MoveRefusal, the rules in the walk's order),
// each rule's own words from its rule class, after the cell it concerns
// ("星期三第二节: 王芳(017)在初二(4)班上课").
//
// An exchange of two cells is two moves, the lesson of the first cell to
// the second and the lesson of the second (none for a free cell) to the
// first, each checked with the other made. The timetable is left as it
// was. The rules bind as they bind a run (threshold 1).
class CMoveJudge {
public:
    explicit CMoveJudge(CCourse& course);

    // Why the lessons of cells (d1, p1) and (d2, p2) of the class may not
    // trade places; empty when they may.
    std::string ExchangeRefusal(int grade, int classNo, int d1, int p1, int d2, int p2);
    bool MayExchange(int grade, int classNo, int d1, int p1, int d2, int p2)
    {
        return ExchangeRefusal(grade, classNo, d1, p1, d2, p2).empty();
    }

    // Why the class's lesson of `subject` by `teacherId`, out of its
    // timetable now (in the holding area), may not go into the cell; empty
    // when it may. The cell must be free.
    std::string PlaceRefusal(int grade, int classNo, int day, int period, const std::string& teacherId,
                             const std::string& subject);
    // Why the same lesson may not take the place of the class's lesson in
    // the cell, that lesson taken out first (into the holding area): a
    // locked lesson stays, and the held one must keep every rule in the
    // cell freed. A free cell is judged as by PlaceRefusal.
    std::string ReplaceRefusal(int grade, int classNo, int day, int period, const std::string& teacherId,
                               const std::string& subject);
    // Marks every free cell of the class the lesson may go into (Mark 1,
    // every other cell 0); false when the class has no timetable.
    bool MarkPlaces(int grade, int classNo, const std::string& teacherId, const std::string& subject);

    // The words of `rule` refusing the lesson in the class's cell, the
    // timetable as it stands (the lesson not in it); empty for None.
    std::string RuleWords(EPlacementRule rule, int grade, int classNo, int day, int period,
                          const std::string& teacherId, const std::string& subject) const;

    // "王芳(017)"; the number alone for a teacher without a record.
    static std::string TeacherWords(const CCourse& course, const std::string& teacherId);
    // "初二(4)班".
    static std::string ClassWords(const CCourse& course, int grade, int classNo);
    // "星期三第二节".
    static std::string CellWords(int day, int period);

private:
    // Why the lesson may not move into the cell, the timetable as it
    // stands: the cell named first. Empty when it may.
    std::string MoveWords(int grade, int classNo, int day, int period, const std::string& teacherId,
                          const std::string& subject);

    CCourse& m_course;
};
