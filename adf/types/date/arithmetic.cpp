// Date arithmetic: a date plus or minus an interval, two intervals added or
// subtracted, and the interval between two dates. Calendar rules apply in
// local time: a timed date is shifted there and back.
#include <cstring>

#include "adf_errors.h"
#include "adf_routines.h"
#include "types/date/date_value.h"

namespace {

using namespace adf::date;

// A day count is stored as a signed high byte and a 16-bit low word, so 8,388,607 is the largest
// that set_day_count can write. Sums are held in 64 bits and tested against this first, because a
// larger count would lose its upper bits.
constexpr int64_t kMaxDayCount = 0x7FFFFF;
// The status bits that a date result takes over from the second operand; the first operand's bits
// are not masked this way.
constexpr uint8_t kPartBits = 0x3c;

DB_STATUS interval_years(ADF_CB *cb, const ADU_DATE_VALUE &d)
{
    // adu_error takes the address of a 2-byte value, so the year goes into a local variable first.
    int16_t years = d.dn_year;
    return adu_error(cb, E_AD505A_INTERVAL_YEARS, 2, 2, &years);
}

// a + b into a; a status.
DB_STATUS ad0_date_add(ADF_CB *cb, ADU_DATE_VALUE &a, const ADU_DATE_VALUE &b)
{
    // An empty value has status 0 and so is not absolute; it passes this test and is dealt with
    // next.
    if (absolute(a) && absolute(b))
        return adu_error(cb, E_AD5050_TWO_DATES, 0);
    // Empty plus anything is empty, whichever side it is on.
    if (a.dn_status == 0 || b.dn_status == 0) {
        a = ADU_DATE_VALUE{};
        return E_DB_OK;
    }
    // With two intervals, date is simply a copy of b and span is a; has_date then keeps the
    // calendar steps from running.
    const bool a_is_date = absolute(a);
    ADU_DATE_VALUE date = a_is_date ? a : b;
    const ADU_DATE_VALUE &span = a_is_date ? b : a;
    const bool has_date = absolute(date);
    const bool date_timed = has_date && timed(date);
    const int32_t midnight = has_date && !date_timed ? local_midnight(*cb, date) : 0;
    // This changes date to local fields. The offset, in seconds, is kept so that the time sum
    // below can take it off again.
    const int32_t offset = date_timed ? shift_to_local(*cb, TM_LOCAL_TIME, date) : 0;
    const ADU_DATE_VALUE &x = a_is_date ? date : a;
    const ADU_DATE_VALUE &y = a_is_date ? b : date;

    int64_t years = int64_t{x.dn_year} + y.dn_year;
    int64_t months = int64_t{x.dn_month} + y.dn_month;
    int64_t date_day = day_count(date);
    // Months are brought into 1 to 12 by a floored division. January minus 3 months gives months =
    // -2: -3 / 12 is 0 with remainder -3, so q becomes -1, the year drops by one and the month is
    // 10, October.
    if (has_date && (span.dn_year != 0 || span.dn_month != 0)) {
        int64_t q = (months - 1) / 12;
        if ((months - 1) % 12 < 0)
            --q;
        years += q;
        months -= 12 * q;
        // The year has to be in range before adu_2monthsize is asked for the length of the month.
        if (years < kFirstYear || years > kLastYear)
            return adu_error(cb, E_AD505B_DATE_RANGE, 0);
        const int32_t size =
            adu_2monthsize(static_cast<int32_t>(months), static_cast<int32_t>(years));
        // The day is cut to the month's length before the interval's days are added: 31 January
        // plus 1 month and 1 day in a common year is 28 + 1 = 29 February, which adu_1normldate
        // then carries on.
        if (date_day > size)
            date_day = size;
    }
    int64_t time = int64_t{x.dn_time} + y.dn_time - int64_t{offset} * 1000;
    const int64_t days = date_day + day_count(span);
    ADU_DATE_VALUE r{};
    if (!has_date) {
        // Tested before the casts below, which would otherwise wrap years or months in their
        // 16-bit fields.
        if (days > kMaxDayCount || days < -kMaxDayCount || years < INT16_MIN ||
            years > INT16_MAX || months < INT16_MIN || months > INT16_MAX)
            return adu_error(cb, E_AD505A_INTERVAL_YEARS, 0);
        r.dn_status = a.dn_status | b.dn_status;
        r.dn_year = static_cast<int16_t>(years);
        r.dn_month = static_cast<int16_t>(months);
        r.dn_time = static_cast<int32_t>(time);
        set_day_count(r, days);
        adu_2normldint(&r);
        // The 800-year limit applies to the normalised interval, so it is tested after
        // adu_2normldint and not on the raw sum.
        if (r.dn_year < -kMaxIntervalYears || r.dn_year > kMaxIntervalYears)
            return interval_years(cb, r);
        a = r;
        return E_DB_OK;
    }
    // A date without a time stands for local midnight. Once the interval brings a time, the sum
    // must start from that midnight in Greenwich time: where it is 05:00, adding 3 hours gives
    // 18,000,000 + 10,800,000 ms, or 08:00.
    if (!date_timed && timed(span))
        time += midnight;
    // The year window is wider than that of a date because days and time are still to be carried;
    // the exact test follows the normalising.
    if (days > kMaxDayCount || days < -kMaxDayCount || years < kFirstYear - kMaxIntervalYears - 1 ||
        years > kLastYear + kMaxIntervalYears + 1 || time > INT32_MAX || time < INT32_MIN)
        return adu_error(cb, E_AD505B_DATE_RANGE, 0);
    r.dn_year = static_cast<int16_t>(years);
    r.dn_month = static_cast<int16_t>(months);
    r.dn_time = static_cast<int32_t>(time);
    set_day_count(r, days);
    adu_1normldate(&r);
    if (!year_in_range(r.dn_year))
        return adu_error(cb, E_AD505B_DATE_RANGE, 0);
    // The interval bit is cleared and the absolute bit set, so the result is a date even when a
    // was the interval.
    r.dn_status =
        static_cast<uint8_t>(((a.dn_status | (b.dn_status & kPartBits)) & ~AD_DN_INTERVAL) |
                             AD_DN_ABSOLUTE);
    a = r;
    return E_DB_OK;
}

// a - b into a; a status.
DB_STATUS ad0_date_sub(ADF_CB *cb, ADU_DATE_VALUE &a, const ADU_DATE_VALUE &b)
{
    // The status test lets an empty a through, so that empty minus a date is empty and not an
    // error.
    if (!absolute(a) && a.dn_status != 0 && absolute(b))
        return adu_error(cb, E_AD5051_INTERVAL_MINUS_DATE, 0);
    if (a.dn_status == 0 || b.dn_status == 0) {
        a = ADU_DATE_VALUE{};
        return E_DB_OK;
    }
    if (absolute(a) && absolute(b)) {
        ADU_DATE_VALUE x = a, y = b;
        int64_t time = int64_t{x.dn_time} - y.dn_time;
        // When one date has no time, its local midnight is put into Greenwich time through the
        // zone offset. With an offset of -18,000 seconds, 12:00 Greenwich minus the same untimed
        // day is 43,200,000 - 18,000,000 ms, or 7 hours.
        if (timed(x) && !timed(y))
            time += 1000 * int64_t{zone_offset(*cb, TM_LOCAL_TIME, y)};
        else if (timed(y) && !timed(x))
            time -= 1000 * int64_t{zone_offset(*cb, TM_LOCAL_TIME, x)};
        // Division and remainder both truncate towards zero, so days and dn_time together keep the
        // exact difference, though their signs may differ until adu_2normldint runs.
        const int64_t days = int64_t{adu_3day_of_date(&x)} - adu_3day_of_date(&y) +
                             time / kDayMs;
        ADU_DATE_VALUE r{};
        r.dn_status = static_cast<uint8_t>(AD_DN_INTERVAL | AD_DN_DAYSPEC |
                                           (timed(x) || timed(y) ? AD_DN_TIMESPEC : 0));
        r.dn_time = static_cast<int32_t>(time % kDayMs);
        set_day_count(r, days);
        adu_2normldint(&r);
        a = r;
        return E_DB_OK;
    }
    // What remains is a date or an interval minus an interval, done as the addition of the negated
    // interval. The cut to the month's length therefore applies here too: 31 March minus 1 month
    // is the last day of February.
    ADU_DATE_VALUE negated = b;
    negated.dn_year = static_cast<int16_t>(-b.dn_year);
    negated.dn_month = static_cast<int16_t>(-b.dn_month);
    negated.dn_time = -b.dn_time;
    set_day_count(negated, -day_count(b));
    return ad0_date_add(cb, a, negated);
}

using Core = DB_STATUS (*)(ADF_CB *, ADU_DATE_VALUE &, const ADU_DATE_VALUE &);

DB_STATUS apply(ADF_CB *cb, Core core, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    // Both operands are copied into records before anything is written, and the result is read
    // only to check its length. A failing core leaves the result's bytes as they were.
    ADU_DATE_VALUE x{}, y{}, unused{};
    DB_STATUS status = E_DB_OK;
    if (!read_operand(cb, *a, &x, &status) || !read_operand(cb, *b, &y, &status) ||
        !read_operand(cb, *result, &unused, &status))
        return status;
    status = core(cb, x, y);
    if (status == E_DB_OK)
        write_date(adf::bytes_of(*result), x);
    return status;
}

}  // namespace

extern "C" DB_STATUS adu_1date_addu(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                    DB_DATA_VALUE *result)
{
    return apply(cb, ad0_date_add, a, b, result);
}

extern "C" DB_STATUS adc_date_add(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                  DB_DATA_VALUE *result)
{
    return adu_1date_addu(cb, a, b, result);
}

extern "C" DB_STATUS adu_7date_subu(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                    DB_DATA_VALUE *result)
{
    return apply(cb, ad0_date_sub, a, b, result);
}

extern "C" DB_STATUS adu_2datetodate(ADF_CB *cb, DB_DATA_VALUE *date, DB_DATA_VALUE *result)
{
    // The copy takes the result's length, so the source must be at least that long. Neither the
    // datatype nor the date's fields are looked at.
    if (result->db_length > date->db_length || result->db_length < 0)
        return adf::bad_length(cb);
    std::memmove(result->db_data, date->db_data, static_cast<size_t>(result->db_length));
    return E_DB_OK;
}
