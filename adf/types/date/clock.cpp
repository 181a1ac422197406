// The calendar breakdown of a clock reading and the current date.
#include "adf_errors.h"
#include "types/date/date_value.h"

namespace {

using namespace adf::date;

// Quotient and remainder with the remainder in 0 to d - 1.
int64_t floor_div(int64_t n, int64_t d, int64_t *remainder)
{
    // C++ division truncates towards zero, so a negative remainder is moved up by one divisor: -1
    // by 60 gives 0 and -1, corrected to -1 and 59.
    int64_t q = n / d;
    int64_t r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    *remainder = r;
    return q;
}

// Reads "_bintim" through the first server-function pair.
DB_STATUS clock_seconds(ADF_CB *cb, int32_t *seconds)
{
    if (cb->adf_srv_cb == nullptr)
        return adf::internal_error(cb);
    // The value points at the caller's integer, so adu_dbconst delivers the reading straight into
    // it.
    DB_DATA_VALUE value{seconds, 4, DB_INT_TYPE, 0};
    *seconds = 0;
    return adu_dbconst(cb, &cb->adf_srv_cb->adf_srv_funcs[0], &value);
}

}  // namespace

// Fills out with second, minute, hour, day, month from 0, year less 1900, weekday with Sunday as
// 0, and day of the year from 0. Negative counts work through floor_div: -1 is 23:59:59 on
// Wednesday, 31 December 1969.
extern "C" void adu_cvtime(int32_t seconds, int32_t out[8])
{
    int64_t second, minute, hour;
    int64_t t = floor_div(seconds, 60, &second);
    t = floor_div(t, 60, &minute);
    const int64_t n = floor_div(t, 24, &hour);
    int64_t weekday;
    floor_div(n + 4, 7, &weekday);
    // Days since 1 January 1601, the start of a 400-year leap cycle. The quotients in the next
    // line take out the leap days, so that dividing by 365 gives whole years: for n = 0, (134,774
    // - 92 + 3 - 0) / 365 = 369, which is 1970.
    const int64_t a = n + 134'774;
    const int64_t y = (a - a / 1460 + a / 36'500 - a / 146'000) / 365;
    int64_t remaining = n - (365 * y + y / 4 - y / 100 + y / 400 - 134'774);
    const int32_t year = static_cast<int32_t>(1601 + y);
    const int32_t day_of_year = static_cast<int32_t>(remaining);
    const bool leap = TMyrsize(year) == 366;
    int32_t month = 0;
    // The loop stops at index 11, so December takes whatever is left. Day 59 of a common year
    // leaves 28 after January and 0 after February, which is 1 March; in a leap year it stays 29
    // February.
    for (; month < 11; ++month) {
        const int32_t size = month == 1 && leap ? 29 : Adu_zr_dmsize[month];
        if (size > remaining)
            break;
        remaining -= size;
    }
    const int32_t fields[8] = {static_cast<int32_t>(second), static_cast<int32_t>(minute),
                               static_cast<int32_t>(hour),   static_cast<int32_t>(remaining + 1),
                               month,                        year - 1900,
                               static_cast<int32_t>(weekday), day_of_year};
    for (int i = 0; i < 8; ++i)
        out[i] = fields[i];
}

// Stores the reading in Greenwich time, with no zone shift, and needs a result of exactly the date
// length.
extern "C" DB_STATUS adu_datenow(ADF_CB *cb, DB_DATA_VALUE *date)
{
    if (date->db_datatype != DB_DTE_TYPE)
        return adf::unknown_datatype(cb);
    if (date->db_length != AD_DN_LENGTH)
        return adf::bad_length(cb);
    int32_t seconds = 0;
    const DB_STATUS status = clock_seconds(cb, &seconds);
    if (status != E_DB_OK)
        return status;
    int32_t f[8];
    adu_cvtime(seconds, f);
    write_date(adf::bytes_of(*date), instant_of(f));
    return E_DB_OK;
}

namespace adf::date {

// Undoes the offsets of adu_cvtime, whose years count from 1900 and months from 0. The day of the
// month fits the low word, so dn_highday stays 0.
ADU_DATE_VALUE instant_of(const int32_t f[8])
{
    ADU_DATE_VALUE d{};
    d.dn_status = AD_DN_ABSOLUTE | AD_DN_TIMESPEC;
    d.dn_year = static_cast<int16_t>(f[5] + 1900);
    d.dn_month = static_cast<int16_t>(f[4] + 1);
    d.dn_lowday = static_cast<uint16_t>(f[3]);
    d.dn_time = f[2] * kHourMs + f[1] * kMinuteMs + f[0] * 1000;
    return d;
}

DB_STATUS ad0_now_fields(ADF_CB *cb, ClockFields *clock)
{
    int32_t seconds = 0;
    const DB_STATUS status = clock_seconds(cb, &seconds);
    if (status != E_DB_OK)
        return status;
    // Added in 64 bits and then held to the 32-bit range that adu_cvtime accepts.
    int64_t local = int64_t{seconds} + TMtz_search(cb->adf_tzcb, TM_GMT_TIME, seconds);
    local = local > INT32_MAX ? INT32_MAX : local < INT32_MIN ? INT32_MIN : local;
    int32_t f[8];
    adu_cvtime(static_cast<int32_t>(local), f);
    *clock = {f[0], f[1], f[2], f[3], f[4] + 1, f[5] + 1900};
    return E_DB_OK;
}

}  // namespace adf::date
