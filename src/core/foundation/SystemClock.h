#pragma once

#include "foundation/Clock.h"

// The real time of the machine.
class CSystemClock : public IClock {
public:
    std::int64_t CalendarSeconds() override;
    std::int64_t Milliseconds() override;
    int CurrentYear() override;
    void Pause(int ms) override;
};
