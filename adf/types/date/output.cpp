// Date output: an absolute date in the layout of the session's date format
// with its local time, an interval as a list of amounts and unit words.
#include <cstring>

#include "adf_errors.h"
#include "adf_routines.h"
#include "types/date/date_value.h"
#include <portlayer/cv.h>
#include <portlayer/st.h>

namespace {

using namespace adf::date;

// The most characters an interval's text is meant to take, even when the result has more room.
constexpr int32_t kIntervalRoom = 25;

// What a layout prints: the day, the month's number or name, the year or
// its last two digits.
enum Field { kDayField, kMonthField, kNameField, kYearField, kShortYearField };

// A date format's three layouts (without time, with time, with milliseconds)
// and the fields its date part prints, in order.
struct Layout {
    // print_layout takes one argument per conversion, so the first three conversions must match
    // `fields` in order and kind; the time's numbers follow them.
    const char *formats[3];
    Field fields[3];
};

constexpr const char *kUsDate = "%02d-%3s-%04d";
constexpr const char *kUsTime = "%02d-%3s-%04d %02d:%02d:%02d";
constexpr const char *kUsMs = "%02d-%3s-%04d %02d:%02d:%02d.%04d";

// Indexed directly by the session's date format, so an entry's position is its format number. A
// new format needs an entry here and a wider range check in absolute_text.
constexpr Layout kLayouts[9] = {
    {{kUsDate, kUsTime, kUsMs}, {kDayField, kNameField, kYearField}},
    {{"%02d/%02d/%02d", "%02d/%02d/%02d %02d:%02d:%02d", "%02d/%02d/%02d %02d:%02d:%02d.%04d"},
     {kDayField, kMonthField, kShortYearField}},
    {{"%04d-%02d-%02d", "%04d-%02d-%02d %02d:%02d:%02d", "%04d-%02d-%02d %02d:%02d:%02d.%04d"},
     {kYearField, kMonthField, kDayField}},
    {{"%02d%02d%02d", "%02d%02d%02d %02d:%02d:%02d", "%02d%02d%02d %02d:%02d:%02d.%04d"},
     {kShortYearField, kMonthField, kDayField}},
    {{"%02d.%02d.%04d", "%02d.%02d.%04d %02d:%02d:%02d", "%02d.%02d.%04d %02d:%02d:%02d.%04d"},
     {kDayField, kMonthField, kYearField}},
    {{"%04d-%3s-%02d", "%04d-%3s-%02d %02d:%02d:%02d", "%04d-%3s-%02d %02d:%02d:%02d.%04d"},
     {kYearField, kNameField, kDayField}},
    {{"%3s-%02d-%04d", "%03s-%02d-%04d %02d:%02d:%02d", "%3s-%02d-%04d %02d:%02d:%02d.%04d"},
     {kNameField, kDayField, kYearField}},
    {{kUsDate, kUsTime, kUsMs}, {kDayField, kNameField, kYearField}},
    {{"%02d/%02d/%04d", "%02d/%02d/%04d %02d:%02d:%02d", "%02d/%02d/%04d %02d:%02d:%02d.%04d"},
     {kDayField, kMonthField, kYearField}},
};

// Writes a non-negative number in at least `width` digits, zeros in front.
char *put_number(char *out, int32_t value, int width)
{
    if (width == 2 && value >= 0 && value < 100) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
        return out + 2;
    }
    char digits[12];
    int n = 0;
    // Widened before the sign is changed, since the smallest int32_t has no positive counterpart.
    auto v = static_cast<uint32_t>(value < 0 ? -static_cast<int64_t>(value) : value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0)
        *out++ = '-';
    // The width counts digits only: -5 with width 2 gives "-05". A longer number is never cut.
    for (int pad = n; pad < width; ++pad)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// One argument of a layout: a number, or a name when `text` is set.
struct Argument {
    int32_t number;
    const char *text;
};

// Prints a layout's "%0Nd" and "%3s" (or "%03s") conversions; the layouts
// use no others. Returns the length written.
int32_t print_layout(char *out, const char *format, const Argument *args)
{
    char *start = out;
    for (const char *f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            *out++ = *f;
            continue;
        }
        int width = 0;
        // The zero in "%02d" is read as part of the width, so "%03s" pads with blanks just like
        // "%3s"; only numbers are padded with zeros.
        for (++f; *f >= '0' && *f <= '9'; ++f)
            width = width * 10 + (*f - '0');
        const Argument &a = *args++;
        if (*f == 's') {
            const std::size_t n = std::strlen(a.text);
            for (std::size_t pad = n; pad < static_cast<std::size_t>(width); ++pad)
                *out++ = ' ';
            std::memcpy(out, a.text, n);
            out += n;
        } else {
            out = put_number(out, a.number, width);
        }
    }
    *out = '\0';
    // The terminator is not counted.
    return static_cast<int32_t>(out - start);
}

// The room of a character result, or -1 for another type.
int32_t room_of(const DB_DATA_VALUE &result)
{
    switch (result.db_datatype) {
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        return result.db_length;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        // The varying-length types keep a two-byte length in front of their characters.
        return result.db_length - 2;
    default:
        return -1;
    }
}

// An absolute date in the session's layout; a refusal code, or 0.
int32_t absolute_text(const ADF_CB &cb, ADU_DATE_VALUE d, char *text, int32_t *length)
{
    // d is a copy, so the move to local time does not reach the caller's value. The year is
    // checked after the move, which may carry the date over a year's end.
    if (timed(d)) {
        shift_to_local(cb, TM_GMT_TIME, d);
        if (!year_in_range(d.dn_year))
            return E_AD505B_DATE_RANGE;
    }
    if (cb.adf_dfmt < DB_US_DFMT || cb.adf_dfmt > DB_MLT4_DFMT)
        return E_AD5060_DATE_FORMAT;
    const Layout &layout = kLayouts[cb.adf_dfmt];
    // Guards the index into the month names only; a numeric layout prints the stored month as it
    // is.
    const int32_t month = d.dn_month >= 1 && d.dn_month <= 12 ? d.dn_month : 1;
    Argument args[7] = {};
    for (int i = 0; i < 3; ++i) {
        switch (layout.fields[i]) {
        case kDayField: args[i].number = d.dn_lowday; break;
        case kMonthField: args[i].number = d.dn_month; break;
        case kNameField: args[i].text = Adu_monthtab[month - 1].m_name; break;
        case kYearField: args[i].number = d.dn_year; break;
        case kShortYearField: args[i].number = d.dn_year % 100; break;
        }
    }
    int kind = 0;
    if (timed(d)) {
        // For example, 45296250 ms gives 12, 34, 56 and 250. The layout with milliseconds is used
        // only when they are not zero.
        args[3].number = d.dn_time / kHourMs;
        args[4].number = d.dn_time / kMinuteMs % 60;
        args[5].number = d.dn_time / 1000 % 60;
        args[6].number = d.dn_time % 1000;
        kind = args[6].number != 0 ? 2 : 1;
    }
    *length = print_layout(text, layout.formats[kind], args);
    return 0;
}

// An interval's parts as far as the room goes.
int32_t interval_text(const ADU_DATE_VALUE &d, int32_t room, char *text)
{
    text[0] = '\0';
    int32_t length = 0;
    bool full = false;
    // Appends whole parts until one crosses the room, then ignores the later ones. With room 25,
    // "12 yrs 11 mos 30 days" has 21 characters; " 23 hrs" would make 28 and is taken back. With
    // room 10, "12 yrs 11 mos" crosses the room but not kIntervalRoom, so it stays whole at 13
    // characters and adu_movestring gets it that way.
    auto part = [&](int32_t value, const char *unit, bool always_stays) {
        if (full)
            return;
        char number[16];
        CVla(value, number);
        const int32_t before = length;
        if (length > 0)
            text[length++] = ' ';
        // Appended before the room is tested. At most 25 characters are there by then, and a
        // blank, 11 for the number and 5 for the unit make 42, within the caller's 64.
        const std::size_t n = std::strlen(number);
        std::memcpy(text + length, number, n);
        length += static_cast<int32_t>(n);
        text[length] = '\0';
        ZRSTcat(text, unit);
        length = static_cast<int32_t>(std::strlen(text));
        if (length > room) {
            full = true;
            if (length > kIntervalRoom && !always_stays) {
                length = before;
                text[length] = '\0';
            }
        }
    };
    if (d.dn_status & AD_DN_YEARSPEC)
        part(d.dn_year, " yrs", true);
    if (d.dn_status & AD_DN_MONTHSPEC)
        part(d.dn_month, " mos", false);
    if (d.dn_status & AD_DN_DAYSPEC)
        part(static_cast<int32_t>(day_count(d)), " days", false);
    if (d.dn_status & AD_DN_TIMESPEC) {
        // The split works on the amount without its sign, and each part then gets the sign back:
        // -5400000 ms prints as "-1 hrs -30 mins". The 64-bit negation also covers the smallest
        // int32_t.
        const int32_t sign = d.dn_time < 0 ? -1 : 1;
        const int64_t t = d.dn_time < 0 ? -int64_t{d.dn_time} : d.dn_time;
        const auto hours = static_cast<int32_t>(t / kHourMs) * sign;
        const auto minutes = static_cast<int32_t>(t / kMinuteMs % 60) * sign;
        const auto seconds = static_cast<int32_t>(t / 1000 % 60) * sign;
        const auto ms = static_cast<int32_t>(t % 1000) * sign;
        // A time of zero still prints "0 hrs", so a given time does not vanish; otherwise parts
        // that are zero are left out.
        if (hours != 0 || (minutes == 0 && seconds == 0 && ms == 0))
            part(hours, " hrs", false);
        if (minutes != 0)
            part(minutes, " mins", false);
        if (seconds != 0)
            part(seconds, " secs", false);
        if (ms != 0)
            part(ms, " msec", false);
    }
    // Stays 0 when no part was given, which makes the text empty.
    return length;
}

}  // namespace

extern "C" DB_STATUS adu_6datetostr(ADF_CB *cb, DB_DATA_VALUE *date, DB_DATA_VALUE *result)
{
    ADU_DATE_VALUE d{};
    DB_STATUS status = E_DB_OK;
    if (!read_operand(cb, *date, &d, &status))
        return status;
    int32_t room = room_of(*result);
    // Tested for both kinds of date, though only the interval uses the number; an absolute date is
    // always printed in full and handed to adu_movestring.
    if (room < 0)
        return adf::internal_error(cb);
    char text[64];
    int32_t length = 0;
    if (absolute(d)) {
        const int32_t code = absolute_text(*cb, d, text, &length);
        // This message names the format number; the other refusal, for the year range, takes no
        // arguments.
        if (code == E_AD5060_DATE_FORMAT)
            return adu_error(cb, code, 2, 4, &cb->adf_dfmt);
        if (code != 0)
            return adu_error(cb, code, 0);
    } else {
        // The smaller of the two rooms ends the list of parts.
        length = interval_text(d, room < kIntervalRoom ? room : kIntervalRoom, text);
    }
    return adu_movestring(cb, text, length, result);
}
