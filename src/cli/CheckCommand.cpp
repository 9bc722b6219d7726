#include "CheckCommand.h"

#include "CliOptions.h"
#include "ExitStatus.h"
#include "engine/CheckReport.h"
#include "engine/DataSet.h"
#include "engine/DeepCheck.h"
#include "foundation/SystemClock.h"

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
    const int status = static_cast<int>(report.Status());
    if (!report.MayStart() || !m_options.deep)
        return status;
    const int deep = Deep(data);
    // Problems found are the answer, whatever the search could not decide.
    if (deep == ExitCode(EExitStatus::Undecided) && status != ExitCode(EExitStatus::Done))
        return status;
    return std::max(status, deep);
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
    switch (verdict) {
    case CDeepCheck::EVerdict::TimetableExists: return ExitCode(EExitStatus::Done);
    case CDeepCheck::EVerdict::NoTimetable:
    case CDeepCheck::EVerdict::Refused: return ExitCode(EExitStatus::Failed);
    case CDeepCheck::EVerdict::Undecided: break;
    }
    return ExitCode(EExitStatus::Undecided);
}
