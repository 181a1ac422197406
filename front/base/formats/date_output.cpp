// Dates shown under date templates: a template is a picture of the moment
// Sunday 3 February 1901 16:05:06, and every date is written the same way,
// element by element, with its names, ordinal suffixes, am/pm and unit
// words; an interval is shown in exactly the units its template names.
// Serves fmt_format for dates; the number and word writers serve the
// template input as well.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "fe_datatypes.h"
#include "base/formats/format_shared.h"

namespace {

constexpr int32_t kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kSecond = 5;   // minute: 4
constexpr int32_t kElements = 6;

// Seconds of each unit of an interval: a year is 365.2425 days and a
// month a twelfth of it.
constexpr int64_t kUnitSeconds[kElements] = {31'556'952, 2'629'746, 86'400, 3'600, 60, 1};

constexpr int32_t kDigitsOfInt64 = 20;   // "-9223372036854775808"
constexpr int32_t kDateTextLength = 25;  // the "c" conversion's text of a date

// What the walk writes into: a buffer of exactly the field's width; a
// write that would pass it marks the field as not fitting.
class Field {
public:
    explicit Field(int32_t width) : bytes_(static_cast<std::size_t>(std::max(width, 0)) + 1) {}

    char *begin() { return bytes_.data(); }
    int32_t length() const { return static_cast<int32_t>(at_ - bytes_.data()); }
    bool overflowed() const { return overflowed_; }

    // Room for n more characters at the current position (false, and the
    // field marked, when there is none).
    bool room(int32_t n)
    {
        if (overflowed_ || length() + n > width())
            overflowed_ = true;
        return !overflowed_;
    }
    void put(char c)
    {
        if (room(1))
            *at_++ = c;
    }
    void put_blanks(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            put(' ');
    }
    // A number through f_formnumber: right-aligned over the pad positions
    // when it fits their width, else written on from the current position.
    int32_t number(int64_t value, int32_t width)
    {
        char digits[kDigitsOfInt64 + 1];
        const auto end = std::to_chars(digits, digits + kDigitsOfInt64, value).ptr;
        const auto n = static_cast<int32_t>(end - digits);
        const int32_t over = std::min(width, length() + 1);   // never before the field
        if (!room(n <= over ? 1 : n))
            return n;
        return f_formnumber(value, over, &at_);
    }
    int32_t word(DATE_KEYWORD *table, int32_t index, char *pattern)
    {
        if (!room(static_cast<int32_t>(std::strlen(table[index].dk_text))))
            return 0;
        return f_formword(table, index, pattern, &at_);
    }
    void copy(const char *text, int32_t n)
    {
        if (room(n)) {
            std::memcpy(at_, text, static_cast<std::size_t>(n));
            at_ += n;
        }
    }

private:
    int32_t width() const { return static_cast<int32_t>(bytes_.size()) - 1; }

    std::vector<char> bytes_;
    char *at_ = bytes_.data();
    bool overflowed_ = false;
};

// The parts of the date to show: year, month, day, hour, minute, second.
struct Parts {
    int64_t at[kElements] = {};
};

// The "c" conversion of a date into c(25) in the year-month-day layout;
// its instance is looked up once per process.
DB_STATUS date_text(ADF_CB *cb, DB_DATA_VALUE *date, char (&text)[kDateTextLength])
{
    static int16_t instance = -1;
    DB_DATA_VALUE result = {text, kDateTextLength, DB_CHR_TYPE, 0};
    DB_DATA_VALUE *given[1] = {date};
    AFE_OPERS operands = {1, given};
    if (instance < 0) {
        int16_t opid = 0;
        DB_STATUS status = afe_opid(cb, "c", &opid);
        if (status != E_DB_OK)
            return status;
        ADI_FI_ENTRY entry{};
        DB_DATA_VALUE described = result;
        status = afe_fdesc(cb, opid, &operands, nullptr, &described, &entry);
        if (status != E_DB_OK)
            return status;
        instance = entry.adi_finstid;
    }
    afe::Restore<int32_t> keep_format(cb->adf_dfmt);
    cb->adf_dfmt = DB_FIN_DFMT;
    return afe_clinstd(cb, instance, &operands, &result);
}

int64_t digits_at(const char *text, int32_t at, int32_t n)
{
    int64_t value = 0;
    for (int32_t i = at; i < at + n; ++i)
        value = value * 10 + (fmt::is_digit(text[i]) ? text[i] - '0' : 0);
    return value;
}

// The parts of an absolute date or an interval; a date with time is read
// back from its local-time text.
DB_STATUS read_parts(ADF_CB *cb, DB_DATA_VALUE *date, const ADU_DATE_VALUE &d, Parts &parts)
{
    if ((d.dn_status & (AD_DN_ABSOLUTE | AD_DN_TIMESPEC)) == (AD_DN_ABSOLUTE | AD_DN_TIMESPEC)) {
        char text[kDateTextLength];
        const DB_STATUS status = date_text(cb, date, text);
        if (status != E_DB_OK)
            return status;
        // "yyyy-mm-dd hh:mm:ss"
        constexpr int32_t kPlaces[kElements][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
        for (int32_t i = 0; i < kElements; ++i)
            parts.at[i] = digits_at(text, kPlaces[i][0], kPlaces[i][1]);
        return E_DB_OK;
    }
    parts.at[kYear] = d.dn_year;
    parts.at[kMonth] = d.dn_month;
    parts.at[kDay] = int64_t{d.dn_highday} * 65536 + d.dn_lowday;
    parts.at[kSecond] = d.dn_time / 1000;
    return E_DB_OK;
}

// An interval in exactly the units the template names: its seconds,
// rounded by half the smallest unit, then shared out from the year down.
void share_interval(const FMT *fmt, Parts &parts)
{
    int64_t total = parts.at[kSecond];
    for (int32_t i = kYear; i <= kDay; ++i)
        total += parts.at[i] * kUnitSeconds[i];
    int32_t smallest = -1;
    for (int32_t i = kYear; i <= kSecond; ++i)
        if (fmt::has_date_flag(fmt, FMT_DATE_YEAR + i))
            smallest = i;
    if (smallest >= 0 && smallest < kSecond) {
        const int64_t half = kUnitSeconds[smallest] / 2;
        total += total > 0 ? half : -half;
    }
    for (int32_t i = kYear; i <= kSecond; ++i) {
        parts.at[i] = 0;
        if (!fmt::has_date_flag(fmt, FMT_DATE_YEAR + i))
            continue;
        parts.at[i] = i == kSecond ? total : total / kUnitSeconds[i];
        total -= parts.at[i] * kUnitSeconds[i];
    }
}

int32_t length_of(const char *text) { return static_cast<int32_t>(std::strlen(text)); }

// Walks the template and writes the date into the field.
void lay_out(const FMT *fmt, bool interval, const Parts &parts, Field &out)
{
    const auto &v = parts.at;
    const char *t = fmt->fmt_var.fmt_template;
    int32_t pad = 0;     // zeros and blanks in front of an element
    int32_t slack = 0;   // positions that elements and names left unused
    int32_t last_element = -1;   // the element shown last, and its value
    int64_t last_value = 0;
    char word[F_WORD_MAX + 1];
    const auto slack_of = [&slack, &pad](int32_t nominal, int32_t digits) {
        slack += nominal - std::max(digits, pad + 1);
    };
    while (*t != '\0' && !out.overflowed()) {
        const char c = *t;
        int32_t element = -1;
        int64_t shown = 0;
        if (c == '0' || c == ' ') {
            out.put(c);
            ++pad;
            ++t;
            continue;
        }
        if (fmt::is_four_digit_year(t)) {
            element = kYear;
            shown = v[kYear];
            out.copy("000", 3);
            out.number(shown, 4);
            t += 4;
        } else if (fmt::is_24_hour(t)) {
            element = kHour;
            shown = v[kHour];
            out.put('0');
            out.number(shown, 2);
            t += 2;
        } else if (fmt::is_element_digit(c)) {
            element = c - '1';
            shown = v[element];
            int32_t nominal = 2;
            if (!interval && element == kYear) {
                shown %= 100;
            } else if (!interval && element == kHour) {
                shown = shown % 12 == 0 ? 12 : shown % 12;
            } else if (!interval && element == kDay && !fmt::has_date_flag(fmt, FMT_DATE_MONTH)) {
                const auto y = static_cast<int32_t>(v[kYear]), m = static_cast<int32_t>(v[kMonth]),
                           d = static_cast<int32_t>(v[kDay]);
                const bool year = fmt::has_date_flag(fmt, FMT_DATE_YEAR);
                shown = year ? f_dayofyear(y, m, d) : f_daysince1582(y, m, d);
                nominal = year ? 3 : 6;
            }
            const int32_t digits = out.number(shown, pad + 1);
            if (!(interval && element == kDay))
                slack_of(nominal, digits);
            ++t;
        } else if (c == '\\' && t[1] != '\0') {
            out.put(t[1]);
            t += 2;
            pad = 0;
            continue;
        } else if (c == '|') {
            if (slack > 0)
                out.put_blanks(slack);
            slack = 0;
            pad = 0;
            ++t;
            continue;
        } else if (!fmt::is_letter(c)) {
            out.put(c);
            pad = 0;
            ++t;
            continue;
        } else {
            const char *start = t;
            char *cursor = const_cast<char *>(t);
            const int32_t length = f_getword(&cursor, 0, word);
            t = cursor;
            char kind = 0;
            int32_t value = 0;
            if (length > F_WORD_MAX || !f_dkeyword(word, &kind, &value)) {
                out.copy(start, length);
            } else if (kind == 'd') {
                const auto day = f_daysince1582(static_cast<int32_t>(v[kYear]),
                                                static_cast<int32_t>(v[kMonth]),
                                                static_cast<int32_t>(v[kDay]));
                const int32_t dow = (day % 7 + 7) % 7;
                if (length == F_dowlen)
                    slack += F_dowmax - out.word(F_Fulldow, dow, word);
                else
                    out.word(length == 2 ? F_Abdow : F_Abbrdow, dow, word);
            } else if (kind == 'm') {
                const auto month = static_cast<int32_t>(std::clamp<int64_t>(v[kMonth], 1, 12)) - 1;
                if (length == F_monlen)
                    slack += F_monmax - out.word(F_Fullmon, month, word);
                else
                    out.word(F_Abbrmon, month, word);
            } else if (kind == 'o') {
                out.word(F_Ordinal, static_cast<int32_t>((last_value % 100 + 100) % 100), word);
            } else if (kind == 'p') {
                const int32_t pm = v[kHour] >= 12 ? 1 : 0;
                out.word(length == F_pmlen ? F_Fullpm : F_Abbrpm, pm, word);
            } else if (interval && last_element == value % 6) {
                out.word(last_value == 1 ? F_Fullunit : F_SFullunit, value % 6, word);
            } else {
                out.copy(start, length);
            }
        }
        if (element >= 0) {
            last_element = element;
            last_value = shown;
        }
        pad = *t == ' ' ? -1 : 0;
    }
}

}  // namespace

extern "C" int32_t f_formnumber(int64_t value, int32_t width, char **p)
{
    if (p == nullptr || *p == nullptr)
        return 0;
    char digits[kDigitsOfInt64 + 1];
    const auto end = std::to_chars(digits, digits + kDigitsOfInt64, value).ptr;
    const auto n = static_cast<int32_t>(end - digits);
    char *start = n <= width ? *p - (n - 1) : *p;
    std::memcpy(start, digits, static_cast<std::size_t>(n));
    *p = start + n;
    return n;
}

extern "C" int32_t f_formword(DATE_KEYWORD *table, int32_t index, char *pattern, char **p)
{
    if (table == nullptr || index < 0 || p == nullptr || *p == nullptr || table[index].dk_text == nullptr)
        return 0;
    const char *text = table[index].dk_text;
    const int32_t n = length_of(text);
    const int32_t pattern_length = pattern == nullptr ? 0 : length_of(pattern);
    for (int32_t i = 0; i < n; ++i)
        (*p)[i] = pattern_length > 0 ? fmt::in_case_of(pattern, pattern_length, text, i) : text[i];
    *p += n;
    return n;
}

extern "C" DB_STATUS f_fmtdate(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *result)
{
    f_initlen();
    if (value == nullptr || result == nullptr || result->db_data == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    // The value proper: the date's bytes whatever its null byte says.
    DB_DATA_VALUE date = afe::base_view(*value);
    const bool is_date = date.db_datatype == DB_DTE_TYPE && date.db_length >= AD_DN_LENGTH &&
                         date.db_data != nullptr;
    ADU_DATE_VALUE d{};
    if (is_date) {
        const auto *bytes = static_cast<const unsigned char *>(date.db_data);
        d.dn_status = bytes[0];
        d.dn_highday = static_cast<int8_t>(bytes[1]);
        std::memcpy(&d.dn_year, bytes + 2, 2);
        std::memcpy(&d.dn_month, bytes + 4, 2);
        std::memcpy(&d.dn_lowday, bytes + 6, 2);
        std::memcpy(&d.dn_time, bytes + 8, 4);
        date.db_length = AD_DN_LENGTH;
    }
    const bool interval = (d.dn_status & AD_DN_INTERVAL) != 0;
    if (!is_date || fmt == nullptr || fmt->fmt_type != FMT_DATE_TEMPLATE ||
        fmt->fmt_var.fmt_template == nullptr ||
        (fmt::has_date_flag(fmt, FMT_DATE_ABSOLUTE) && interval) ||
        (fmt::has_date_flag(fmt, FMT_DATE_INTERVAL) && (d.dn_status & AD_DN_ABSOLUTE) != 0))
        return afe_cvinto(cb, value, result);
    const DB_STATUS kind = display::check_kind(cb, result);
    if (kind != E_DB_OK)
        return kind;

    const int32_t width = std::min(std::max(fmt->fmt_width, 0), display::capacity(result));
    char *text = display::text(result);
    if (d.dn_status == 0) {
        std::memset(text, ' ', static_cast<std::size_t>(std::max(width, 0)));
        display::set_count(result, std::max(width, 0));
        return E_DB_OK;
    }
    Parts parts;
    const DB_STATUS read = read_parts(cb, &date, d, parts);
    if (read != E_DB_OK)
        return read;
    if (interval)
        share_interval(fmt, parts);
    Field field(fmt->fmt_width);
    lay_out(fmt, interval, parts, field);
    if (field.overflowed() || width < fmt->fmt_width) {
        std::memset(text, '*', static_cast<std::size_t>(std::max(width, 0)));
        display::set_count(result, std::max(width, 0));
        return afe_error(cb, W_FM1000_NO_ROOM, 0);
    }
    const int32_t n = field.length();
    std::memcpy(text, field.begin(), static_cast<std::size_t>(n));
    switch (fmt->fmt_sign) {
    case 1: f_strrgt(text, n, text, width); break;
    case 2: f_strlft(text, n, text, width); break;
    case 3: f_strctr(text, n, text, width); break;
    default:
        display::set_count(result, n);
        return E_DB_OK;
    }
    display::set_count(result, width);
    return E_DB_OK;
}
