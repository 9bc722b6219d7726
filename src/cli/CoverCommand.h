#pragma once

#include "CliOptions.h"

#include <iosfwd>
#include <string>

class IClock;
class IUserDialog;
struct SSchoolDate;

// `wug-cli cover`: the day's covering of absent teachers.
//   --date D [--suggest]        the lessons still to cover on D (today by
//                               default) and, with --suggest, each lesson's
//                               teachers ranked, and why the others may not;
//   --date D --auto [--yes|--no] 自动安排 proposed, then written to DKJL.txt
//                               on Yes ("是否写入");
//   --report --from D1 --to D2 [--xlsx FILE]  代课统计 of the range.
// Exit status: 0 done, 1 refused (no school that day, another program
// writes the school, the store failed), 2 a file could not be read or the
// command line is wrong.
class CCoverCommand {
public:
    // "Today" is the date of `clock`'s calendar time, in local time.
    CCoverCommand(const CCliOptions& options, IUserDialog& dialog, IClock& clock, std::ostream& out);
    int Run();

private:
    int Day(const SSchoolDate& date);
    int Report();
    // The date an option names; false, told on stderr, when malformed.
    bool DateOf(const std::string& option, const std::string& text, SSchoolDate& date) const;
    SSchoolDate Today() const;

    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    IClock& m_clock;
    std::ostream& m_out;
};
