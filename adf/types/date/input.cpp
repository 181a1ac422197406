// Date input: text to a date value. The text becomes a token string (a
// letter per number, separator and word) with the numbers and word values in
// a list beside it; a template of the session's date format, or the interval
// layout when a unit word was seen, says what each value is.
#include <cstring>

#include "adf_errors.h"
#include "adf_routines.h"
#include "types/date/date_value.h"
#include <portlayer/cm.h>
#include <portlayer/st.h>

namespace {

using namespace adf::date;

// Sizes the stack copy of the text, which has one more byte for the terminator. Longer text is
// refused before it is copied.
constexpr int32_t kMaxText = 4099;
constexpr int kMaxTokens = 63;
constexpr int kMaxValues = 16;
// Tested before each further digit is taken on: 214748363 * 10 + 9 is 2147483639, which still fits
// an int32_t. That is also the largest number accepted; 2147483640 is refused, since its first
// nine digits are already above the limit.
constexpr int32_t kMaxBeforeDigit = 214'748'363;
// Bounds the day count of an interval in either direction, after whole days have been carried out
// of its hours.
constexpr int64_t kMaxIntervalDays = 0x7FFFFF;


// Part bits of one reading.
enum : uint16_t {
    // A field of ADU_DATE_PARTS counts only while its bit is set. The bits tell a given zero from
    // a missing part and let set_part refuse a second value for the same part.
    kYear = 0x01,
    kMonth = 0x02,
    kDay = 0x08,
    kHour = 0x20,
    kMinute = 0x40,
    kSecond = 0x80,
    kAmPm = 0x200,
    kZone = 0x400,
    // Used as a mask: one of the three is enough to make a time, and the missing ones then count
    // as 0.
    kTime = kHour | kMinute | kSecond,
};

// read_parts starts with absolute or interval. An 'r' or 'f' in a template's order switches to
// clock mode, in which ad0_build_date takes the date from the clock and ignores the numeric parts.
enum : int16_t { kAbsoluteMode = 1, kIntervalMode = 2, kClockMode = 3 };

// One reading's parts.
struct ADU_DATE_PARTS {
    int32_t year, month, day, hour, minute, second;
    // The hours that the am/pm word adds to the hour, not a flag.
    int16_t ampm;
    int16_t zone_minutes;
    uint16_t bits;
    int16_t mode;
    bool now;   // the clock mode's "now", else "today"
};

// The token string with its value and length lists.
struct Tokens {
    // Holds one letter per token and stays terminated, so templates can be compared with strncmp.
    // carries_value shares its index, but values and lengths have their own, because separators
    // and unit words add a letter without a value: "3-4" gives the text "n-n" with the values 3
    // and 4 at 0 and 1.
    char text[kMaxTokens + 1];
    bool carries_value[kMaxTokens];   // the token's word put a value in the list
    int length = 0;
    int32_t values[kMaxValues];
    // Digits typed for a number, leading zeros included, or letters for a word. split needs it, as
    // the value 1231 alone cannot tell "1231" from "001231".
    int32_t lengths[kMaxValues];
    int count = 0;
    bool colon = false;
    // Stays true for text made only of blanks and slashes, which is then stored as a zeroed date
    // value instead of being refused.
    bool empty = true;
    // Set by a word whose table entry has an upper-case class and the value -1. One such word is
    // enough to make the whole text an interval.
    bool unit = false;

    bool add(char letter)
    {
        if (length == kMaxTokens)
            return false;
        carries_value[length] = false;
        text[length++] = letter;
        text[length] = '\0';
        return true;
    }
    bool add(char letter, int32_t value, int32_t digits)
    {
        // The value list is tested first, so that a full list does not leave a letter behind
        // without its value.
        if (count == kMaxValues || !add(letter))
            return false;
        carries_value[length - 1] = true;
        values[count] = value;
        lengths[count++] = digits;
        return true;
    }
};

// A refusal: its code, or 0 for none; a syntax refusal names the text.
struct Refusal {
    int32_t code = 0;
    int32_t args[3] = {};
    // The number of args filled; adu_14strtodate turns it into the parameter count of the message.
    int32_t nargs = 0;
};

Refusal refuse(int32_t code) { return {code, {}, 0}; }
Refusal refuse(int32_t code, int32_t a) { return {code, {a}, 1}; }

// Walks the text into tokens; a refusal code, or 0.
int32_t tokenize(char *text, Tokens &t)
{
    // Each round takes one number, separator, blank or word. The digit branch leaves p behind the
    // last digit, while the other characters are stepped over before the switch, so a word has to
    // go back by one to find its start.
    for (char *p = text; *p != '\0';) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= '0' && c <= '9') {
            int32_t value = 0;
            int32_t digits = 0;
            for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
                if (value > kMaxBeforeDigit)
                    return E_AD5052_DATE_SYNTAX;
                value = value * 10 + (*p - '0');
            }
            if (!t.add('n', value, digits))
                return E_AD5052_DATE_SYNTAX;
            t.empty = false;
            continue;
        }
        ++p;
        switch (c) {
        case ':':
            t.colon = true;
            [[fallthrough]];
        case '-':
        case '.':
        case '_':
        case '+':
            t.empty = false;
            [[fallthrough]];
        // A slash becomes a token but does not clear `empty`, unlike the separators above, which
        // fall through to here after clearing it.
        case '/':
            if (!t.add(static_cast<char>(c)))
                return E_AD5052_DATE_SYNTAX;
            continue;
        // Blanks leave no token, yet they end a number or a word: "12 30" gives "nn" with two
        // values, where "1230" gives a single "n".
        case ' ':
            continue;
        default:
            break;
        }
        // A word: lower-cased in place, as far as its letters go.
        char *start = p - 1;
        for (p = start; *p != '\0'; ++p) {
            const unsigned char l = static_cast<unsigned char>(*p);
            // The case change comes before the letter test, so one test covers both cases. The
            // change is made in the caller's buffer, which is why adu_14strtodate passes a copy.
            if (CM_AttrTab[l] & CM_A_UPPER)
                *p = static_cast<char>(CM_CaseTab[l]);
            if (!(CM_AttrTab[static_cast<unsigned char>(*p)] & CM_A_LOWER))
                break;
        }
        const auto letters = static_cast<int32_t>(p - start);
        // The first character was no digit, separator, blank or letter.
        if (letters == 0)
            return E_AD5058_DATE_CHARACTER;
        char word[kLongestKeyword + 1] = "";
        // A longer word is not copied at all, so the lookup cannot mistake its first letters for a
        // keyword.
        if (static_cast<std::size_t>(letters) <= kLongestKeyword)
            STlcopy(start, word, static_cast<size_t>(letters));
        const ADU_DATENAME *entry = ad0_13tab_look(word);
        const char kind = entry->d_class;
        // The case of the class decides what the word adds: a lower-case class puts the entry's
        // value in the list, an upper-case one adds only the letter in lower case. A month name
        // and the months unit can therefore both appear as 'm' and differ only in carries_value.
        const bool lower = kind >= 'a' && kind <= 'z';
        const char letter = lower ? kind : static_cast<char>(kind - 'A' + 'a');
        if (!(lower ? t.add(letter, entry->d_value, letters) : t.add(letter)))
            return E_AD5052_DATE_SYNTAX;
        if (!lower && entry->d_value == -1)
            t.unit = true;
        t.empty = false;
    }
    return 0;
}

// Sets a part once; false when it was given already.
bool set_part(ADU_DATE_PARTS &parts, uint16_t bit, int32_t *field, int32_t value)
{
    // A repeated part is an error, not an overwrite. This is what refuses an interval that names
    // the same unit twice.
    if (parts.bits & bit)
        return false;
    parts.bits |= bit;
    *field = value;
    return true;
}

bool set_date(ADU_DATE_PARTS &parts, int32_t year, int32_t month, int32_t day, bool with_year)
{
    // Stops at the first part already given, so earlier ones may have been set by then. Callers
    // give up the whole reading on false, and the half-filled parts are never used.
    return (!with_year || set_part(parts, kYear, &parts.year, year)) &&
           set_part(parts, kMonth, &parts.month, month) && set_part(parts, kDay, &parts.day, day);
}

// One number without separators, split by the rule of its letter.
bool split(char letter, int32_t v, int32_t k, ADU_DATE_PARTS &parts)
{
    // K, J and G cut the number by its value, apart from J's year test; Y, M and D first choose a
    // cut by the number of digits typed. Years of two digits are left as they are for
    // ad0_build_date to complete.
    switch (letter) {
    case 'K':
        // Month, day, year: 123199 gives month 12, day 31 and year 99.
        return set_date(parts, v % 100, v / 10'000, v / 100 % 100, true);
    case 'J':
        // Year, month, day, with the year counted as given only from five digits on: 1231 is month
        // 12, day 31 without a year, while 001231 gives year 0 as well.
        return set_date(parts, v / 10'000, v / 100 % 100, v % 100, k >= 5);
    case 'G':
        if (v > 99'999'999 || v < 10'000)
            return false;
        // Day, month, year. Below 1000000 the year has two digits: 311299 is 31, 12, 99. From
        // there on it has four: 31121999 is 31, 12, 1999. Going by value keeps a leading zero
        // harmless, as 01021999 still gives day 1, month 2.
        if (v < 1'000'000)
            return set_date(parts, v % 100, v / 100 % 100, v / 10'000, true);
        return set_date(parts, v % 10'000, v / 10'000 % 100, v / 1'000'000, true);
    case 'Y':
        if (k == 4)
            return set_date(parts, 0, v / 100, v % 100, false);
        // An odd digit count means a month of one digit: 99131 is year 99, month 1, day 31, and
        // 1999131 differs only in its year, 1999.
        if (k == 5 || k == 7)
            return set_date(parts, v / 1'000, v % 1'000 / 100, v % 100, true);
        if (k == 6 || k == 8)
            return set_date(parts, v / 10'000, v % 10'000 / 100, v % 100, true);
        return false;
    case 'M':
        if (k == 4)
            return set_date(parts, 0, v / 100, v % 100, false);
        // Month, day, year: 13199 gives month 1, day 31 and year 99. With seven or eight digits
        // the year takes the last four, so 1311999 gives 1, 31 and 1999.
        if (k == 5 || k == 6)
            return set_date(parts, v % 100, v / 10'000, v % 10'000 / 100, true);
        if (k == 7 || k == 8)
            return set_date(parts, v % 10'000, v / 1'000'000, v % 1'000'000 / 10'000, true);
        return false;
    case 'D':
        switch (k) {
        case 4:
            return set_date(parts, 0, v % 100, v / 100, false);
        case 5:
            // Day first and, as for Y, an odd count means a month of one digit: 31199 gives day
            // 31, month 1 and year 99.
            return set_date(parts, v % 100, v % 1'000 / 100, v / 1'000, true);
        case 6:
            return set_date(parts, v % 100, v % 10'000 / 100, v / 10'000, true);
        case 7:
            return set_date(parts, v % 10'000, v % 100'000 / 10'000, v / 100'000, true);
        case 8:
            return set_date(parts, v % 10'000, v % 1'000'000 / 10'000, v / 1'000'000, true);
        default:
            return false;
        }
    default:
        return false;
    }
}

// Applies an order string to the values from the cursor on.
bool ad0_apply_tmplt(const char *order, Tokens &t, int &cursor, ADU_DATE_PARTS &parts)
{
    // The cursor belongs to the caller, so the time layout goes on with the values that the date's
    // order left over.
    auto take = [&](int32_t *value) {
        if (cursor >= t.count)
            return false;
        *value = t.values[cursor++];
        return true;
    };
    for (const char *o = order; *o != '\0'; ++o) {
        int32_t value = 0;
        bool ok = true;
        switch (*o) {
        // These stand for tokens without a value to take, and the cursor stays where it is.
        case '+':
        case ':':
        case 'n':
            break;
        case '-':
            // Changes the sign of the next value in the list itself without taking it; the letter
            // that follows picks it up. Two minus signs before one value cancel out.
            if (cursor < t.count)
                t.values[cursor] = -t.values[cursor];
            break;
        case 'y':
            ok = take(&value) && set_part(parts, kYear, &parts.year, value);
            break;
        case 'm':
            ok = take(&value) && set_part(parts, kMonth, &parts.month, value);
            break;
        case 'd':
            ok = take(&value) && set_part(parts, kDay, &parts.day, value);
            break;
        case 'h':
            ok = take(&value) && set_part(parts, kHour, &parts.hour, value);
            break;
        case 'i':
            ok = take(&value) && set_part(parts, kMinute, &parts.minute, value);
            break;
        case 's':
            ok = take(&value) && set_part(parts, kSecond, &parts.second, value);
            break;
        case 'a':
            // The value is its own target here: set_part serves only to refuse a second am/pm
            // word, and the narrower field is filled below. The zone case does the same.
            ok = take(&value) && set_part(parts, kAmPm, &value, value);
            parts.ampm = static_cast<int16_t>(value);
            break;
        case 't':
            ok = take(&value) && set_part(parts, kZone, &value, value);
            // The list holds the zone in hours.
            parts.zone_minutes = static_cast<int16_t>(value * 60);
            break;
        case 'r':
        case 'f':
            // Replaces the mode set by read_parts and takes no value.
            parts.mode = kClockMode;
            parts.now = *o == 'r';
            break;
        case 'K':
        case 'J':
        case 'G':
        case 'Y':
        case 'M':
        case 'D':
            // One value fills two or three parts, and its digit count goes along to choose the
            // cut.
            ok = cursor < t.count && split(*o, t.values[cursor], t.lengths[cursor], parts);
            ++cursor;
            break;
        default:
            ok = false;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The time behind a date: "n:n", ":n" for the seconds, then an am/pm word
// and a zone word, each optional, and nothing more.
bool ad0_time_tmplt(const char *rest, Tokens &t, int &cursor, ADU_DATE_PARTS &parts)
{
    if (std::strncmp(rest, "n:n", 3) != 0)
        return false;
    rest += 3;
    char buffer[8] = "hi";
    int n = 2;
    if (std::strncmp(rest, ":n", 2) == 0) {
        buffer[n++] = 's';
        rest += 2;
    }
    // The order is fixed: a zone word before the am/pm word leaves `rest` unfinished and the time
    // is refused. The longest order, "hisat", fits the buffer with its terminator.
    for (const char optional : {'a', 't'}) {
        if (*rest == optional) {
            buffer[n++] = optional;
            ++rest;
        }
    }
    buffer[n] = '\0';
    // Leftover tokens are refused before a value is taken.
    return *rest == '\0' && ad0_apply_tmplt(buffer, t, cursor, parts);
}

// The interval layout: the hours form "n:n[:n]" before an hours word, then
// pairs of an optional sign, a number and a unit. Writes the order that
// reads it; a refusal code, or 0.
int32_t ad0_intrvl_tmplt(const Tokens &t, char *order)
{
    // Walks the tokens and writes letters for ad0_apply_tmplt, never more of them than there are
    // tokens, so the caller's buffer has room. "nmnd" becomes "md".
    const char *p = t.text;
    int n = 0;
    auto sign = [&](bool &negative) {
        negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
    };
    if (t.colon) {
        bool group = false, minus_minute = false, minus_second = false;
        sign(group);
        if (std::strncmp(p, "n:", 2) != 0)
            return E_AD5052_DATE_SYNTAX;
        p += 2;
        sign(minus_minute);
        if (*p++ != 'n')
            return E_AD5052_DATE_SYNTAX;
        bool seconds = false;
        if (*p == ':') {
            ++p;
            sign(minus_second);
            if (*p++ != 'n')
                return E_AD5052_DATE_SYNTAX;
            seconds = true;
        }
        if (*p++ != 'h')
            return E_AD5052_DATE_SYNTAX;
        // A sign before the hours applies to the whole group.
        if (group)
            order[n++] = '-';
        order[n++] = 'h';
        // The minutes' own sign is relative to the sign of the group. "-1:30" writes "-h-i" and
        // gives -1 hour and -30 minutes; "-1:-30" writes "-hi", where the two signs cancel and the
        // minutes are +30. The seconds follow the same rule.
        if (group != minus_minute)
            order[n++] = '-';
        order[n++] = 'i';
        if (seconds) {
            if (group != minus_second)
                order[n++] = '-';
            order[n++] = 's';
        }
    }
    while (*p != '\0') {
        // A plus is copied too; ad0_apply_tmplt skips it.
        if (*p == '-' || *p == '+')
            order[n++] = *p++;
        // Each unit needs a number of its own, so a unit word alone or two in a row are refused
        // here. A number at the end without a unit ends in the default case below.
        if (*p++ != 'n')
            return E_AD5052_DATE_SYNTAX;
        switch (*p) {
        case 'a':
            return E_AD5059_INTERVAL_AMPM;
        case 'y':
        case 'm':
        case 'd':
        case 'h':
        case 'i':
        case 's':
            // p walks t.text, so its offset is the token's index in carries_value.
            if (t.carries_value[p - t.text])   // a month name, not the months unit
                return E_AD5052_DATE_SYNTAX;
            order[n++] = *p++;
            break;
        default:   // weeks, quarters, zone and other words
            return E_AD5052_DATE_SYNTAX;
        }
    }
    order[n] = '\0';
    return 0;
}

// Carries seconds into minutes, minutes into hours and hours into days; a
// part that ends nonzero counts as given.
void ad0_carry_time(ADU_DATE_PARTS &parts, int64_t &days)
{
    // Works in 64 bits because a carry is added to a number that may already be close to the
    // int32_t limit. Division truncates toward zero, so a remainder keeps the sign of its total: 1
    // hour and -90 minutes become 0 hours and -30 minutes, and 25 hours become 1 day and 1 hour.
    int64_t second = parts.bits & kSecond ? parts.second : 0;
    int64_t minute = (parts.bits & kMinute ? parts.minute : 0) + second / 60;
    second %= 60;
    int64_t hour = (parts.bits & kHour ? parts.hour : 0) + minute / 60;
    minute %= 60;
    days = (parts.bits & kDay ? parts.day : 0) + hour / 24;
    hour %= 24;
    const struct {
        int64_t value;
        uint16_t bit;
        int32_t *field;
    } carried[] = {{second, kSecond, &parts.second},
                   {minute, kMinute, &parts.minute},
                   {hour, kHour, &parts.hour}};
    for (const auto &c : carried) {
        *c.field = static_cast<int32_t>(c.value);
        // Bits are only added. An hour count of 24 ends as 0 but stays given, so the interval
        // still has a time part.
        if (c.value != 0)
            parts.bits |= c.bit;
    }
    // The total goes back through `days`; parts.day keeps the number that was read.
    if (days != 0)
        parts.bits |= kDay;
}

// A two-digit year completed by the session's cutoff and the clock's year.
int32_t complete_year(int32_t year, int32_t cutoff, int32_t clock_year)
{
    const int32_t century = clock_year / 100 * 100;
    if (cutoff == TM_NO_CUTOFF)
        return year + century;
    // Years from the cutoff up belong to the century before those below it. With cutoff 30 and the
    // clock in 2024, 25 gives 2025 and 80 gives 1980. Once the clock has reached the cutoff, as in
    // 2035, the same years give 2125 and 2080.
    if (clock_year % 100 < cutoff)
        return year + (year < cutoff ? century : century - 100);
    return year + (year < cutoff ? century + 100 : century);
}

// Builds the value from the parts; a refusal, or code 0.
Refusal ad0_build_date(ADF_CB *cb, ADU_DATE_PARTS &parts, ADU_DATE_VALUE &d, DB_STATUS *status)
{
    ClockFields clock{};
    bool have_clock = false;
    // Reads the clock at most once and only when a part is missing, so all filled-in parts come
    // from the same moment. On failure the caller returns an empty refusal and the error stays in
    // *status.
    auto read_clock = [&]() {
        if (!have_clock)
            *status = ad0_now_fields(cb, &clock);
        have_clock = true;
        return *status == E_DB_OK;
    };
    d = ADU_DATE_VALUE{};
    if (parts.mode == kClockMode) {
        if (!read_clock())
            return {};
        d.dn_status = AD_DN_ABSOLUTE;
        d.dn_year = static_cast<int16_t>(clock.year);
        d.dn_month = static_cast<int16_t>(clock.month);
        d.dn_lowday = static_cast<uint16_t>(clock.day);
        d.dn_time = (clock.hour * 3600 + clock.minute * 60 + clock.second) * 1000;
        // The clock's time is local and the stored one is not. The offset is looked up for d, so
        // the date and the local time have to be in place first.
        d.dn_time -= 1000 * zone_offset(*cb, TM_LOCAL_TIME, d);
        if (parts.now)
            d.dn_status |= AD_DN_TIMESPEC;
        else
            d.dn_time = 0;
        return {};
    }
    const bool is_absolute = parts.mode == kAbsoluteMode;
    int64_t interval_days = 0;
    if (is_absolute) {
        d.dn_status = AD_DN_ABSOLUTE;
    } else {
        d.dn_status = AD_DN_INTERVAL;
        if (parts.bits & kAmPm)
            return refuse(E_AD5059_INTERVAL_AMPM);
        // Has to run before the day and time parts are looked at, since it may mark a day, hour,
        // minute or second that the text did not give.
        ad0_carry_time(parts, interval_days);
    }

    if (parts.bits & kYear) {
        int32_t year = parts.year;
        if (is_absolute) {
            // Goes by the value, not the digits typed, so 0099 is completed just like 99.
            if (year < 100) {
                if (!read_clock())
                    return {};
                year = complete_year(year, cb->adf_year_cutoff, clock.year);
            }
            if (!year_in_range(year))
                return refuse(E_AD5053_DATE_YEAR, year);
        } else if (year < -kMaxIntervalYears || year > kMaxIntervalYears) {
            return refuse(E_AD505A_INTERVAL_YEARS, year);
        }
        d.dn_year = static_cast<int16_t>(year);
        d.dn_status |= AD_DN_YEARSPEC;
    } else if (is_absolute) {
        if (!read_clock())
            return {};
        // A part filled in from the clock gets no SPEC bit; those bits record what the text itself
        // gave. Month and day below do the same.
        d.dn_year = static_cast<int16_t>(clock.year);
    }

    if (parts.bits & kMonth) {
        if (is_absolute && (parts.month < 1 || parts.month > 12))
            return refuse(E_AD5054_DATE_MONTH, parts.month);
        // An interval may have more than 12 months, so only the range of the 16-bit field limits
        // it here; adu_2normldint gets the value at the end.
        if (parts.month < INT16_MIN || parts.month > INT16_MAX)
            return refuse(E_AD5052_DATE_SYNTAX);
        d.dn_month = static_cast<int16_t>(parts.month);
        d.dn_status |= AD_DN_MONTHSPEC;
    } else if (is_absolute) {
        if (!read_clock())
            return {};
        d.dn_month = static_cast<int16_t>(clock.month);
    }

    if (parts.bits & kDay) {
        if (is_absolute) {
            // The limit depends on month and year, so both must be final by now, whether they came
            // from the text or the clock.
            if (parts.day < 1 || parts.day > adu_2monthsize(d.dn_month, d.dn_year))
                return refuse(E_AD5055_DATE_DAY, parts.day);
            interval_days = parts.day;
        } else if (interval_days > kMaxIntervalDays || interval_days < -kMaxIntervalDays) {
            return refuse(E_AD5052_DATE_SYNTAX);
        }
        set_day_count(d, interval_days);
        d.dn_status |= AD_DN_DAYSPEC;
    } else if (is_absolute) {
        if (!read_clock())
            return {};
        d.dn_lowday = static_cast<uint16_t>(clock.day);
    }

    if (parts.bits & kTime) {
        int32_t hour = parts.bits & kHour ? parts.hour : 0;
        const int32_t minute = parts.bits & kMinute ? parts.minute : 0;
        const int32_t second = parts.bits & kSecond ? parts.second : 0;
        if (is_absolute) {
            // am/pm makes the hour a 24-hour one before anything reads it.
            if (parts.bits & kAmPm) {
                // Hour 12 counts as 0 before the word's hours are added: with 12 to add, 12 stays
                // 12 and 3 becomes 15; with 0 to add, 12 becomes 0. The refusal here shows the
                // hour as typed, the next one shows the converted hour.
                if (hour > 12)
                    return {E_AD5056_DATE_TIME, {hour, minute, second}, 3};
                hour = (hour == 12 ? 0 : hour) + parts.ampm;
            }
            if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
                return {E_AD5056_DATE_TIME, {hour, minute, second}, 3};
        }
        // Fits an int32_t in both modes: the check above or ad0_carry_time keeps the parts within
        // 23:59:59, which is 86399000 ms.
        int32_t t = ((hour * 60 + minute) * 60 + second) * 1000;
        if (is_absolute) {
            // A zone in the text takes the place of the session's. The result may leave the day:
            // 01:00 with a zone of 2 hours gives -3600000 ms.
            if (parts.bits & kZone) {
                t -= parts.zone_minutes * kMinuteMs;
            } else {
                // zone_offset is handed d, so the local time has to be stored before the call; it
                // is overwritten just below.
                d.dn_time = t;
                t -= 1000 * zone_offset(*cb, TM_LOCAL_TIME, d);
            }
        }
        d.dn_time = t;
        d.dn_status |= AD_DN_TIMESPEC;
        // Called only when the text gave a day.
        if (is_absolute && (parts.bits & kDay))
            adu_1normldate(&d);
    }

    if (!is_absolute) {
        adu_2normldint(&d);
        // The year is tested again because normalizing may change it after the first check.
        if (d.dn_year < -kMaxIntervalYears || d.dn_year > kMaxIntervalYears)
            return refuse(E_AD505A_INTERVAL_YEARS, d.dn_year);
    }
    return {};
}

// Reads the tokens into parts: the interval layout, or the first template
// that fits and the time behind it.
int32_t read_parts(const ADF_CB &cb, Tokens &t, ADU_DATE_PARTS &parts)
{
    // Stays 0 until an order is applied, so a template that is matched and then dropped has used
    // up no values.
    int cursor = 0;
    if (t.unit) {
        parts.mode = kIntervalMode;
        char order[2 * kMaxTokens + 8];
        const int32_t code = ad0_intrvl_tmplt(t, order);
        if (code != 0)
            return code;
        return ad0_apply_tmplt(order, t, cursor, parts) ? 0 : E_AD5052_DATE_SYNTAX;
    }
    parts.mode = kAbsoluteMode;
    const ADU_TEMPLATE *match = nullptr;
    for (const ADU_TEMPLATE *e = Adu_multi_tmplts[cb.adf_dfmt]; e->t_pattern != nullptr; ++e) {
        const std::size_t n = std::strlen(e->t_pattern);
        // Templates are tried in table order and the first fit wins, so the order of entries
        // matters. Without a colon the pattern must cover all tokens; with one, a prefix is enough
        // and the rest must be a time.
        if (std::strncmp(t.text, e->t_pattern, n) == 0 && (t.colon || t.text[n] == '\0')) {
            match = e;
            break;
        }
    }
    const char *rest = t.text;
    if (match != nullptr)
        rest += std::strlen(match->t_pattern);
    // A rest that starts with ':' means the template took the first number of a time. For "10:30",
    // tokens "n:n", a pattern "n" would do that; the match is dropped and the whole text is read
    // as a time.
    if (match == nullptr || *rest == ':') {
        if (!t.colon)
            return E_AD5052_DATE_SYNTAX;
        rest = t.text;
    } else if (!ad0_apply_tmplt(match->t_order, t, cursor, parts)) {
        return E_AD5052_DATE_SYNTAX;
    }
    // A word that stands for the clock takes no time behind it.
    if (t.colon && (parts.mode == kClockMode || !ad0_time_tmplt(rest, t, cursor, parts)))
        return E_AD5052_DATE_SYNTAX;
    return 0;
}

}  // namespace

extern "C" DB_STATUS adu_14strtodate(ADF_CB *cb, DB_DATA_VALUE *text, DB_DATA_VALUE *result)
{
    int32_t count = 0;
    char *address = nullptr;
    DB_STATUS status = adu_lenaddr(cb, text, &count, &address);
    if (status != E_DB_OK)
        return status;
    // Quotes the caller's text, not the buffer, whose words are lower-cased by tokenize.
    auto syntax = [&](int32_t code) { return adu_error(cb, code, 2, count, address); };
    if (count > kMaxText)
        return syntax(E_AD5052_DATE_SYNTAX);
    if (result->db_length < AD_DN_LENGTH || result->db_data == nullptr)
        return adf::bad_length(cb);
    // read_parts uses the format as an index without a check of its own.
    if (cb->adf_dfmt < DB_US_DFMT || cb->adf_dfmt > DB_MLT4_DFMT)
        return adu_error(cb, E_AD5060_DATE_FORMAT, 2, 4, &cb->adf_dfmt);

    char buffer[kMaxText + 1];
    STlcopy(address, buffer, static_cast<size_t>(count));
    Tokens tokens;
    // Text without tokens never calls add(), which otherwise writes the terminator.
    tokens.text[0] = '\0';
    int32_t code = tokenize(buffer, tokens);
    if (code != 0)
        return syntax(code);
    ADU_DATE_VALUE d{};
    if (!tokens.empty) {
        ADU_DATE_PARTS parts{};
        code = read_parts(*cb, tokens, parts);
        if (code == E_AD5059_INTERVAL_AMPM)
            return adu_error(cb, code, 0);
        if (code != 0)
            return syntax(code);
        // The status is looked at before the refusal, because a failed clock read comes back with
        // refusal code 0.
        const Refusal refusal = ad0_build_date(cb, parts, d, &status);
        if (status != E_DB_OK)
            return status;
        if (refusal.code == E_AD5052_DATE_SYNTAX)
            return syntax(refusal.code);
        if (refusal.code == E_AD5059_INTERVAL_AMPM)
            return adu_error(cb, refusal.code, 0);
        // Each argument is a pair of length and address, hence twice nargs; the pairs beyond that
        // count are not part of the message.
        if (refusal.code != 0)
            return adu_error(cb, refusal.code, 2 * refusal.nargs, 4, &refusal.args[0], 4,
                             &refusal.args[1], 4, &refusal.args[2]);
    }
    // Reached only on success, so a refused text leaves the result untouched.
    write_date(adf::bytes_of(*result), d);
    return E_DB_OK;
}
