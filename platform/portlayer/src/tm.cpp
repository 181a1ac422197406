// Time: the system clock in seconds and milliseconds, and the length of a
// year of the Gregorian calendar, for the date arithmetic and the time stamps
// of the system.
#include <ctime>

#include <portlayer/tm.h>

extern "C" void TMnow(SYSTIME *now)
{
    if (now == nullptr)
        return;
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    now->TM_secs = static_cast<int32_t>(clock.tv_sec);
    now->TM_msecs = static_cast<int32_t>(clock.tv_nsec / 1000000);
}

extern "C" int32_t TMyrsize(int32_t year)
{
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}
