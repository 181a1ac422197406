// What the date routines share: the value's bytes as the record, the day
// count, the year ranges, the local-time shifts, the keyword lookup and the
// clock.
#ifndef ADF_DATE_DATE_VALUE_H
#define ADF_DATE_DATE_VALUE_H

#include <cstddef>
#include <cstdint>

#include "adf.h"
#include "adf_tables.h"
#include "services/dispatch.h"
#include <portlayer/tm.h>

namespace adf::date {

constexpr int32_t kFirstYear = 1582;
constexpr int32_t kLastYear = 2382;
constexpr int32_t kMaxIntervalYears = 800;
constexpr int64_t kDayMs = 86'400'000;
constexpr int32_t kHourMs = 3'600'000;
constexpr int32_t kMinuteMs = 60'000;
constexpr std::size_t kLongestKeyword = 15;   // longer than every keyword

inline int64_t day_count(const ADU_DATE_VALUE &d)
{
    return int64_t{d.dn_highday} * 65536 + d.dn_lowday;
}

// Writes bits 16 to 23 and 0 to 15 of a day count.
inline void set_day_count(ADU_DATE_VALUE &d, int64_t days)
{
    d.dn_highday = static_cast<int8_t>(static_cast<uint8_t>(days >> 16 & 0xFF));
    d.dn_lowday = static_cast<uint16_t>(days & 0xFFFF);
}

inline ADU_DATE_VALUE read_date(const unsigned char *d)
{
    ADU_DATE_VALUE date{};
    date.dn_status = d[0];
    date.dn_highday = static_cast<int8_t>(d[1]);
    date.dn_year = load<int16_t>(d + 2);
    date.dn_month = load<int16_t>(d + 4);
    date.dn_lowday = load<uint16_t>(d + 6);
    date.dn_time = load<int32_t>(d + 8);
    return date;
}

inline void write_date(unsigned char *d, const ADU_DATE_VALUE &date)
{
    d[0] = date.dn_status;
    d[1] = static_cast<unsigned char>(date.dn_highday);
    store<int16_t>(d + 2, date.dn_year);
    store<int16_t>(d + 4, date.dn_month);
    store<uint16_t>(d + 6, date.dn_lowday);
    store<int32_t>(d + 8, date.dn_time);
}

inline bool absolute(const ADU_DATE_VALUE &d) { return (d.dn_status & AD_DN_ABSOLUTE) != 0; }
inline bool timed(const ADU_DATE_VALUE &d) { return (d.dn_status & AD_DN_TIMESPEC) != 0; }
inline bool year_in_range(int32_t year) { return year >= kFirstYear && year <= kLastYear; }

// A date operand of at least 12 bytes as the record; false (with
// E_AD2005_BAD_LENGTH reported) for a shorter one.
bool read_operand(ADF_CB *cb, const DB_DATA_VALUE &dv, ADU_DATE_VALUE *date, DB_STATUS *status);

// The zone's offset in seconds at the instant (kind 0) or wall-clock time
// (kind 1) that the date's fields give.
int32_t zone_offset(const ADF_CB &cb, int32_t kind, ADU_DATE_VALUE &d);

// Shifts an absolute date with a time to local time and normalises it;
// returns the offset in seconds.
int32_t shift_to_local(const ADF_CB &cb, int32_t kind, ADU_DATE_VALUE &d);

// The Greenwich time in milliseconds of local midnight of a date without a
// time (kind 1).
int32_t local_midnight(const ADF_CB &cb, ADU_DATE_VALUE d);

// The current calendar fields from the clock of the server block's first
// server function, shifted to the session's zone: second, minute, hour,
// day, month (1 to 12), year, as adu_cvtime lays them out.
struct ClockFields {
    int32_t second, minute, hour, day, month, year;
};
DB_STATUS ad0_now_fields(ADF_CB *cb, ClockFields *clock);

// An absolute date with time of an adu_cvtime breakdown, in Greenwich time.
ADU_DATE_VALUE instant_of(const int32_t breakdown[8]);

}  // namespace adf::date

// The entry of a lower-case word in the date keyword table, or the
// not-found entry of class 'u'.
const ADU_DATENAME *ad0_13tab_look(const char *word);

#endif
