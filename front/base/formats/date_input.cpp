// Dates typed under date templates: the text is read along the template,
// element by element and word by word, the parts the template leaves out
// are completed (the day 1, the current year, a day of the year or a day
// number turned into month and day), and the parts are built into a date
// text that the datatype facility converts. Serves fcvt_sql.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/cv.h>
#include <portlayer/st.h>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "fe_datatypes.h"
#include "base/formats/format_shared.h"

namespace {

constexpr int32_t kDefaultLookahead = 2000;   // characters f_getnumber looks at when not told
constexpr int32_t kNotGiven = -32767;         // a part of an absolute date not typed
constexpr int32_t kMostDigits = 11;           // more digits never fit 32 bits

// Elements by their digit in the template, '1' to '6'.
constexpr int32_t kYear = 0, kMonth = 1, kDay = 2, kHour = 3;
// An element's index is its template digit less one, so '5', the minute, is part 4 and '6', the
// second, is part 5.
constexpr int32_t kElements = 6;

const char *skip_white(const char *p)
{
    while (fmt::is_white(*p))
        ++p;
    return p;
}

// The year of "today", or the conversion's status.
DB_STATUS current_year(ADF_CB *cb, int32_t *year)
{
    char today[] = "today";
    unsigned char date[AD_DN_LENGTH] = {};
    DB_DATA_VALUE text = {today, static_cast<int32_t>(sizeof today - 1), DB_CHR_TYPE, 0};
    DB_DATA_VALUE value = {date, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    const DB_STATUS status = afe_cvinto(cb, &text, &value);
    if (status != E_DB_OK)
        return status;
    int16_t y = 0;
    // The year is a 16-bit integer at byte 2 of the date value, where f_fmtdate reads it too. The
    // byte array promises no alignment for it, hence the copy.
    std::memcpy(&y, date + 2, sizeof y);
    *year = y;
    return E_DB_OK;
}

// At the end of the typed text the found character is passed with length 0, so the message does
// not show the terminator.
DB_STATUS expected_char(ADF_CB *cb, char expected, const char *found)
{
    return afe_error(cb, E_FM2000_EXPECTED_CHAR, 4, 1, &expected, *found != '\0' ? 1 : 0, found);
}

// The row of `table` (the keyword table) whose text the word is, among the
// rows of class `kind`; null when there is none.
const DATE_KEYWORD *keyword_of_class(const char *word, int32_t length, char kind)
{
    // f_getword returns a word's full length but stores only its first F_WORD_MAX letters, so a
    // longer word must be turned away before the copy below.
    if (length > F_WORD_MAX)
        return nullptr;
    char lowered[F_WORD_MAX + 1];
    std::memcpy(lowered, word, static_cast<std::size_t>(length) + 1);
    CVlower(lowered);
    // f_dkeyword stops at the first row with the text, whatever its class. Rows of other classes
    // are passed over here, so a text that stands in two classes is found in the one the template
    // asks for.
    for (const DATE_KEYWORD *row = F_Keywords; row->dk_text != nullptr; ++row)
        if (row->dk_class == kind && std::strcmp(row->dk_text, lowered) == 0)
            return row;
    return nullptr;
}

// What the walk along the template gathers.
struct Typed {
    int32_t part[kElements] = {};
    int32_t am_pm = 0;
    // 12 am has to become hour 0, so am carries the value 0, just as when nothing was read. Only
    // this flag tells the two apart.
    bool am_pm_read = false;
};

// Reads the text along the template; 0, or the status of the error.
DB_STATUS walk(ADF_CB *cb, const char *t, const char *x, const char *x_end, Typed &typed)
{
    int32_t pad = 0;
    char template_word[F_WORD_MAX + 1];
    char text_word[F_WORD_MAX + 1];
    for (;;) {
        t = skip_white(t);
        x = skip_white(x);
        // Text that ends before the template is no error here: the parts not reached keep their
        // starting values, and complete() decides whether an absolute date can do without them.
        if (*t == '\0' || x >= x_end)
            break;
        const char c = *t;
        if (c == '0') {
            ++pad;
            ++t;
        } else if (fmt::is_four_digit_year(t) || fmt::is_24_hour(t) || fmt::is_element_digit(c)) {
            // "1901" and "16" also begin with an element digit, so they are tested first;
            // otherwise their '1' would be read as a year element.
            int32_t element = c - '1';
            if (fmt::is_four_digit_year(t)) {
                element = kYear;
                pad = 3;
                t += 4;
            } else if (fmt::is_24_hour(t)) {
                element = kHour;
                ++pad;
                t += 2;
            } else {
                ++t;
            }
            char *cursor = const_cast<char *>(x);
            // Padding fixes how many characters the number may take. Template "030201" splits the
            // text "030201" into 03, 02 and 01, as each zero gives a limit of 2; "1901" gives 4.
            // Without padding the limit is 0 and the number runs to its last digit.
            const int32_t limit = pad > 0 ? pad + 1 : 0;
            if (f_getnumber(&cursor, limit, &typed.part[element]) == 0)
                return fmt::error_with_text(cb, E_FM2001_NUMBER_MISSING, x);
            x = cursor;
            pad = 0;
        } else if (c == '\\' && t[1] != '\0') {
            if (fmt::lower(*x) != fmt::lower(t[1]))
                return expected_char(cb, t[1], x);
            ++x;
            t += 2;
        } else if (c == '|') {
            // The bar only places fill blanks in output, so it takes nothing from the text.
            ++t;
        } else if (!fmt::is_letter(c)) {
            if (*x != c)
                return expected_char(cb, c, x);
            ++x;
            ++t;
        } else {
            char *cursor = const_cast<char *>(t);
            const int32_t template_length = f_getword(&cursor, 0, template_word);
            t = cursor;
            cursor = const_cast<char *>(x);
            const int32_t text_length = f_getword(&cursor, 0, text_word);
            x = cursor;
            if (text_length == 0)
                return fmt::error_with_text(cb, E_FM2002_WORD_MISSING, template_word);
            char kind = 0;
            int32_t unused = 0;
            // The length is tested first because template_word holds a cut word when it is too
            // long, and the cut word might match a keyword.
            if (template_length > F_WORD_MAX || !f_dkeyword(template_word, &kind, &unused)) {
                // Plain words are compared over the shorter length, so either may be a beginning
                // of the other: "du" typed for "due" compares two letters and passes.
                const int32_t n = std::min({template_length, text_length, F_WORD_MAX});
                if (ZRSTbcompare(template_word, n, text_word, n, 1) != 0)
                    return afe_error(cb, E_FM2013_WORD_DIFFERS, 4, -1, template_word, -1,
                                     text_word);
                continue;
            }
            const DATE_KEYWORD *row = keyword_of_class(text_word, text_length, kind);
            if (row == nullptr || kind == 'u')
                return fmt::error_with_text(cb, E_FM2003_NOT_KEYWORD, text_word);
            // Day names and ordinal suffixes only have to be of the right class. They store
            // nothing, so a weekday is not compared with the date.
            if (kind == 'm') {
                typed.part[kMonth] = row->dk_value;
            } else if (kind == 'p') {
                typed.am_pm = row->dk_value;
                typed.am_pm_read = true;
            }
        }
    }
    if (*t == '\0') {
        x = skip_white(x);
        if (x < x_end)
            return fmt::error_with_text(cb, E_FM2001_NUMBER_MISSING, x);
    }
    return E_DB_OK;
}

// The element also indexes F_SFullunit, so the unit table must keep the order year to second.
DB_STATUS part_missing(ADF_CB *cb, int32_t element)
{
    return fmt::error_with_text(cb, E_FM2004_PART_MISSING, F_SFullunit[element].dk_text);
}

// Completes an absolute date's year, month and day by the elements the
// template has; 0, or the status of the error.
DB_STATUS complete(ADF_CB *cb, const FMT *fmt, Typed &typed)
{
    int32_t &year = typed.part[kYear], &month = typed.part[kMonth], &day = typed.part[kDay];
    const bool has_year = fmt::has_date_flag(fmt, FMT_DATE_YEAR);
    const bool has_month = fmt::has_date_flag(fmt, FMT_DATE_MONTH);
    const bool has_day = fmt::has_date_flag(fmt, FMT_DATE_DAY);
    const auto this_year = [cb, &year]() {
        return year == kNotGiven ? current_year(cb, &year) : E_DB_OK;
    };
    if (!has_day && !has_month) {
        // With time elements alone the date parts stay marked as not given; read_date then writes
        // no date text from them.
        if (!has_year)
            return E_DB_OK;
        if (year == kNotGiven)
            return part_missing(cb, kYear);
        month = day = 1;
        return E_DB_OK;
    }
    // Month without day: template "2" typed as 7 gives 1 July of the current year.
    if (!has_day) {
        if (month == kNotGiven)
            return part_missing(cb, kMonth);
        day = 1;
        return this_year();
    }
    if (day == kNotGiven)
        return part_missing(cb, kDay);
    if (has_month) {
        if (month == kNotGiven)
            return part_missing(cb, kMonth);
        return this_year();
    }
    if (has_year) {
        if (year == kNotGiven)
            return part_missing(cb, kYear);
        // The call overwrites day, so the typed number is kept for the message. Day 34 of 1901
        // becomes month 2, day 3.
        const int32_t day_of_year = day;
        if (f_monthdayofmonth(day_of_year, year, &month, &day) != 0)
            return afe_error(cb, E_FM2005_DAY_PAST_YEAR, 4, 4, &day_of_year, 4, &year);
        return E_DB_OK;
    }
    // A day with neither month nor year is a day number, the form lay_out writes with
    // f_daysince1582 for the same template.
    f_yearmonthdayofmonth(day, &year, &month, &day);
    return E_DB_OK;
}

bool has_any(const FMT *fmt, int32_t first_bit, int32_t last_bit)
{
    for (int32_t bit = first_bit; bit <= last_bit; ++bit)
        if (fmt::has_date_flag(fmt, bit))
            return true;
    return false;
}

bool digits_only(const char *text, std::size_t n)
{
    return n > 0 && std::all_of(text, text + n, [](char c) { return fmt::is_digit(c); });
}

}  // namespace

// Returns the number of digits read, leading zeros included, or 0 on failure; *p and *value change
// only on success. Blanks and the sign count towards n. From "0302" with n = 2 it reads 3, returns
// 2 and leaves *p at "02".
extern "C" int32_t f_getnumber(char **p, int32_t n, int32_t *value)
{
    if (p == nullptr || *p == nullptr || value == nullptr)
        return 0;
    const int32_t lookahead = n > 0 ? n : kDefaultLookahead;
    const char *at = *p;
    int32_t looked = 0;
    const auto within = [&at, &looked, lookahead]() { return looked < lookahead && *at != '\0'; };
    const auto take = [&at, &looked]() { ++looked; return *at++; };
    while (within() && fmt::is_white(*at))
        take();
    std::string number;
    if (within() && (*at == '+' || *at == '-'))
        number += take();
    while (within() && fmt::is_white(*at))
        take();
    int32_t digits = 0, significant = 0;
    for (; within() && fmt::is_digit(*at); ++digits) {
        const char digit = take();
        if (significant == 0 && digit == '0')
            continue;   // leading zeros are pads
        // Digits past the limit are still consumed but not stored; the count then makes the whole
        // number fail below.
        if (++significant <= kMostDigits)
            number += digit;
    }
    if (significant == 0)
        number += '0';
    int32_t converted = 0;
    // The digit count is needed because a lone "+" has become "+0" by now and would convert.
    if (digits == 0 || significant > kMostDigits || CVal(number.c_str(), &converted) != 0)
        return 0;
    *value = converted;
    *p = const_cast<char *>(at);
    return digits;
}

extern "C" int32_t f_getcurryear(ADF_CB *cb)
{
    int32_t year = 0;
    return current_year(cb, &year) == E_DB_OK ? year : 0;
}

namespace {

// The work of f_indate.
DB_STATUS read_date(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result)
{
    if (fmt == nullptr || fmt->fmt_var.fmt_template == nullptr)
        return afe_error(cb, E_FM6001_NO_TEMPLATE, 0);
    if (text == nullptr || result == nullptr || text->db_data == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    // part_missing reads a keyword text directly, and a template without words never reaches
    // f_dkeyword, which would otherwise fill the table.
    f_initlen();
    // The typed characters, NUL-terminated for the scanners.
    uint16_t count = 0;
    std::memcpy(&count, text->db_data, sizeof count);
    // The stored count is held to the value's capacity: a count of 300 in a value with room for 20
    // reads 20 characters. The inner maximum keeps the upper bound from falling below the lower,
    // which std::clamp requires.
    const int32_t n = std::clamp<int32_t>(count, 0, std::max(display::capacity(text), 0));
    const std::string typed_text(display::text(text), static_cast<std::size_t>(n));
    const char *tmpl = fmt->fmt_var.fmt_template;

    // A template of digits only takes a text of digits only, as long as the
    // template and no longer than its width (a zero-padded template: exactly
    // its length).
    const auto template_length = static_cast<int32_t>(std::strlen(tmpl));
    if (digits_only(tmpl, static_cast<std::size_t>(template_length)) &&
        (n < template_length || n > fmt->fmt_width ||
         !digits_only(typed_text.data(), typed_text.size())))
        return fmt::error_with_text(cb, E_FM2001_NUMBER_MISSING, typed_text.c_str());

    const bool interval = fmt::has_date_flag(fmt, FMT_DATE_INTERVAL);
    Typed typed;
    // Only year, month and day are set; the time parts keep their 0, so an absolute date's untyped
    // time elements count as zero.
    std::fill(typed.part, typed.part + kHour, interval ? 0 : kNotGiven);
    DB_STATUS status =
        walk(cb, tmpl, typed_text.c_str(), typed_text.c_str() + typed_text.size(), typed);
    if (status != E_DB_OK)
        return status;
    int32_t *part = typed.part;
    if (!interval) {
        // On the 12-hour clock 12 am is midnight and 12 pm noon.
        if (typed.am_pm_read)
            part[kHour] = part[kHour] == 12 ? typed.am_pm : part[kHour] + typed.am_pm;
        status = complete(cb, fmt, typed);
        if (status != E_DB_OK)
            return status;
    }

    // Six numbers of at most 11 characters and 32 characters of interval wording make 98, so
    // neither snprintf is cut short and length stays the true length.
    char built[160] = "";
    int32_t length = 0;
    // Absolute parts go out as month, day, year to suit the DB_US_DFMT set below: 3 February 1901
    // is written "2/3/1901 ".
    if (has_any(fmt, FMT_DATE_YEAR, FMT_DATE_DAY))
        length += std::snprintf(built, sizeof built, interval ? "%d yrs %d mos %d days " : "%d/%d/%d ",
                                interval ? part[0] : part[1], interval ? part[1] : part[2],
                                interval ? part[2] : part[0]);
    // One time element is enough to write all three: hour 16 alone gives "16:0:0".
    if (has_any(fmt, FMT_DATE_HOUR, FMT_DATE_SECOND))
        length += std::snprintf(built + length, sizeof built - static_cast<std::size_t>(length),
                                interval ? "%d hrs %d mins %d secs" : "%d:%d:%d", part[3], part[4],
                                part[5]);
    if (length == 0)
        return afe_error(cb, E_FM2015_NO_ELEMENT, 0);
    DB_DATA_VALUE date_text = {built, length, DB_CHR_TYPE, 0};
    afe::Restore<int32_t> keep_format(cb->adf_dfmt);
    cb->adf_dfmt = DB_US_DFMT;
    return afe_cvinto(cb, &date_text, result);
}

}  // namespace

extern "C" DB_STATUS f_indate(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result)
{
    // read_date builds a std::string, which can throw, so all its work runs inside the guard and
    // not beside it.
    return afe::entry_guarded(cb, [&] { return read_date(cb, fmt, text, result); });
}
