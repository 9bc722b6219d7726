#pragma once

#include "foundation/Clock.h"

// A clock for repeatable runs: the calendar time starts at the seed and
// advances one second per thousand readings (each random draw reads it
// once), and the millisecond clock advances one millisecond per ten
// readings, so the same data and seed give the same timetable. The year
// is fixed when the clock is made; pauses really wait.
class CSeededClock : public IClock {
public:
    explicit CSeededClock(std::int64_t seed, int year);

    std::int64_t CalendarSeconds() override;
    std::int64_t Milliseconds() override;
    int CurrentYear() override { return m_year; }
    void Pause(int ms) override;

private:
    std::int64_t m_seed;
    int m_year;
    std::int64_t m_readings = 0;
};
