#pragma once

#include <string>
#include <vector>

// What a check before a run found in the school's data: how grave it is,
// the file and line to mend, and what is wrong.
struct SSchoolProblem {
    enum class ESeverity {
        Infeasible, // no timetable can meet it: a generation run is refused
        MustFix,    // a run would end without a complete or sound timetable
        Warning     // worth a look; a run is not hindered
    };

    ESeverity severity;
    // The data file to mend; a problem that rests on the rules of several
    // files names each ("KMKCYS.txt, JSSJYS.txt", FileList), the first the
    // one to open first.
    std::string file;
    int line;         // its line, 0 when not known
    std::string text;

    // "<file> 第<line>行: <text>"
    std::string Describe() const;
    // "KMKCYS.txt, JSSJYS.txt": the files named once each, in order.
    static std::string FileList(const std::vector<std::string>& files);
    // The first file of a list (the whole text when it names one).
    static std::string FirstFile(const std::string& files);
    // A problem to mend before a run (infeasible or must-fix).
    bool Blocks() const { return severity != ESeverity::Warning; }
};
