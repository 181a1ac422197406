// Time: the system clock in seconds and milliseconds (or a clock a test has
// fixed), and the length of a year of the Gregorian calendar, for the date
// arithmetic and the time stamps of the system.
#include <ctime>
#include <optional>

#include <portlayer/tm.h>

namespace {

std::optional<SYSTIME> fixed_clock;

}  // namespace

extern "C" void TMnow(SYSTIME *now)
{
    if (now == nullptr)
        return;
    if (fixed_clock) {
        *now = *fixed_clock;
        return;
    }
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    now->TM_secs = static_cast<int32_t>(clock.tv_sec);
    now->TM_msecs = static_cast<int32_t>(clock.tv_nsec / 1000000);
}

extern "C" int32_t TMcpu(void)
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<int32_t>(used.tv_sec * 1000 + used.tv_nsec / 1000000);
}

extern "C" void TMsetClockForTest(const SYSTIME *fixed)
{
    if (fixed != nullptr)
        fixed_clock = *fixed;
    else
        fixed_clock.reset();
}

extern "C" int32_t TMyrsize(int32_t year)
{
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}
