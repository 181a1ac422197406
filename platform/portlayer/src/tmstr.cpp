// Time stamps: a clock reading in the process's local time (TZ, else
// /etc/localtime, through the C library), with month names of its own so
// that the text does not depend on the locale.
#include <cstdio>
#include <ctime>

#include <portlayer/tmstr.h>

namespace {

constexpr const char *kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

extern "C" void TMstr(const SYSTIME *time, char *text)
{
    if (text == nullptr)
        return;
    SYSTIME now{};
    if (time == nullptr)
        TMnow(&now);
    else
        now = *time;
    const time_t seconds = now.TM_secs;
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        std::snprintf(text, TM_SIZE_STAMP, "%ld", static_cast<long>(seconds));
        return;
    }
    std::snprintf(text, TM_SIZE_STAMP, "%02d-%s-%04d %02d:%02d:%02d", local.tm_mday,
                  kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec);
}
