#pragma once

#include <string>
#include <vector>

class CCourse;
class IClauseSink;

// A class, and a teacher, has one lesson at a time: no two lessons in
// one period. A rule no level lets go. This is the rule's whole logic,
// which every judge of a placement asks: the walk's choice of a free
// period and the exchange's test, the repair's lessons that make way,
// the complete search's clauses, the audit of a finished timetable, and
// the words that name it.
class COnceRule {
public:
    // --- the walk ---
    // Whether a cell of some class takes its period from a lesson being
    // placed: the cell is the lesson's teacher's (`teacherMatches`), or it
    // is the lesson's class's own (`ownClass`) and holds a lesson.
    static bool Takes(bool teacherMatches, const std::string& cellTeacher, bool ownClass)
    {
        return teacherMatches || (ownClass && !cellTeacher.empty());
    }
    // Whether the teacher is free in that period in every class.
    static bool TeacherFree(const CCourse& course, const std::string& teacherId, int day, int period);
    // The position in the timetable's array of the class the teacher
    // teaches in that period; -1 when he is free.
    static int BusyIn(const CCourse& course, const std::string& teacherId, int day, int period);

    // --- the repair ---
    // The lessons that must make way for one in a cell: the class's
    // (`classUnit`) and the teacher's (`teacherUnit`) in that period, -1
    // when there is none.
    template <class Add>
    static void MakeWay(int classUnit, int teacherUnit, Add add)
    {
        if (classUnit >= 0)
            add(classUnit);
        if (teacherUnit >= 0)
            add(teacherUnit);
    }

    // --- the complete search ---
    // The clauses of one class, or one teacher, in one period: `cells`
    // the literals that put a lesson there.
    static void EncodePeriod(IClauseSink& sink, const std::vector<int>& cells);

    // --- the audit ---
    // The teachers in two places at once, a text each.
    static std::vector<std::string> Audit(const CCourse& course);

    // --- its words ---
    static std::string Name() { return "每班和每位教师一节只上一节课"; }
    // A lesson refused where its teacher teaches another class then
    // (`teacher` "王芳(017)", `className` "初二(4)班").
    static std::string BusyWords(const std::string& teacher, const std::string& className)
    {
        return teacher + "在" + className + "上课";
    }
    // A teacher left out of a cover on a date, busy then in another class
    // ("第3节在初三(2)班上课").
    static std::string BusyInPeriodWords(int period, const std::string& className)
    {
        return "第" + std::to_string(period) + "节在" + className + "上课";
    }
    // A teacher the changes of a date put in two classes of one period
    // (`classes` "初二(4)班和初二(5)班").
    static std::string TwiceWords(const std::string& teacher, const std::string& classes)
    {
        return teacher + "同时在" + classes + "上课";
    }
    // A lesson refused in a period its class has a lesson in already.
    static std::string TakenWords(const std::string& subject) { return "这一节已有" + subject + "课"; }
};
