#pragma once

#include <iosfwd>

struct CCliOptions;
class CDataSet;
class IClock;
class IUserDialog;

// `wug-cli check`: loads every table the way a run does, prints the check
// report (CCheckReport: a summary and every problem a clerk must fix before
// generating, each file that could not be read whole among them); with --deep, when
// nothing blocks a run, the complete search then says whether a complete
// timetable exists, and when none does the smallest change that gives one.
// The saved timetable, when there is one, is held against the data as it
// is now: what it breaks is listed (an optimisation refuses it). Where the
// school keeps the cover files (QJDJ.txt, DKJL.txt, XL.txt), every dated
// day of them is audited (CCoverAudit) and its findings follow.
// Exit status: 0 nothing blocks a run (with --deep: and a timetable exists,
// or the search could not tell in time) and the saved timetable keeps the
// rules, 1 something blocks a run or the saved timetable breaks a rule, 2
// a file cannot be read.
class CCheckCommand {
public:
    CCheckCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

private:
    int Deep(CDataSet& data);
    // The audit of the dated days: its lines printed, its exit status.
    int Covers(const CDataSet& data, IClock& clock);

    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
