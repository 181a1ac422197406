// The calendar of date templates: days of the year and day numbers counted
// from 1 January 1582 (day 1), in the Gregorian calendar throughout, and
// back from either to month and day. Serves the display and the reading of
// date templates.
#include <algorithm>
#include <cstdint>

#include "fe_formats.h"

namespace {

constexpr int32_t kFirstYear = 1582;
constexpr int64_t kDaysOf400Years = 146'097;

bool is_leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t days_of_year(int64_t year) { return is_leap(year) ? 366 : 365; }

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// The leap years from year 1 up to and including `year` (of the proleptic
// calendar, negative before year 1).
int64_t leap_years_through(int64_t year)
{
    return floor_div(year, 4) - floor_div(year, 100) + floor_div(year, 400);
}

int32_t clamp_to_32(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

}  // namespace

extern "C" int32_t f_dayofyear(int32_t year, int32_t month, int32_t day)
{
    int64_t days = day;
    for (int32_t m = 1; m < month && m <= 12; ++m)
        days += monsize[m - 1] + (m == 2 && is_leap(year) ? 1 : 0);
    return clamp_to_32(days);
}

extern "C" int32_t f_daysince1582(int32_t year, int32_t month, int32_t day)
{
    const int64_t years = int64_t{year} - kFirstYear;
    const int64_t leaps = leap_years_through(int64_t{year} - 1) - leap_years_through(kFirstYear - 1);
    return clamp_to_32(365 * years + leaps + f_dayofyear(year, month, day));
}

extern "C" int32_t f_monthdayofmonth(int32_t dayofyear, int32_t year, int32_t *month, int32_t *day)
{
    if (month == nullptr || day == nullptr || dayofyear > days_of_year(year))
        return 1;
    int32_t m = 1;
    int32_t rest = dayofyear;
    for (; m < 12; ++m) {
        const int32_t size = monsize[m - 1] + (m == 2 && is_leap(year) ? 1 : 0);
        if (rest <= size)
            break;
        rest -= size;
    }
    *month = m;
    *day = rest;
    return 0;
}

extern "C" int32_t f_yearmonthdayofmonth(int32_t daynumber, int32_t *year, int32_t *month,
                                         int32_t *day)
{
    if (year == nullptr)
        return 1;
    int64_t y = kFirstYear;
    int64_t rest = daynumber;
    // Whole 400-year cycles first, then year by year (at most 400).
    if (rest > kDaysOf400Years) {
        const int64_t cycles = (rest - 1) / kDaysOf400Years;
        y += 400 * cycles;
        rest -= cycles * kDaysOf400Years;
    }
    while (rest > days_of_year(y)) {
        rest -= days_of_year(y);
        ++y;
    }
    *year = clamp_to_32(y);
    return f_monthdayofmonth(static_cast<int32_t>(rest), *year, month, day);
}
