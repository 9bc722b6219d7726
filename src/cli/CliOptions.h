#pragma once

#include "foundation/UserDialog.h"

#include <optional>
#include <string>
#include <vector>

// The command line of wug-cli: a command followed by options.
struct CCliOptions {
    std::string command;
    std::optional<std::string> dataDir;
    EDamageAnswer damagedAnswer = EDamageAnswer::Abort;
    enum class EYesNo { Ask, Yes, No } yesNo = EYesNo::Ask;
    bool quiet = false;
    std::optional<long long> seed;
    int pauseMs = 0;
    int timeLimitSeconds = 120; // the completion stage's time limit (0: none)
    std::optional<long long> stallRollbacks; // rollbacks without progress before the completion stage
    bool deep = false;    // check: the complete search after the checks
    bool verbose = false; // the complete search's progress with the size of its formula
    // show / export selections
    std::optional<std::pair<std::string, int>> classChoice; // grade name or number, class
    std::optional<std::string> gradeChoice;
    std::optional<std::string> teacherChoice;
    bool all = false;
    // export
    std::optional<std::string> pdfFile;
    std::optional<std::string> xlsxFile;
    bool schoolData = false; // export the school's data, not the timetable
    bool allClasses = false;
    bool allTeachers = false;
    // import: a folder without a school may have one made in it
    bool newSchool = false;
    // cover: the date of the day covered, 代课统计's range, and what to do
    std::optional<std::string> coverDate;
    std::optional<std::string> coverFrom;
    std::optional<std::string> coverTo;
    bool coverSuggest = false;
    bool coverAuto = false;
    bool coverReport = false;
    bool help = false; // --help after the command: that command's usage


    // Parses argv; on failure returns nullopt and sets `error`.
    static std::optional<CCliOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
    // The usage of one command, drawn from Usage(): its lines and the
    // options it takes; nullopt for no command of wug-cli.
    static std::optional<std::string> CommandUsage(const std::string& command);
};
