#pragma once

#include "support/FakeClock.h"

// A test clock whose millisecond count leaps 200 s at every reading, so
// that the slot choice gives up its random draws at once and takes the
// first acceptable slot in day-and-period order: runs become predictable.
class CScanClock : public CFakeClock {
public:
    std::int64_t Milliseconds() override
    {
        milliseconds += 200000;
        return milliseconds;
    }
};
