/*
 * Decides whether a stage goes on from a stop flag and a deadline fixed at construction. Each test
 * reads the clock once into m_now and uses that time throughout.
 */
#include "engine/RunStop.h"

#include "engine/SearchWords.h"
#include "foundation/Clock.h"

CRunStop::CRunStop(const std::atomic<int>& running, IClock& clock, int timeLimitSeconds)
    : m_running(running)
    , m_clock(clock)
    , m_limitSeconds(timeLimitSeconds)
    , m_start(clock.WallMilliseconds())
    , m_deadline(timeLimitSeconds > 0 ? m_start + std::int64_t {timeLimitSeconds} * 1000 : -1)
    , m_nextReport(m_start + wug::search::kProgressEveryMs)
    , m_now(m_start)
{
}

double CRunStop::ElapsedSeconds() const
{
    return static_cast<double>(m_clock.WallMilliseconds() - m_start) / 1000.0;
}

bool CRunStop::MayGoOn(std::int64_t now)
{
    // The flag comes before the deadline, so a test that finds both notes only the stop.
    if (m_running.load() == 0) {
        m_stopped = true;
        return false;
    }
    if (!InTime(now)) {
        m_timedOut = true;
        return false;
    }
    return true;
}

bool CRunStop::MayGoOn()
{
    m_now = m_clock.WallMilliseconds();
    return MayGoOn(m_now);
}

void CRunStop::ReportIfDue(std::int64_t now)
{
    if (now < m_nextReport)
        return;
    // Counted from now, not from the missed due time, so a long gap gives one line and not a
    // burst.
    m_nextReport = now + wug::search::kProgressEveryMs;
    if (m_progress)
        m_progress();
}

bool CRunStop::KeepGoing()
{
    m_now = m_clock.WallMilliseconds();
    if (m_now >= m_nextReport && InTime(m_now) && m_running.load() != 0)
        ReportIfDue(m_now);
    return MayGoOn(m_now);
}

bool CRunStop::KeepGoing(const std::function<bool()>& goesOn)
{
    m_now = m_clock.WallMilliseconds();
    // A no from `goesOn` sets neither m_stopped nor m_timedOut.
    if (!MayGoOn(m_now) || !goesOn())
        return false;
    ReportIfDue(m_now);
    return true;
}
