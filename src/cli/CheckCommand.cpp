#include "CheckCommand.h"

#include "CliOptions.h"
#include "engine/CheckReport.h"
#include "engine/CoverAudit.h"
#include "engine/CoverFiles.h"
#include "engine/CoverSituation.h"
#include "engine/DataSet.h"
#include "engine/DeepCheck.h"
#include "foundation/SilentDialog.h"
#include "foundation/SystemClock.h"
#include "timetable/Course.h"

#include <algorithm>
#include <atomic>
#include <ostream>

CCheckCommand::CCheckCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

int CCheckCommand::Run()
{
    CSystemClock clock;
    CDataSet data(m_dialog, clock);
    // The report the desktop shows, line by line.
    const CCheckReport report(data, m_dialog, clock);
    m_out << report.Text();
    const int status = std::max(static_cast<int>(report.Status()), Covers(data, clock));
    if (!report.MayStart() || !m_options.deep)
        return status;
    return std::max(status, Deep(data));
}

int CCheckCommand::Covers(const CDataSet& data, IClock& clock)
{
    // The dated days of the cover files, where the school keeps them. The
    // report has read them already and said what is wrong with them: read
    // again in silence, and audited only when read whole.
    CSilentDialog silent;
    const CCoverFiles files(silent);
    if (!files.AnyPresent() || !files.IsValid())
        return 0;
    const CCourse course(data.Tables(), silent, clock);
    if (!course.IsValid() || course.IsReadDamaged())
        return 0; // the report has told of the timetable already
    const CCoverSituation situation(course, files.Calendar(), files.Absences().Records(),
                                    files.Records().Records());
    const std::vector<SCoverFinding> findings = CCoverAudit(situation).Audit();
    for (const CCheckReport::SLine& line : CCoverAudit::ReportLines(findings, files.Records().Records()))
        m_out << line.Printed() << "\n";
    return CCoverAudit::ProblemCount(findings) > 0 ? static_cast<int>(CCheckReport::EStatus::Blocked) : 0;
}

int CCheckCommand::Deep(CDataSet& data)
{
    CSystemClock clock;
    SRunOptions options;
    options.timeLimitSeconds = m_options.timeLimitSeconds;
    options.verbose = m_options.verbose;
    const std::atomic<int> running {1}; // nothing stops it but its time limit
    const SRunContext context(m_dialog, clock, running);
    const CDeepCheck::EVerdict verdict
        = CDeepCheck(data, options, context).Run([&](const std::string& line) { m_out << line << "\n" << std::flush; });
    return verdict == CDeepCheck::EVerdict::NoTimetable || verdict == CDeepCheck::EVerdict::Refused ? 1 : 0;
}
