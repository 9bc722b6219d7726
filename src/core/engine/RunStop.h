#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class IClock;

// Whether a stage of a run may go on: its stop flag, the deadline of its
// time limit on the run's clock, and the progress line it says about every
// second while it works. Every search of the stage gets its test from
// here (Test), so that none reads the flag or the clock in a way of its
// own, and a stop or the deadline ends them all alike.
class CRunStop {
public:
    // Says the progress line; asked when one is due and the stage may go on.
    using Progress = std::function<void()>;
    // The test a search asks now and then; false ends it.
    using KeepGoingFn = std::function<bool()>;

    // The time limit counts from now (0: none).
    CRunStop(const std::atomic<int>& running, IClock& clock, int timeLimitSeconds);

    // The progress line of the work that follows (none: nothing is said).
    void OnProgress(Progress progress) { m_progress = std::move(progress); }

    // The test of a search: the progress line first when due (so that a
    // stop given while it shows is taken at once), then whether the flag
    // is still set and the deadline not reached.
    bool KeepGoing();
    // The test of a stage with a condition of its own (the repair's
    // stall): the flag and the deadline first, then `goesOn`, then the
    // progress line when due.
    bool KeepGoing(const std::function<bool()>& goesOn);
    // KeepGoing as a function, for a search to ask.
    KeepGoingFn Test()
    {
        return [this] { return KeepGoing(); };
    }

    // The flag and the deadline alone, now: no progress line.
    bool MayGoOn();

    // Why a test said no: the flag was cleared, or the deadline came.
    bool Stopped() const { return m_stopped; }
    bool TimedOut() const { return m_timedOut; }
    int TimeLimitSeconds() const { return m_limitSeconds; }
    // The seconds since the start, read now.
    double ElapsedSeconds() const;
    // The seconds since the start at the last test.
    double SecondsAtLastTest() const { return static_cast<double>(m_now - m_start) / 1000.0; }

private:
    bool InTime(std::int64_t now) const { return m_deadline < 0 || now < m_deadline; }
    // The flag, then the deadline, at `now`; notes why not.
    bool MayGoOn(std::int64_t now);

    void ReportIfDue(std::int64_t now);

    const std::atomic<int>& m_running;
    IClock& m_clock;
    int m_limitSeconds;
    std::int64_t m_start;
    std::int64_t m_deadline; // -1: none
    std::int64_t m_nextReport;
    std::int64_t m_now;
    Progress m_progress;
    bool m_stopped = false;
    bool m_timedOut = false;
};
