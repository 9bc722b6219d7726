#pragma once

#include <string>
#include <vector>

class CClass_Num;
class CCourse_Limit;
class CCourse_Num;
class CDoubleLessons;
class CFixedLessons;
class COther_Limit;
class CSex_Limit;
class CTecher;
class CTecher_Course;
class CTeacher_Time_Limit;

// Looks over the school data and the constraints for what stands in the
// way of a timetable, before any lesson is placed.
class CSchoolCheck {
public:
    enum class ESeverity {
        Infeasible, // no timetable can meet it: a generation run is refused
        MustFix,    // a run would end without a complete or sound timetable
        Warning     // worth a look; a run is not hindered
    };
    struct SProblem {
        ESeverity severity;
        std::string file; // the data file to mend
        int line;         // its line, 0 when not known
        std::string text;
        // "<file> 第<line>行: <text>"
        std::string Describe() const;
        // A problem to mend before a run (infeasible or must-fix).
        bool Blocks() const { return severity != ESeverity::Warning; }
    };

    CSchoolCheck(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher& teachers,
                 const CTecher_Course& assignments, const CCourse_Limit& subjectLimits,
                 const CSex_Limit& sexLimits, const COther_Limit& otherLimits,
                 const CTeacher_Time_Limit& teacherTimes, int currentYear,
                 const CFixedLessons* fixedLessons = nullptr,
                 const CDoubleLessons* doubleLessons = nullptr);
    // The same without any teacher's blocked periods.
    CSchoolCheck(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher& teachers,
                 const CTecher_Course& assignments, const CCourse_Limit& subjectLimits,
                 const CSex_Limit& sexLimits, const COther_Limit& otherLimits, int currentYear);

    const std::vector<SProblem>& Problems() const { return m_problems; }
    bool HasInfeasible() const;
    // Something that must be mended before a run (infeasible or must-fix).
    bool HasBlocking() const;

private:
    CSchoolCheck(const CClass_Num& classes, const CCourse_Num& lessons, const CTecher& teachers,
                 const CTecher_Course& assignments, const CCourse_Limit& subjectLimits,
                 const CSex_Limit& sexLimits, const COther_Limit& otherLimits,
                 const CTeacher_Time_Limit* teacherTimes, int currentYear,
                 const CFixedLessons* fixedLessons, const CDoubleLessons* doubleLessons);
    void Add(ESeverity severity, const std::string& file, int line, std::string text);

    std::vector<SProblem> m_problems;
};
