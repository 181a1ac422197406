// One line of display text for a value under a single-line format: numbers
// through the portability layer's conversions, strings through the text
// helpers, dates under their templates, and dates under other formats and
// every other datatype through the general conversion to text; nulls as the
// session's null string; justification and mirroring.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <portlayer/cv.h>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "base/formats/format_shared.h"

namespace {

// Turns one value into a counted line of text in the caller's longtext display. fmt_format checks
// the call, the row count and the display's room, then sends nulls to show_null, numbers to
// f_format and strings to f_string. Dates go to f_fmtdate first and, unless the format is a date
// template, through f_string again with the display as both source and target. f_format gets its
// digits and its zero, negative and fraction flags from f_cvta and then places them. The checks
// come first because the later steps write to the display without repeating most of them.
constexpr int32_t kMaxNumberWidth = 255;   // the widest number text

bool is_number_type(int32_t type)
{
    return type == DB_MNY_TYPE || type == DB_DEC_TYPE || type == DB_INT_TYPE || type == DB_FLT_TYPE;
}

bool is_string_type(int32_t type)
{
    return type == DB_CHA_TYPE || type == DB_VCH_TYPE || type == DB_CHR_TYPE || type == DB_TXT_TYPE;
}

/* Places the first n characters of text into the w positions at text by
 * the format's sign; with no sign `unsigned_place` decides. */
void place_by_sign(const FMT *fmt, char *text, int32_t n, int32_t w, void (*unsigned_place)(char *, int32_t, char *, int32_t))
{
    switch (fmt->fmt_sign) {
    case 1: f_strrgt(text, n, text, w); break;
    case 2: f_strlft(text, n, text, w); break;
    case 3: f_strctr(text, n, text, w); break;
    default:
        if (unsigned_place != nullptr)
            unsigned_place(text, n, text, w);
        break;
    }
}

// Has the signature of the f_str helpers so that place_by_sign can take it. When src and dst are
// the same only the blank fill is left to do; memmove allows for a partial overlap.
void pad_right(char *src, int32_t srclen, char *dst, int32_t dstlen)
{
    if (src != dst)
        std::memmove(dst, src, static_cast<std::size_t>(std::min(srclen, dstlen)));
    if (srclen < dstlen)
        std::memset(dst + srclen, ' ', static_cast<std::size_t>(dstlen - srclen));
}

void show_null(ADF_CB *cb, const FMT *fmt, int32_t type, DB_DATA_VALUE *display, int32_t columns)
{
    char *text = display::text(display);
    display::set_count(display, columns);
    const int32_t m = cb->adf_nullstr == nullptr ? 0 : cb->adf_nullstr_len;
    // A null string that does not fit is replaced by blanks, not cut: 6 characters in 4 columns
    // show as 4 blanks.
    if (m > columns) {
        std::memset(text, ' ', static_cast<std::size_t>(columns));
        return;
    }
    int32_t sign = fmt->fmt_sign;
    if (sign == 0)
        sign = type == DB_MNY_TYPE || type == DB_INT_TYPE || type == DB_FLT_TYPE ? 1 : 2;
    if (sign == 1)
        f_strrgt(cb->adf_nullstr, m, text, columns);
    else if (sign == 2)
        f_strlft(cb->adf_nullstr, m, text, columns);
    else
        f_strctr(cb->adf_nullstr, m, text, columns);
}

// Writes w characters without looking at the display's capacity, so the caller must have checked
// that w fits.
void fill_stars(DB_DATA_VALUE *display, int32_t w)
{
    display::set_count(display, w);
    std::memset(display::text(display), '*', static_cast<std::size_t>(w));
}

/* Whether the packed decimal's integer digits (the first p - s of p) are
 * all zero. */
bool packed_below_one(const unsigned char *packed, int32_t p, int32_t s)
{
    // With p = 5 and s = 2 the nibbles 0 to 2 are tested; with p = 4 and s = 2 the pad nibble is
    // skipped and nibbles 1 and 2 are tested. When p equals s there are no integer digits and the
    // answer is true.
    for (int32_t digit = 0; digit < p - s; ++digit) {
        // p odd: digits start at the high nibble; p even: a leading pad nibble.
        const int32_t nibble = digit + (p % 2 == 0 ? 1 : 0);
        const unsigned char byte = packed[nibble / 2];
        if (((nibble % 2 == 0) ? byte >> 4 : byte & 0x0f) != 0)
            return false;
    }
    return true;
}

}  // namespace

namespace display {

// The pointers are tested before check_kind and fmt_size make use of them. rows and columns count
// only when the status is E_DB_OK.
DB_STATUS check_call(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, const DB_DATA_VALUE *display,
                     int32_t *rows, int32_t *columns)
{
    if (fmt == nullptr || value == nullptr || value->db_data == nullptr || display == nullptr ||
        display->db_data == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    const DB_STATUS kind = check_kind(cb, display);
    if (kind != E_DB_OK)
        return kind;
    return fmt_size(cb, fmt, value, rows, columns);
}

}  // namespace display

// Returns 0 when text holds the number and 1 when the conversion failed. Money, integers and
// floats go through a double, while decimals stay packed and are compared with a zero of their own
// kind. The three flags describe the value itself, before any rounding to the digits shown.
extern "C" int32_t f_cvta(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, char *text, int32_t *is_zero,
                          int32_t *is_negative, int32_t *is_fraction)
{
    text[0] = '\0';
    *is_zero = *is_negative = *is_fraction = 0;
    const int32_t type = std::abs(value->db_datatype);
    const char decimal = display::decimal_char(cb);
    const int32_t width = std::min(fmt->fmt_width, kMaxNumberWidth);
    if (type == DB_MNY_TYPE || type == DB_INT_TYPE || type == DB_FLT_TYPE) {
        unsigned char work[sizeof(double) + 1] = {};
        const bool nullable = value->db_datatype < 0;
        // A nullable datatype is the negative of its base type and has one more byte for the null
        // mark, hence 9 bytes and -DB_FLT_TYPE. The target is made nullable like the source.
        DB_DATA_VALUE f8 = {work, nullable ? 9 : 8,
                            static_cast<DB_DT_ID>(nullable ? -DB_FLT_TYPE : DB_FLT_TYPE), 0};
        if (adc_getempty(cb, &f8) != E_DB_OK || adc_cvinto(cb, value, &f8) != E_DB_OK)
            return 1;
        double number = 0;
        // work is a byte array with no alignment for a double, so the value is copied out instead
        // of read through a cast pointer.
        std::memcpy(&number, work, sizeof number);
        *is_zero = number == 0;
        *is_negative = number < 0;
        *is_fraction = number != 0 && number > -1 && number < 1;
        char letter = 'f';
        if (fmt->fmt_type != FMT_NUMERIC_TEMPLATE) {
            letter = static_cast<char>(fmt->fmt_var.fmt_value & 0xff);
            if (letter == 'i')
                letter = 'f';
            else if (letter == 'I')
                letter = 'F';
        }
        int16_t length = 0;
        CVfa(number, width, fmt->fmt_prec, letter, decimal, text, &length);
        return 0;
    }
    if (type != DB_DEC_TYPE)
        return 1;
    const int32_t p = value->db_prec / 256;
    const int32_t s = value->db_prec % 256;
    // The facility checks the length against the precision (at most 16
    // bytes, and one more for the null byte).
    if (adc_lenchk(cb, 0, value, nullptr) != E_DB_OK)
        return 1;
    unsigned char zero_bytes[18] = {};
    // zero_bytes is about to be filled at the value's own length, so a longer value must be turned
    // away first.
    if (value->db_length > static_cast<int32_t>(sizeof zero_bytes))
        return 1;
    // The zero has the value's datatype, length and precision, so adc_compare sees two like
    // operands and the sign of order gives the sign of the value.
    DB_DATA_VALUE zero = {zero_bytes, value->db_length, value->db_datatype, value->db_prec};
    int32_t order = 0;
    if (adc_getempty(cb, &zero) != E_DB_OK || adc_compare(cb, value, &zero, &order) != E_DB_OK)
        return 1;
    *is_zero = order == 0;
    *is_negative = order < 0;
    *is_fraction = order != 0 && packed_below_one(static_cast<unsigned char *>(value->db_data), p, s);
    int32_t length = 0;
    // A value the width cannot hold shows stars rather than an empty field.
    return CVpka(value->db_data, p, s, decimal, width, fmt->fmt_prec, 1, text, &length) == 0 ? 0 : 1;
}

namespace {

// The work of f_format.
DB_STATUS format_plain(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *display)
{
    const int32_t w = fmt->fmt_width;
    char *out = display::text(display);
    display::set_count(display, w);
    if (fmt->fmt_type == FMT_B) {
        std::memset(out, ' ', static_cast<std::size_t>(w));
        return E_DB_OK;
    }
    if (w > kMaxNumberWidth) {
        fill_stars(display, w);
        return afe_error(cb, W_FM1000_NO_ROOM, 0);
    }
    // Holds the 255 characters that f_cvta allows at most, and the terminator. Wider formats have
    // already left with stars.
    char number[kMaxNumberWidth + 2];
    int32_t is_zero = 0, is_negative = 0, is_fraction = 0;
    if (f_cvta(cb, value, fmt, number, &is_zero, &is_negative, &is_fraction) != 0) {
        // The failed conversion's error stays in the error block.
        fill_stars(display, w);
        return E_DB_OK;
    }
    if (fmt->fmt_type == FMT_NUMERIC_TEMPLATE) {
        // A value that rounds to zero in the digits shown is shown as zero
        // (no "-0", which would read back as another display).
        if (std::strpbrk(number, "123456789*") == nullptr) {
            // For example -0.004 shown with two decimals as -0.00 has no digit from 1 to 9, so the
            // flags from f_cvta are replaced. The star in the searched set keeps a starred
            // overflow from passing for zero.
            is_zero = 1;
            is_negative = 0;
            is_fraction = 0;
        }
        // f_nt gets the start of the display, count included. A nonzero result is itself the error
        // code, and stars replace whatever was built.
        const DB_STATUS built = f_nt(cb, number, fmt, static_cast<uint16_t *>(display->db_data),
                                     is_zero, is_negative, is_fraction);
        if (built != 0) {
            fill_stars(display, w);
            return afe_error(cb, built, 0);
        }
        place_by_sign(fmt, out, w, w, nullptr);
        return E_DB_OK;
    }
    const auto n = static_cast<int32_t>(std::strlen(number));
    // Without a sign the G format sets the number against the right edge by its own length. A text
    // longer than w keeps its first w characters.
    if (fmt->fmt_sign == 0 && fmt->fmt_type == FMT_G) {
        const int32_t shown = std::min(n, w);
        std::memset(out, ' ', static_cast<std::size_t>(w - shown));
        std::memcpy(out + w - shown, number, static_cast<std::size_t>(shown));
        return E_DB_OK;
    }
    // The text is first laid at the left and filled with blanks, then all w positions are placed
    // in place, to the right when the format has no sign.
    std::memcpy(out, number, static_cast<std::size_t>(std::min(n, w)));
    std::memset(out + std::min(n, w), ' ', static_cast<std::size_t>(w - std::min(n, w)));
    place_by_sign(fmt, out, w, w, f_strrgt);
    return E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS f_format(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *display)
{
    return afe::entry_guarded(cb, [&] { return format_plain(cb, value, fmt, display); });
}

// Lays a string out in the display by the kind of format, then places it by sign and mirrors it if
// asked. A format width of 0 means the width comes from the text, limited by the display's
// capacity. value may be the display itself, as it is for dates.
extern "C" DB_STATUS f_string(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *display,
                              int32_t ctlflag)
{
    int32_t w = fmt->fmt_width;
    char *out = display::text(display);
    const int32_t capacity = display::capacity(display);
    if (fmt->fmt_type == FMT_B) {
        w = std::min(w, capacity);
        display::set_count(display, w);
        std::memset(out, ' ', static_cast<std::size_t>(w));
        return E_DB_OK;
    }
    char *text = nullptr;
    int32_t length = 0;
    f_strlen(value, &text, &length);
    // A value laid out over the display itself (a date's text) is copied
    // first: the layout may write ahead of what it reads.
    char own_copy[display::kDateTextBytes];
    if (text != nullptr && text >= out && text < out + capacity) {
        length = std::min(length, static_cast<int32_t>(sizeof own_copy));
        std::memcpy(own_copy, text, static_cast<std::size_t>(length));
        text = own_copy;
    }
    // The room offered to the layout: the format's width, or the whole capacity when that is 0,
    // and in no case more than the capacity.
    const int32_t a = std::min(w > 0 ? w : capacity, capacity);
    int32_t n = a;
    switch (fmt->fmt_type) {
    case FMT_C:
        n = f_strCformat(&text, &length, out, a, ctlflag);
        if (w == 0)
            w = f_lentrmwhite(out, n);
        break;
    case FMT_CF:
    case FMT_CFE:
    case FMT_CJ:
    case FMT_CJE:
    case FMT_CU:
    case FMT_Q: {
        if (w == 0)
            w = f_lentrmwhite(text, length);
        w = std::min(w, capacity);
        // A one-line fold with a workspace of its own: text that does not fit in w is dropped,
        // because nobody asks for a second line.
        FMT_WORKSPACE ws = {w, length, text};
        // The quote state is process-wide, so what an earlier fold left behind must be cleared
        // before this line is cut.
        F_inquote = 0;
        f_colfmt(&ws, static_cast<char *>(display->db_data), w, fmt->fmt_type, 0, 0);
        n = w;
        break;
    }
    case FMT_T:
        n = f_strT(&text, &length, out, a);
        if (w == 0)
            w = n;
        break;
    case FMT_STRING_TEMPLATE: {
        w = std::min(w, capacity);
        // Each position has two bytes in fmt_codes, of which the first is used. A literal takes no
        // character from the text: 5551234 with a literal dash in the fourth of eight positions
        // gives 555-1234. Once the text runs out, blanks are checked and stored instead.
        for (int32_t i = 0; i < w; ++i) {
            const unsigned char code = fmt->fmt_codes[2 * i];
            if (fmt->fmt_attrs[i] & FMT_ST_LITERAL) {
                out[i] = static_cast<char>(code);
                continue;
            }
            char c = ' ';
            if (length > 0) {
                c = *text++;
                --length;
            }
            f_chkclass(&c, code, fmt->fmt_classes);
            out[i] = c;
        }
        display::set_count(display, w);
        // Template text leaves here, so it is neither placed by sign nor mirrored.
        return E_DB_OK;
    }
    default:
        break;
    }
    w = std::min(w, capacity);
    display::set_count(display, w);
    place_by_sign(fmt, out, std::min(n, w), w, pad_right);
    // Mirroring comes last because it must reverse the placed line, with its blanks, over the full
    // width.
    int32_t reversed = 0;
    fmt_isreversed(cb, fmt, &reversed);
    if (reversed)
        f_revrsbuf(w, 1, out);
    return E_DB_OK;
}

namespace {

// The work of fmt_format.
DB_STATUS format_value(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, DB_DATA_VALUE *display, int32_t ctlflag)
{
    int32_t rows = 0, columns = 0;
    const DB_STATUS checked_call = display::check_call(cb, fmt, value, display, &rows, &columns);
    if (checked_call != E_DB_OK)
        return checked_call;
    // More than one row needs the workspace calls of folding, not this one. The 6 counts the size
    // and pointer arguments that follow, two for each of three values.
    if (rows != 1)
        return afe_error(cb, E_FM6008_NOT_ONE_ROW, 6, 4, &fmt->fmt_type, 4, &fmt->fmt_width, 4,
                         &fmt->fmt_prec);
    // This must come before the null test, since show_null fills all columns without checking for
    // room.
    const DB_STATUS room = display::check_capacity(cb, display, columns);
    if (room != E_DB_OK)
        return room;
    const int32_t type = std::abs(value->db_datatype);
    int32_t is_null = 0;
    const DB_STATUS checked = adc_isnull(cb, value, &is_null);
    if (checked != E_DB_OK)
        return checked;
    if (is_null) {
        show_null(cb, fmt, type, display, columns);
        return E_DB_OK;
    }
    if (type == DB_DTE_TYPE) {
        const DB_STATUS dated = f_fmtdate(cb, value, fmt, display);
        // f_fmtdate has left the date's text in the display. Under a template that is final; under
        // other formats f_string lays the same bytes out again.
        if (dated != E_DB_OK || fmt->fmt_type == FMT_DATE_TEMPLATE)
            return dated;
        return f_string(cb, display, fmt, display, ctlflag);
    }
    if (is_number_type(type))
        return f_format(cb, value, fmt, display);
    if (is_string_type(type))
        return f_string(cb, value, fmt, display, ctlflag);
    // The remaining datatypes are converted straight into the display; the format's sign and kind
    // play no part.
    return afe_cvinto(cb, value, display);
}

}  // namespace

extern "C" DB_STATUS fmt_format(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, DB_DATA_VALUE *display,
                                int32_t ctlflag)
{
    return afe::entry_guarded(cb, [&] { return format_value(cb, fmt, value, display, ctlflag); });
}
