#pragma once

#include <string>
#include <vector>

class CClass_Num;
class CCourse_Num;
class CDataSet;
class CTecher;
class CTecher_Course;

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

    // The tables as the data set read them, the ages as of `currentYear`.
    CSchoolCheck(const CDataSet& data, int currentYear);

    const std::vector<SProblem>& Problems() const { return m_problems; }
    bool HasInfeasible() const;
    // Something that must be mended before a run (infeasible or must-fix).
    bool HasBlocking() const;

private:
    void Add(ESeverity severity, const std::string& file, int line, std::string text);

    std::vector<SProblem> m_problems;
};
