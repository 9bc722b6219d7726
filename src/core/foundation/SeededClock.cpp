#include "foundation/SeededClock.h"

#include <chrono>
#include <thread>

CSeededClock::CSeededClock(std::int64_t seed, int year)
    : m_seed(seed)
    , m_year(year)
{
}

std::int64_t CSeededClock::CalendarSeconds()
{
    return m_seed + m_readings++ / 1000;
}

std::int64_t CSeededClock::Milliseconds()
{
    return m_readings / 10;
}

void CSeededClock::Pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
