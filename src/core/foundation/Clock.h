#pragma once

#include <chrono>
#include <cstdint>

// The time as a run sees it: the calendar time in seconds (random seeds),
// a millisecond clock (time bounds), the calendar year (ages) and the pause
// between the steps of a run. Tests and seeded runs supply their own.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t CalendarSeconds() = 0;
    // A steady millisecond count.
    virtual std::int64_t Milliseconds() = 0;
    // The current calendar year.
    virtual int CurrentYear() = 0;
    // Waits `ms` milliseconds (0: no wait).
    virtual void Pause(int ms) = 0;
    // Real time in milliseconds, for time budgets and progress reports:
    // unlike Milliseconds() a seeded clock does not make it up.
    virtual std::int64_t WallMilliseconds()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
