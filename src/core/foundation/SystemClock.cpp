#include "foundation/SystemClock.h"

#include <chrono>
#include <ctime>
#include <thread>

std::int64_t CSystemClock::CalendarSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t CSystemClock::Milliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int CSystemClock::CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

void CSystemClock::Pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
