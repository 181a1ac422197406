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
#include <cstdint>

#include "dispatch.h"
#include "families.h"
#include "adf_routines.h"
#include <portlayer/bt.h>
#include <portlayer/tm.h>

namespace {

using adf::bytes_of;
using adf::load;

constexpr uint8_t kAbsolute = 0x01;
constexpr uint8_t kInterval = 0x02;
constexpr uint8_t kYears = 0x04;
constexpr uint8_t kDateBits = 0x3F;
constexpr int32_t kFirstYear = 1582;
constexpr int32_t kLastYear = 2382;
constexpr int32_t kMaxIntervalYears = 800;

int32_t days_in_month(int32_t month, int32_t year)
{
    constexpr int32_t kLeapYearDays = 366;
    const int32_t days = Adu_zr_dmsize[month - 1];
    return month == 2 && TMyrsize(year) == kLeapYearDays ? days + 1 : days;
}

bool valid_date(const unsigned char *d)
{
    const uint8_t status = d[0];
    if (status == 0)
        return true;
    const uint32_t word = status;
    if ((status & ~kDateBits) != 0 || ((status & kInterval) && zrBTcount(&word, 32) < 2) ||
        ((status & kAbsolute) != 0) == ((status & kInterval) != 0))
        return false;
    const int32_t year = load<int16_t>(d + 2);
    if (status & kAbsolute) {
        const int32_t month = load<int16_t>(d + 4);
        const int32_t day = static_cast<int8_t>(d[1]) * 65536 + load<uint16_t>(d + 6);
        return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 &&
               day >= 1 && day <= days_in_month(month, year);
    }
    return (status & kYears) == 0 || (year >= -kMaxIntervalYears && year <= kMaxIntervalYears);
}

}  // namespace

namespace adf {

DB_STATUS check_date_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < kDateLength)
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
    const uint8_t status = bytes_of(*dv)[0];
    *kind = (status & kAbsolute) ? 1 : (status & kInterval) ? 2 : 0;
    return E_DB_OK;
}

extern "C" DB_STATUS adc_date_add(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                  DB_DATA_VALUE *result)
{
    return adu_1date_addu(cb, a, b, result);
}
