// Dates and intervals.
//
// A date value is 12 bytes, read and written field by field at any address:
// a status byte (0 the empty date; 0x01 absolute, 0x02 interval; 0x04, 0x08,
// 0x10 and 0x20 the years, months, days and time present), bits 16 to 23 of
// the day count (signed), the year and the month (signed 16 bits each), bits
// 0 to 15 of the day count, and the time in milliseconds (signed 32 bits).
// An absolute date holds a calendar day of 1582 to 2382, Gregorian
// throughout; with its time present it is an instant in Greenwich time,
// without it a day of the session's time zone. An interval holds a signed
// span of years (within 800), months, days and time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <cstring>

#include "types/date/date_value.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/bt.h>
#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/tm.h>

namespace {

using adf::bytes_of;
using namespace adf::date;

static_assert(sizeof(ADU_DATE_VALUE) == AD_DN_LENGTH, "the record has the value's layout");

constexpr uint8_t kDateBits = 0x3F;
constexpr int32_t kLeapYearDays = 366;
constexpr int32_t kDaysBefore1582 = 577'448;   // the day formula's count up to 1582-01-01
constexpr int32_t kDaysBefore1970 = 719'163;   // the same up to 1970-01-01, less one
constexpr double kYearDays = 365.2425;

// The entry returned for a word that is not in the keyword table.
constexpr ADU_DATENAME kNotFound = {"not found", 'u', 0, 0};

// Days of the years before `year` by the day formula (every fourth year,
// less every hundredth, plus every four-hundredth), and of the months of
// `year` before `month`.
int64_t days_before(int32_t year, int32_t month)
{
    const int64_t a = int64_t{year} - 1;
    int64_t days = 365 * a + a / 4 - a / 100 + a / 400;
    // The months' days summed once (the table of a common year), the leap
    // day added after February.
    static const auto kBefore = [] {
        std::array<int32_t, 13> before{};
        for (int m = 1; m <= 12; ++m)
            before[m] = before[m - 1] + Adu_zr_dmsize[m - 1];
        return before;
    }();
    const int32_t full = month < 1 ? 0 : month > 13 ? 12 : month - 1;
    days += kBefore[full];
    if (full >= 2 && TMyrsize(year) == kLeapYearDays)
        ++days;
    return days;
}

// Seconds since 1970-01-01 00:00 of the date's fields, in 64 bits, so that
// a zone is searched at any date's own instant.
int64_t seconds_since_1970(const ADU_DATE_VALUE &date)
{
    const int64_t days = days_before(date.dn_year, date.dn_month) - kDaysBefore1970 + date.dn_lowday;
    return static_cast<int64_t>(std::trunc(static_cast<double>(days) * 86400 + date.dn_time / 1000.0));
}

// Rounds half away from zero.
double rounded(double x) { return std::round(x); }

int32_t sign_of(int64_t difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

bool valid_date(const unsigned char *d)
{
    const ADU_DATE_VALUE date = read_date(d);
    const uint8_t status = date.dn_status;
    if (status == 0)
        return true;
    const uint32_t word = status;
    if ((status & ~kDateBits) != 0 ||
        ((status & AD_DN_INTERVAL) && zrBTcount(&word, 32) < 2) ||
        ((status & AD_DN_ABSOLUTE) != 0) == ((status & AD_DN_INTERVAL) != 0))
        return false;
    const int32_t year = date.dn_year;
    if (status & AD_DN_ABSOLUTE) {
        const int64_t day = day_count(date);
        return year >= kFirstYear && year <= kLastYear && date.dn_month >= 1 &&
               date.dn_month <= 12 && day >= 1 && day <= adu_2monthsize(date.dn_month, year);
    }
    return (status & AD_DN_YEARSPEC) == 0 ||
           (year >= -kMaxIntervalYears && year <= kMaxIntervalYears);
}

}  // namespace

extern "C" int32_t adu_2monthsize(int32_t month, int32_t year)
{
    if (month < 1 || month > 12)
        return 0;
    const int32_t days = Adu_zr_dmsize[month - 1];
    return month == 2 && TMyrsize(year) == kLeapYearDays ? days + 1 : days;
}

extern "C" void adu_1normldate(ADU_DATE_VALUE *date)
{
    int64_t n = day_count(*date) + date->dn_time / kDayMs;
    int64_t time = date->dn_time % kDayMs;
    if (time < 0) {
        time += kDayMs;
        --n;
    }
    int32_t year = date->dn_year;
    int32_t month = date->dn_month;
    const int32_t q = (month - 1) / 12;
    year += q;
    month -= 12 * q;
    while (month < 1) {
        --year;
        month += 12;
    }
    for (int32_t size = adu_2monthsize(month, year); size < n; size = adu_2monthsize(month, year)) {
        n -= size;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    while (n < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        n += adu_2monthsize(month, year);
    }
    date->dn_year = static_cast<int16_t>(year);
    date->dn_month = static_cast<int16_t>(month);
    date->dn_highday = 0;
    date->dn_lowday = static_cast<uint16_t>(n);
    date->dn_time = static_cast<int32_t>(time);
}

extern "C" int32_t adu_2normldint(ADU_DATE_VALUE *interval)
{
    const double d = static_cast<double>(day_count(*interval)) +
                     interval->dn_time / static_cast<double>(kDayMs);
    const double whole = std::trunc(d);
    interval->dn_time = static_cast<int32_t>(rounded((d - whole) * static_cast<double>(kDayMs)));
    set_day_count(*interval, static_cast<int64_t>(whole));

    const double y = interval->dn_year + interval->dn_month / 12.0;
    const double years = std::trunc(y);
    interval->dn_year = static_cast<int16_t>(static_cast<int32_t>(years));
    interval->dn_month = static_cast<int16_t>(rounded((y - years) * 12));

    uint8_t status = interval->dn_status;
    if (interval->dn_year != 0) {
        status |= AD_DN_YEARSPEC;
        if (interval->dn_month == 0)
            status &= ~AD_DN_MONTHSPEC;
    } else if (interval->dn_month != 0) {
        status &= ~AD_DN_YEARSPEC;
        status |= AD_DN_MONTHSPEC;
    } else if (status & AD_DN_YEARSPEC) {
        status &= ~AD_DN_MONTHSPEC;
    }
    if (whole != 0) {
        status |= AD_DN_DAYSPEC;
        if (interval->dn_time == 0)
            status &= ~AD_DN_TIMESPEC;
    } else if (interval->dn_time != 0) {
        status &= ~AD_DN_DAYSPEC;
        status |= AD_DN_TIMESPEC;
    } else if (status & AD_DN_DAYSPEC) {
        status &= ~AD_DN_TIMESPEC;
    }
    interval->dn_status = status;
    return static_cast<int32_t>(std::trunc(static_cast<float>(d + y * kYearDays)));
}

extern "C" int32_t adu_3day_of_date(ADU_DATE_VALUE *date)
{
    return static_cast<int32_t>(days_before(date->dn_year, date->dn_month) - kDaysBefore1582 +
                                day_count(*date));
}

extern "C" int32_t adu_5time_of_date(ADU_DATE_VALUE *date)
{
    return static_cast<int32_t>(std::clamp<int64_t>(seconds_since_1970(*date), INT32_MIN, INT32_MAX));
}

extern "C" int32_t adu_dlenchk(int32_t *length, int32_t flag)
{
    return *length == AD_DN_LENGTH && flag == 0 ? 1 : 0;
}

// Empty dates first, then intervals by their whole days and time, then
// absolute dates in Greenwich time; a date without time meets a timed one
// at its local midnight. Works on copies.
extern "C" DB_STATUS adu_4date_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                   int32_t *result)
{
    if (a->db_length < AD_DN_LENGTH || b->db_length < AD_DN_LENGTH)
        return adf::bad_length(cb);
    ADU_DATE_VALUE x = read_date(bytes_of(*a));
    ADU_DATE_VALUE y = read_date(bytes_of(*b));
    if (x.dn_status == 0 || y.dn_status == 0) {
        *result = x.dn_status == 0 && y.dn_status == 0 ? 0 : x.dn_status == 0 ? -1 : 1;
        return E_DB_OK;
    }
    const bool x_absolute = (x.dn_status & AD_DN_ABSOLUTE) != 0;
    const bool y_absolute = (y.dn_status & AD_DN_ABSOLUTE) != 0;
    if (x_absolute != y_absolute) {
        *result = x_absolute ? 1 : -1;
        return E_DB_OK;
    }
    if (!x_absolute) {
        const int32_t x_days = adu_2normldint(&x);
        const int32_t y_days = adu_2normldint(&y);
        *result = x_days != y_days ? sign_of(int64_t{x_days} - y_days)
                                   : sign_of(int64_t{x.dn_time} - y.dn_time);
        return E_DB_OK;
    }
    const bool x_timed = (x.dn_status & AD_DN_TIMESPEC) != 0;
    if (x_timed != ((y.dn_status & AD_DN_TIMESPEC) != 0)) {
        ADU_DATE_VALUE &day = x_timed ? y : x;
        day.dn_status |= AD_DN_TIMESPEC;
        day.dn_time = local_midnight(*cb, day);
    }
    adu_1normldate(&x);
    adu_1normldate(&y);
    const int64_t differences[] = {x.dn_year - y.dn_year, x.dn_month - y.dn_month,
                                   day_count(x) - day_count(y), int64_t{x.dn_time} - y.dn_time};
    *result = 0;
    for (const int64_t difference : differences) {
        if (difference != 0) {
            *result = sign_of(difference);
            break;
        }
    }
    return E_DB_OK;
}

// Bisection over the sorted keyword table, bytes compared as signed
// characters.
const ADU_DATENAME *ad0_13tab_look(const char *word)
{
    int32_t low = 0;
    int32_t high = Adu_dt_size - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        const int order = std::strcmp(word, Adu_datename[middle].d_word);
        if (order == 0)
            return &Adu_datename[middle];
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return &kNotFound;
}

// A number 1 to 12, or a month name; the caller's text is lowered in a copy
// only. A word that is not a month stores its keyword value (0 when none).
extern "C" int32_t adu_1monthcheck(char *text, int32_t *month)
{
    if (CVal(text, month) == 0)
        return *month >= 1 && *month <= 12 ? 0 : 1;
    char word[kLongestKeyword + 1];
    if (std::strlen(text) > kLongestKeyword) {
        *month = 0;
        return 1;
    }
    std::strcpy(word, text);
    CVlower(word);
    const ADU_DATENAME *entry = ad0_13tab_look(word);
    *month = entry->d_value;
    return entry->d_class == 'm' ? 0 : 1;
}

namespace adf::date {

bool read_operand(ADF_CB *cb, const DB_DATA_VALUE &dv, ADU_DATE_VALUE *date, DB_STATUS *status)
{
    if (dv.db_length < AD_DN_LENGTH || dv.db_data == nullptr) {
        *status = bad_length(cb);
        return false;
    }
    *date = read_date(bytes_of(dv));
    return true;
}

int32_t zone_offset(const ADF_CB &cb, int32_t kind, ADU_DATE_VALUE &d)
{
    return TMtz_search(cb.adf_tzcb, kind, seconds_since_1970(d));
}

int32_t shift_to_local(const ADF_CB &cb, int32_t kind, ADU_DATE_VALUE &d)
{
    const int32_t offset = zone_offset(cb, kind, d);
    d.dn_time += 1000 * offset;
    adu_1normldate(&d);
    return offset;
}

int32_t local_midnight(const ADF_CB &cb, ADU_DATE_VALUE d)
{
    d.dn_time = 0;
    return -1000 * zone_offset(cb, TM_LOCAL_TIME, d);
}

}  // namespace adf::date

namespace adf {

DB_STATUS check_date_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < AD_DN_LENGTH)
        return bad_length(cb);
    return valid_date(bytes_of(dv)) ? E_DB_OK : adu_error(cb, E_AD1014_BAD_VALUE, 0);
}

}  // namespace adf

extern "C" DB_STATUS adc_date_chk(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *kind)
{
    if (dv == nullptr || dv->db_datatype != DB_DTE_TYPE)
        return adf::unknown_datatype(cb);
    if (dv->db_length < 1)
        return adf::bad_length(cb);
    const uint8_t status = adf::bytes_of(*dv)[0];
    *kind = (status & AD_DN_ABSOLUTE) ? 1 : (status & AD_DN_INTERVAL) ? 2 : 0;
    return E_DB_OK;
}
