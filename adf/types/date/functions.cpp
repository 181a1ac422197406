// The date functions: date_gmt, dow, interval, date_trunc, date_part, the
// histogram element of a date, and _date, _time and gmt_timestamp of a count
// of seconds.
#include <cstring>

#include "adf_errors.h"
#include "adf_routines.h"
#include "types/date/date_value.h"
#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/st.h>

namespace {

using namespace adf::date;

// Ten characters of date, a blank, eight of time, a blank, GMT and two blanks.
constexpr int kGmtLength = 25;
// The longest unit word accepted; the buffer in ad0_unit_look is one larger for the terminator.
constexpr int kUnitRoom = 13;
constexpr int kUnitErrorRoom = 79;

// The text of a unit without its blanks.
struct UnitText {
    // Points into the caller's value and is not terminated, so it is used only together with
    // length.
    const char *start;
    int32_t length;
};

// Drops blanks at both ends without copying; a text of blanks alone gives length 0.
UnitText ad0_trim_copy(const char *text, int32_t count)
{
    int32_t first = 0;
    while (first < count && text[first] == ' ')
        ++first;
    int32_t last = count;
    while (last > first && text[last - 1] == ' ')
        --last;
    return {text + first, last - first};
}

// The length is passed along because the text has no terminator, and a long unit is cut to 79
// characters for the message.
DB_STATUS ad0_unit_error(ADF_CB *cb, const UnitText &unit)
{
    const int32_t length = unit.length < kUnitErrorRoom ? unit.length : kUnitErrorRoom;
    return adu_error(cb, E_AD505F_DATE_UNIT, 2, length, const_cast<char *>(unit.start));
}

// The class letter of a unit value; a status.
DB_STATUS ad0_unit_look(ADF_CB *cb, DB_DATA_VALUE *unit, char *kind)
{
    int32_t count = 0;
    char *address = nullptr;
    const DB_STATUS status = adu_lenaddr(cb, unit, &count, &address);
    if (status != E_DB_OK)
        return status;
    const UnitText text = ad0_trim_copy(address, count);
    // Must come before the copy, which relies on it to stay inside word.
    if (text.length > kUnitRoom)
        return ad0_unit_error(cb, text);
    char word[kUnitRoom + 1];
    std::memcpy(word, text.start, static_cast<size_t>(text.length));
    word[text.length] = '\0';
    CVlower(word);
    const ADU_DATENAME *entry = ad0_13tab_look(word);
    // Any other class is returned, including those of keywords that are not units; the callers
    // refuse these in the default branch of their switches.
    if (entry->d_class == 'u')
        return ad0_unit_error(cb, text);
    *kind = entry->d_class;
    return E_DB_OK;
}

// For a word that ad0_unit_look found but the calling function has no case for. Only the class
// letter came back from the lookup, so the text is fetched again for the message.
DB_STATUS unit_refused(ADF_CB *cb, DB_DATA_VALUE *unit)
{
    int32_t count = 0;
    char *address = nullptr;
    adu_lenaddr(cb, unit, &count, &address);
    return ad0_unit_error(cb, ad0_trim_copy(address, count));
}

// A copy of an absolute date in local calendar terms: a timed one shifted
// by kind 0, any other normalised.
ADU_DATE_VALUE local_copy(const ADF_CB &cb, ADU_DATE_VALUE d)
{
    // The date comes in by value, so the caller's record keeps its Greenwich time unless the
    // caller assigns the result back.
    if (timed(d))
        shift_to_local(cb, TM_GMT_TIME, d);
    else
        adu_1normldate(&d);
    return d;
}

// Counts from 1 and expects a normalised date: 1 March of a leap year is 1 + 31 + 29 = 61.
int32_t day_of_year(const ADU_DATE_VALUE &d)
{
    int32_t days = static_cast<int32_t>(day_count(d));
    for (int32_t m = 1; m < d.dn_month; ++m)
        days += adu_2monthsize(m, d.dn_year);
    return days;
}

// Monday 1 January of year 1 is day 1.
int64_t week_day_number(const ADU_DATE_VALUE &d)
{
    // Days of the complete years before this one, leap days included, plus the day of the year.
    // For 1 January 1970, y is 1969 and the result is 719,163.
    const int64_t y = d.dn_year - 1;
    return day_of_year(d) + 365 * y + y / 4 - y / 100 + y / 400;
}

// Monday is 1 and Sunday 7; 719,163 gives 4, a Thursday.
int32_t weekday_of(int64_t day_number) { return static_cast<int32_t>((day_number + 6) % 7 + 1); }

// Year, month and day of a day number of week_day_number.
void ad0_daynum_to_date(int64_t n, ADU_DATE_VALUE &d)
{
    // The inverse of week_day_number, working from 0 through cycles of 400, 100, 4 and 1 years. It
    // sets year, month and day and leaves the status and time alone.
    int64_t r = n - 1;
    const int64_t q400 = r / 146'097;
    r %= 146'097;
    int64_t q100 = r / 36'524;
    // 146,097 is one more than four times 36,524, so the last day of a 400-year cycle would give 4
    // and start a fifth century. The same cut is needed below, as 1,461 is one more than four
    // times 365.
    q100 = q100 > 3 ? 3 : q100;
    r -= q100 * 36'524;
    const int64_t q4 = r / 1'461;
    r %= 1'461;
    int64_t q1 = r / 365;
    q1 = q1 > 3 ? 3 : q1;
    r -= q1 * 365;
    const auto year = static_cast<int32_t>(400 * q400 + 100 * q100 + 4 * q4 + q1 + 1);
    int32_t day = static_cast<int32_t>(r) + 1;
    int32_t month = 1;
    while (day > adu_2monthsize(month, year)) {
        day -= adu_2monthsize(month, year);
        ++month;
    }
    d.dn_year = static_cast<int16_t>(year);
    d.dn_month = static_cast<int16_t>(month);
    set_day_count(d, day);
}

// The 25 characters of a date in Greenwich time, rounded to the second.
void gmt_text(ADU_DATE_VALUE d, char *out)
{
    // Rounding can reach the next day: 23:59:59.600 becomes 86,400,000 ms, so the date is
    // normalised before it is split into fields.
    d.dn_time = (d.dn_time + 500) / 1000 * 1000;
    adu_1normldate(&d);
    const int32_t seconds = d.dn_time / 1000;
    char text[48];
    ZRSTprintf(text, "%04d_%02d_%02d %02d:%02d:%02d GMT  ", d.dn_year, d.dn_month,
               static_cast<int>(d.dn_lowday), seconds / 3600, seconds / 60 % 60, seconds % 60);
    // Exactly 25 characters are copied; no terminator reaches the result.
    std::memcpy(out, text, kGmtLength);
}

bool read_seconds(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *seconds, DB_STATUS *status)
{
    if (adf::read_int(dv->db_data, dv->db_length, seconds))
        return true;
    *status = adf::internal_error(cb);
    return false;
}

// Local seconds of a count for _date and _time.
int64_t local_seconds(const ADF_CB &cb, int32_t n)
{
    // Summed in 64 bits because the zone offset can carry a count near the limit past 32 bits.
    return int64_t{n} + TMtz_search(cb.adf_tzcb, TM_GMT_TIME, n);
}

}  // namespace

extern "C" DB_STATUS adu_dgmt(ADF_CB *cb, DB_DATA_VALUE *date, DB_DATA_VALUE *result)
{
    ADU_DATE_VALUE d{};
    DB_STATUS status = E_DB_OK;
    if (!read_operand(cb, *date, &d, &status))
        return status;
    // Only the first 25 bytes are written, so a longer result keeps its remaining bytes.
    if (result->db_length < kGmtLength)
        return adf::bad_length(cb);
    auto *out = static_cast<char *>(result->db_data);
    if (d.dn_status == 0) {
        std::memset(out, ' ', kGmtLength);
        return E_DB_OK;
    }
    // An interval has no place in the calendar and is refused; the empty date has already been
    // answered with blanks.
    if (!absolute(d))
        return adu_error(cb, E_AD5061_INTERVAL_GMT, 0);
    gmt_text(d, out);
    return E_DB_OK;
}

extern "C" DB_STATUS adu_1dayofweek(ADF_CB *cb, DB_DATA_VALUE *date, DB_DATA_VALUE *result)
{
    ADU_DATE_VALUE d{};
    DB_STATUS status = E_DB_OK;
    if (!read_operand(cb, *date, &d, &status))
        return status;
    if (d.dn_status != 0 && !absolute(d))
        return adu_error(cb, E_AD505C_INTERVAL_DOW, 0);
    const char *name = "";
    if (d.dn_status != 0) {
        // The weekday is that of the local day, which for a timed value can differ from the
        // Greenwich one.
        d = local_copy(*cb, d);
        name = Adu_weekdays[adu_3day_of_date(&d) % 7].w_name;
    }
    // An empty date gets here with an empty name, and the blank is the fill character for the
    // result's full length.
    ZRSTmove(name, ' ', static_cast<size_t>(result->db_length), static_cast<char *>(result->db_data));
    return E_DB_OK;
}

extern "C" DB_STATUS adu_intrvl_in(ADF_CB *cb, DB_DATA_VALUE *unit, DB_DATA_VALUE *date,
                                   DB_DATA_VALUE *result)
{
    char kind = 0;
    // The unit is looked up first, so an unknown word is an error even when the interval is empty.
    DB_STATUS status = ad0_unit_look(cb, unit, &kind);
    if (status != E_DB_OK)
        return status;
    ADU_DATE_VALUE d{};
    if (!read_operand(cb, *date, &d, &status))
        return status;
    if (absolute(d))
        return adu_error(cb, E_AD505E_DATE_INTERVAL, 0);
    if (result->db_length != 8 && result->db_length != 4)
        return adf::bad_length(cb);
    double value = 0.0;
    // An empty interval gives 0 and skips the switch, so the class of the unit is not tested for
    // it.
    if (d.dn_status != 0) {
        // Years and months count at their Gregorian averages of 365.2425 and 30.436875 days. The
        // divisors below use the same averages, so 1 year 6 months is 547.86375 days, or 18 in
        // months.
        const double total =
            d.dn_time + (d.dn_year * 365.2425 + d.dn_month * 30.436875 +
                         static_cast<double>(day_count(d))) * 86'400'000.0;
        double unit_ms = 0;
        switch (kind) {
        case 'D': unit_ms = 86'400'000.0; break;
        case 'H': unit_ms = 3'600'000.0; break;
        case 'I': unit_ms = 60'000.0; break;
        case 'S': unit_ms = 1'000.0; break;
        case 'W': unit_ms = 604'800'000.0; break;
        case 'M': unit_ms = 2'629'746'000.0; break;
        case 'Q': unit_ms = 7'889'238'000.0; break;
        case 'Y': unit_ms = 31'556'952'000.0; break;
        default: return unit_refused(cb, unit);
        }
        value = total / unit_ms;
    }
    if (result->db_length == 8)
        adf::store<double>(result->db_data, value);
    else
        adf::store<float>(result->db_data, static_cast<float>(value));
    return E_DB_OK;
}

extern "C" DB_STATUS adu_dtruncate(ADF_CB *cb, DB_DATA_VALUE *unit, DB_DATA_VALUE *date,
                                   DB_DATA_VALUE *result)
{
    char kind = 0;
    DB_STATUS status = ad0_unit_look(cb, unit, &kind);
    if (status != E_DB_OK)
        return status;
    ADU_DATE_VALUE d{}, unused{};
    // The result is read only to make sure it has room for the date written at the end.
    if (!read_operand(cb, *date, &d, &status) || !read_operand(cb, *result, &unused, &status))
        return status;
    if (d.dn_status != 0 && !absolute(d))
        return adu_error(cb, E_AD505D_INTERVAL_PART, 0);
    if (d.dn_status != 0) {
        switch (kind) {
        case 'Y':
        case 'Q':
        case 'M':
        case 'W':
        case 'D':
            // From the day upwards the cut is made on the local calendar, and the result is a date
            // without a time; the time and its status bit have to go together.
            d = local_copy(*cb, d);
            d.dn_time = 0;
            d.dn_status &= static_cast<uint8_t>(~AD_DN_TIMESPEC);
            if (kind == 'Y')
                d.dn_month = 1;
            // Goes back to the first month of the quarter: August gives 8 - 7 % 3 = 7, July.
            if (kind == 'Q')
                d.dn_month = static_cast<int16_t>(d.dn_month - (d.dn_month - 1) % 3);
            if (kind == 'Y' || kind == 'Q' || kind == 'M')
                set_day_count(d, 1);
            if (kind == 'W') {
                // Goes back to Monday through the day number, so months and years are crossed
                // correctly: Thursday 1 January 1970 is 719,163, less 3 is 719,160, which is 29
                // December 1969.
                const int64_t n = week_day_number(d);
                ad0_daynum_to_date(n - (weekday_of(n) - 1), d);
                d.dn_status = AD_DN_ABSOLUTE | AD_DN_YEARSPEC | AD_DN_MONTHSPEC | AD_DN_DAYSPEC;
            }
            break;
        case 'H':
            // At the local hour, so that zones of half hours truncate right.
            if (timed(d)) {
                const int32_t offset = shift_to_local(*cb, TM_GMT_TIME, d);
                // Drops the part of the local hour and returns to Greenwich time in one step. With
                // an offset of 19,800 seconds, 10:45 Greenwich is 16:15 local; taking off 15
                // minutes and 5:30 leaves 10:30, which is 16:00 local.
                d.dn_time -= d.dn_time % kHourMs + offset * 1000;
                // Taking the offset off can leave the time outside the day, for instance below 0
                // just after local midnight east of Greenwich.
                adu_1normldate(&d);
            }
            break;
        case 'I':
            // A date without a time has no minutes to cut and is written unchanged; the hour case
            // treats it the same way.
            if (timed(d)) {
                adu_1normldate(&d);
                d.dn_time -= d.dn_time % kMinuteMs;
            }
            break;
        case 'S':
            d.dn_time -= d.dn_time % 1000;
            break;
        default:
            return unit_refused(cb, unit);
        }
    }
    write_date(adf::bytes_of(*result), d);
    return E_DB_OK;
}

extern "C" DB_STATUS adu_dextract(ADF_CB *cb, DB_DATA_VALUE *unit, DB_DATA_VALUE *date,
                                  DB_DATA_VALUE *result)
{
    ADU_DATE_VALUE d{};
    DB_STATUS status = E_DB_OK;
    if (!read_operand(cb, *date, &d, &status))
        return status;
    const int32_t length = result->db_length;
    if (length != 1 && length != 2 && length != 4)
        return adf::internal_error(cb);
    int16_t value = 0;
    // An empty date gives 0 without the unit being looked at, unlike in adu_dtruncate, where the
    // unit is checked first.
    if (d.dn_status != 0) {
        if (!absolute(d))
            return adu_error(cb, E_AD505D_INTERVAL_PART, 0);
        // Parts are those of local time, so the hour and even the year can differ from the stored
        // Greenwich fields.
        d = local_copy(*cb, d);
        char kind = 0;
        status = ad0_unit_look(cb, unit, &kind);
        if (status != E_DB_OK)
            return status;
        int32_t part = 0;
        switch (kind) {
        case 'Y': part = d.dn_year; break;
        case 'Q': part = (d.dn_month - 1) / 3 + 1; break;
        case 'M': part = d.dn_month; break;
        case 'W':
            // Weeks start on Monday and the days before the year's first Monday are week 0. In
            // 1970, Thursday 1 January gives (1 + 7 - 4) / 7 = 0 and Monday 5 January gives (5 + 7
            // - 1) / 7 = 1.
            part = (day_of_year(d) + 7 - weekday_of(week_day_number(d))) / 7;
            break;
        case 'D': part = d.dn_lowday; break;
        case 'H': part = d.dn_time / kHourMs; break;
        case 'I': part = d.dn_time / kMinuteMs % 60; break;
        case 'S': part = d.dn_time / 1000 % 60; break;
        default: return unit_refused(cb, unit);
        }
        value = static_cast<int16_t>(part);
    }
    switch (length) {
    case 1: adf::store<int8_t>(result->db_data, static_cast<int8_t>(value)); break;
    case 2: adf::store<int16_t>(result->db_data, value); break;
    default: adf::store<int32_t>(result->db_data, value); break;
    }
    return E_DB_OK;
}

extern "C" DB_STATUS adu_3datehmap(ADF_CB *cb, DB_DATA_VALUE *date, DB_DATA_VALUE *result)
{
    ADU_DATE_VALUE d{};
    DB_STATUS status = E_DB_OK;
    if (!read_operand(cb, *date, &d, &status))
        return status;
    if (result->db_length != 4)
        return adf::bad_length(cb);
    if (d.dn_status == 0) {
        // One year below the lowest that interval arithmetic accepts, which places the empty date
        // under the intervals.
        d.dn_year = -801;
    } else if (absolute(d)) {
        // An untimed date is taken at its local midnight in Greenwich time, so that it falls in
        // line with timed ones.
        if (!timed(d))
            d.dn_time = local_midnight(*cb, d);
        adu_1normldate(&d);
    }
    // The weights keep the order of normalised dates. Days and hours within a month come to at
    // most 31 * 24 + 23 = 767, and the next month starts at 744 + 24 = 768; a year's elements
    // spread over less than 17,520. Values within the same hour share an element.
    const int64_t element = int64_t{d.dn_year} * 17'520 + int64_t{d.dn_month} * 744 +
                            day_count(d) * 24 + d.dn_time / kHourMs;
    adf::store<int32_t>(result->db_data, static_cast<int32_t>(element));
    return E_DB_OK;
}

extern "C" DB_STATUS adu_1cvrt_date(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t n = 0;
    DB_STATUS status = E_DB_OK;
    if (!read_seconds(cb, dv, &n, &status))
        return status;
    // A count of 0 gives an empty string, not the first day of 1970.
    if (n == 0)
        return adu_movestring(cb, "", 0, result);
    const int64_t local = local_seconds(*cb, n);
    // Used for any local time before 1970: 31 December 1969, with the month as an index from 0.
    int32_t day = 31, month = 11, years = 69;
    if (local >= 0) {
        int32_t f[8];
        adu_cvtime(static_cast<int32_t>(local > INT32_MAX ? INT32_MAX : local), f);
        day = f[3];
        month = f[4];
        years = f[5];
    }
    const char *name = Adu_monthtab[month].m_name;
    // The years count from 1900, so 2005 is 105 and prints as 05.
    const int32_t yy = years % 100;
    char text[16];
    switch (cb->adf_dfmt) {
    case DB_US_DFMT:
    case DB_MLTI_DFMT:
    case DB_FIN_DFMT:
    case DB_ISO_DFMT:
    case DB_GERM_DFMT:
    case DB_DMY_DFMT:
        ZRSTprintf(text, "%2d-%s-%02d", day, name, yy);
        break;
    case DB_YMD_DFMT:
        ZRSTprintf(text, "%2d-%s-%02d", yy, name, day);
        break;
    case DB_MDY_DFMT:
        ZRSTprintf(text, "%s-%02d-%02d", name, day, yy);
        break;
    default:
        // An unknown format is reported with its 4-byte code.
        return adu_error(cb, E_AD5060_DATE_FORMAT, 2, 4, &cb->adf_dfmt);
    }
    // The fixed length of 9 matches the three layouts with a month name of three letters.
    return adu_movestring(cb, text, 9, result);
}

extern "C" DB_STATUS adu_2cvrt_time(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t n = 0;
    DB_STATUS status = E_DB_OK;
    if (!read_seconds(cb, dv, &n, &status))
        return status;
    if (n == 0)
        return adu_movestring(cb, "", 0, result);
    int64_t local = local_seconds(*cb, n);
    // Adding a whole day leaves the time of day as it is: -3,600 becomes 82,800, which is 23:00.
    if (local < 0)
        local += 86'400;
    int32_t f[8];
    adu_cvtime(static_cast<int32_t>(local > INT32_MAX ? INT32_MAX : local), f);
    char text[16];
    ZRSTprintf(text, "%02d:%02d", f[2], f[1]);
    return adu_movestring(cb, text, 5, result);
}

extern "C" DB_STATUS adu_18cvrt_gmt(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t n = 0;
    DB_STATUS status = E_DB_OK;
    if (!read_seconds(cb, dv, &n, &status))
        return status;
    int32_t f[8];
    // Counts below 1 are taken as 0, so 0 gives the text for 1970_01_01 00:00:00 and not an empty
    // string as in _date and _time.
    adu_cvtime(n < 1 ? 0 : n, f);
    unsigned char bytes[AD_DN_LENGTH];
    write_date(bytes, instant_of(f));
    // The date is built in a local buffer and passed to adu_dgmt, which checks the result's length
    // and writes the text.
    DB_DATA_VALUE date{bytes, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    return adu_dgmt(cb, &date, result);
}
