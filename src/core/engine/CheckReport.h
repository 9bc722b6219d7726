#pragma once

#include <string>
#include <vector>

class CDataSet;
class IClock;
class IUserDialog;

// What the check of a school says, line by line: a summary of the data,
// every problem and reminder with the file and line to mend, the verdict
// of the run start (CRunStart), and what the saved timetable, when there
// is one, breaks of the data as it is now. wug-cli check prints these
// lines and the desktop's report shows them, so that the two never say
// different things.
class CCheckReport {
public:
    struct SLine {
        enum class EKind {
            Summary,  // what the data holds
            Problem,  // "问题": to mend before a run (or a file not read whole)
            Reminder, // "提醒": worth a look; a run is not hindered
            Verdict   // "检查结果: …", "课程表: …"
        };
        EKind kind = EKind::Summary;
        std::string text; // what is said, the file and line in front for a finding
        std::string file; // the data file to mend; empty when none is known
        int line = 0;     // its line, 0 when not known

        bool IsFinding() const { return kind == EKind::Problem || kind == EKind::Reminder; }
        // "问题" or "提醒"; empty for the other lines.
        std::string Severity() const;
        // The line as check prints it: "  问题: <text>", "  提醒: <text>",
        // the text for the others.
        std::string Printed() const;
    };

    // What check's exit status says (without --deep).
    enum class EStatus {
        Sound = 0,   // a run may start and the saved timetable keeps the rules
        Blocked = 1, // something blocks a run, or the saved timetable breaks a rule
        Unread = 2   // a data file, or the saved timetable, cannot be read whole
    };

    // Checks the tables as `data` read them, the ages as of the year of
    // `clock`; the saved timetable is read through `dialog` (one that holds
    // no lesson, as a school is opened with, is none yet).
    CCheckReport(const CDataSet& data, IUserDialog& dialog, IClock& clock);

    const std::vector<SLine>& Lines() const { return m_lines; }
    // The problems and reminders, in the order said.
    std::vector<SLine> Findings() const;
    int ProblemCount() const;
    int ReminderCount() const;
    // Every data file was read whole and nothing blocks a run.
    bool MayStart() const { return m_bMayStart; }
    EStatus Status() const { return m_eStatus; }
    // Every line as printed, each ending in a line feed.
    std::string Text() const;

    // The finding of a data file that could not be read whole: the file
    // named in the reading's text (its last part when a path is given), and
    // the line when the text names one ("第38行").
    static SLine ReadProblem(const std::string& text);

private:
    void Summarise(const CDataSet& data);
    EStatus Timetable(const CDataSet& data, IUserDialog& dialog, IClock& clock);
    void Add(SLine::EKind kind, std::string text, std::string file = {}, int line = 0);
    // Reads the dated files of the daily cover (QJDJ.txt, DKJL.txt, XL.txt),
    // says what they hold, and answers what kept one from being read whole;
    // their unknown teachers are kept in m_datedFindings.
    std::vector<std::string> ReadDatedFiles(const CDataSet& data, IUserDialog& dialog);

    std::vector<SLine> m_lines;
    std::vector<SLine> m_datedFindings;
    bool m_bMayStart = false;
    EStatus m_eStatus = EStatus::Sound;
};
