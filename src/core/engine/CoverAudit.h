#pragma once

#include "engine/CheckReport.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <string>
#include <vector>

class CCoverDay;
class CCoverSituation;

// What the audit of a dated day finds.
struct SCoverFinding {
    enum class EKind {
        Problem, // a rule of the day's lessons broken by a change
        Reminder // worth a look: a lesson still to cover, a record whose lesson changed
    };
    EKind kind = EKind::Problem;
    SSchoolDate date;
    int record = -1; // the record concerned, -1 when none
    std::string text; // "2027-03-08 第3节: 王芳(017)在初二(4)班和初二(5)班同时上课"
    friend bool operator==(const SCoverFinding&, const SCoverFinding&) = default;
};

// Every rule of a day's lessons checked on the dated lessons of each date
// the records name: a teacher once in a period, the absent teach nothing,
// blocked periods, the age rule's count (and a day cap, where the
// situation has one). A break the week of COURSE.txt has itself is the
// timetable's audit's; this one reports what the changes bring. Lessons of
// absent teachers still to cover, and records whose lesson no longer
// matches the timetable, are reminders. A record on a date without school
// is a problem.
class CCoverAudit {
public:
    explicit CCoverAudit(const CCoverSituation& situation);

    // Every date of the records and of the absences, in date order.
    std::vector<SCoverFinding> Audit() const;
    // One date's lessons as built.
    std::vector<SCoverFinding> AuditDay(const CCoverDay& day) const;

    static int ProblemCount(const std::vector<SCoverFinding>& findings);
    // The findings as lines of the check's report, each naming DKJL.txt and
    // the record's line where it concerns one, after a line that counts
    // them ("调代课: …").
    static std::vector<CCheckReport::SLine> ReportLines(const std::vector<SCoverFinding>& findings,
                                                        const std::vector<SCoverRecord>& records);

private:
    const CCoverSituation& m_situation;
};
