#pragma once

#include "foundation/Clock.h"

// A clock for tests: every reading is what the test set; pauses only count.
class CFakeClock : public IClock {
public:
    std::int64_t CalendarSeconds() override { return seconds; }
    std::int64_t Milliseconds() override { return milliseconds; }
    int CurrentYear() override { return year; }
    void Pause(int ms) override { paused += ms; }
    // Real time unless a test makes it leap `wallStep` ms at every reading.
    std::int64_t WallMilliseconds() override
    {
        if (wallStep == 0)
            return IClock::WallMilliseconds();
        wall += wallStep;
        return wall;
    }

    std::int64_t seconds = 1'700'000'000;
    std::int64_t milliseconds = 0;
    int year = 2026;
    long long paused = 0;
    std::int64_t wallStep = 0;
    std::int64_t wall = 0;
};
