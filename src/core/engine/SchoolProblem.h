#pragma once

#include <string>

// What a check before a run found in the school's data: how grave it is,
// the file and line to mend, and what is wrong.
struct SSchoolProblem {
    enum class ESeverity {
        Infeasible, // no timetable can meet it: a generation run is refused
        MustFix,    // a run would end without a complete or sound timetable
        Warning     // worth a look; a run is not hindered
    };

    ESeverity severity;
    std::string file; // the data file to mend
    int line;         // its line, 0 when not known
    std::string text;

    // "<file> 第<line>行: <text>"
    std::string Describe() const;
    // A problem to mend before a run (infeasible or must-fix).
    bool Blocks() const { return severity != ESeverity::Warning; }
};
