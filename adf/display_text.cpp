// Listing display: the column widths of a value in a terminal-style listing
// of query results (adc_tmlen) and the value as fixed-width listing text
// (adc_tmcvt): numbers right-justified in the session's widths, strings with
// control characters shown as escapes and padded, a null shown as the
// session's null string. Every writer checks the bytes it would write
// against the result's length first and writes nothing when they do not fit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dispatch.h"
#include "adf_routines.h"
#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/st.h>

namespace {

using adf::bytes_of;
using adf::load;

// adc_1tmlen_qmx reports this width and adc_2tmcvt_qmx writes exactly this many bytes, so both
// take it from here. kMoneyWidth below is shared in the same way.
constexpr int32_t kDateWidth = 25;
constexpr int32_t kMoneyWidth = 20;
constexpr int32_t kLabelWidth = 128;
// Reported as the worst width of a label by adc_1tmlen_qmx, while adc_2tmcvt_qmx writes a label in
// kLabelWidth bytes.
constexpr int32_t kLabelWorstWidth = 2000;
constexpr int32_t kMaxSettingWidth = 255;   // the widest width a session may set
constexpr int32_t kMaxSign = 4;             // characters of a currency sign

DB_STATUS too_short(ADF_CB *cb) { return adu_error(cb, E_AD1060_RESULT_TOO_SHORT, 0); }

// A negative length counts as no room, so the writers can compare a size with it directly.
int32_t capacity(const DB_DATA_VALUE &result) { return std::max(result.db_length, 0); }

// The session's character counts only when its given flag is set; otherwise a point is used.
char decimal_char(const ADF_CB &cb)
{
    return cb.adf_decimal_given ? static_cast<char>(cb.adf_decimal_char) : '.';
}

// Widths are worked out in 64 bits and clamped here, because a plain cast could turn a large one
// negative. A char column of 10000 bytes has a worst width of 40000, which is reported as 32767.
int16_t to_width(int64_t width) { return static_cast<int16_t>(std::clamp<int64_t>(width, 0, INT16_MAX)); }

// The bits a bit or bit varying descriptor holds, by its length and precision.
int64_t bit_count(const DB_DATA_VALUE &dv)
{
    // Widened before the multiplication, since eight times a 32-bit length can overflow 32 bits.
    int64_t bits = int64_t{dv.db_length} * 8;
    // A bit varying value gives up 32 bits, its first four bytes, which are not shown as bits. A
    // length of 6 with precision 0 leaves 48 - 32 = 16 bits.
    if (dv.db_datatype == DB_VBIT_TYPE)
        bits -= 32;
    // A nonzero precision is the number of bits used in the last byte, and zero means the whole
    // byte. Length 2 with precision 3 gives 16 + 3 - 8 = 11 bits.
    if (dv.db_prec != 0)
        bits += dv.db_prec - 8;
    // A bit varying length below 4 would come out negative, so it is held at zero.
    return std::max<int64_t>(bits, 0);
}

// The session's width, precision and style for floats of a length.
struct FloatFormat {
    int32_t width;
    int32_t precision;
    char style;
};

// Every length other than 4 gets the 8-byte settings, so callers must first refuse lengths other
// than 4 and 8, as show_float and adc_1tmlen_qmx do.
FloatFormat float_format(const ADF_CB &cb, int32_t length)
{
    return length == 4 ? FloatFormat{cb.adf_f4_width, cb.adf_f4_prec, cb.adf_f4_style}
                       : FloatFormat{cb.adf_f8_width, cb.adf_f8_prec, cb.adf_f8_style};
}

// Gives the session's width and the longest text an integer of this length can have, sign
// included: -128 takes 4 characters, -32768 takes 6 and -2147483648 takes 11. For another length
// it returns false and leaves both outputs unset, so the result must be tested before they are
// read.
bool integer_width(const ADF_CB &cb, int32_t length, int32_t *width, int32_t *worst)
{
    switch (length) {
    case 1:
        *width = cb.adf_i1_width;
        *worst = 4;
        return true;
    case 2:
        *width = cb.adf_i2_width;
        *worst = 6;
        return true;
    case 4:
        *width = cb.adf_i4_width;
        *worst = 11;
        return true;
    default:
        return false;
    }
}

// Writes `text` right-justified in `width` bytes (wider when the text is).
DB_STATUS right_justified(ADF_CB *cb, const DB_DATA_VALUE &result, std::string_view text,
                          int32_t width, int32_t *out_length)
{
    // Text longer than the width is written whole and not cut, so the caller must take the size
    // from out_length. For "42" in a width of 6, four blanks come first and 6 is returned.
    const int32_t written = std::max(width, static_cast<int32_t>(text.size()));
    if (written > capacity(result))
        return too_short(cb);
    unsigned char *out = bytes_of(result);
    const auto blanks = static_cast<std::size_t>(written) - text.size();
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, text.data(), text.size());
    *out_length = written;
    return E_DB_OK;
}

DB_STATUS show_integer(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                       int32_t *out_length)
{
    int32_t value, width, worst;
    // The length is tested twice: read_int must accept it, and integer_width must know a setting
    // for it. The worst width is not needed here.
    if (!adf::read_int(dv.db_data, dv.db_length, &value) ||
        !integer_width(*cb, dv.db_length, &width, &worst))
        return adf::bad_length(cb);
    // The longest 4-byte integer takes 11 characters, so 16 leaves room for the ending zero byte,
    // which the conversion to a string view relies on.
    char text[16];
    CVla(value, text);
    return right_justified(cb, result, text, width, out_length);
}

DB_STATUS show_float(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length)
{
    if (dv.db_length != 4 && dv.db_length != 8)
        return adf::bad_length(cb);
    const FloatFormat f = float_format(*cb, dv.db_length);
    // The width is a session setting, so it is checked before it reaches CVfa: text holds
    // kMaxSettingWidth characters and a zero byte, and a larger width could run past it.
    if (f.width < 1 || f.width > kMaxSettingWidth)
        return adu_error(cb, E_AD1006_BAD_OUTPUT_ARG, 0);
    // A 4-byte value is loaded as a float and then widened, because CVfa is given a double for
    // both lengths.
    const double value = dv.db_length == 4 ? load<float>(dv.db_data) : load<double>(dv.db_data);
    std::array<char, kMaxSettingWidth + 1> text{};
    int16_t length = 0;
    if (CVfa(value, f.width, f.precision, f.style, decimal_char(*cb), text.data(), &length) != 0)
        return adf::internal_error(cb);
    return right_justified(cb, result, {text.data(), static_cast<std::size_t>(length)}, f.width,
                           out_length);
}

DB_STATUS show_decimal(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                       int32_t *out_length)
{
    constexpr int32_t kMaxPrecision = 31;
    const int32_t precision = DB_PREC_TO_PREC(dv.db_prec);
    const int32_t scale = DB_PREC_TO_SCALE(dv.db_prec);
    // The precision and scale set the width and the size of the text below, so they are checked
    // before any digit is read. Precision 31 with scale 31 gives the largest width, 34, which with
    // one spare byte fills text.
    if (precision < 1 || precision > kMaxPrecision || scale < 0 || scale > precision)
        return adf::internal_error(cb);
    // Two digits go in a byte and the sign takes a half: precision 5 needs 5 / 2 + 1 = 3 bytes.
    if (dv.db_length < precision / 2 + 1)
        return adf::bad_length(cb);
    // Room for the digits, a sign, a decimal point if there is a scale, and a leading zero if all
    // digits are fraction digits. Precision 5 and scale 2 give 7, as in -123.45; precision 3 and
    // scale 3 give 6, as in -0.123. The decimal case of adc_1tmlen_qmx uses the same sum, and the
    // two must stay equal for columns to line up.
    const int32_t width = precision + 1 + (scale > 0 ? 1 : 0) + (scale == precision ? 1 : 0);
    char text[kMaxPrecision + 4];
    int32_t length = 0;
    if (CVpka(dv.db_data, precision, scale, decimal_char(*cb), width, scale, 0, text, &length) != 0)
        return adf::internal_error(cb);
    return right_justified(cb, result, {text, static_cast<std::size_t>(length)}, width, out_length);
}

// Money in whole cents, shown in units with the session's currency sign and
// precision.
DB_STATUS show_money(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length)
{
    if (dv.db_length != static_cast<int32_t>(sizeof(double)))
        return adf::bad_length(cb);
    // The length is bounded because a sign that fills all kMaxSign characters need not end in a
    // zero byte.
    const std::string_view sign(cb->adf_mfmt_sign, strnlen(cb->adf_mfmt_sign, kMaxSign));
    const auto sign_length = static_cast<int32_t>(sign.size());
    char number_text[kMoneyWidth + 1];
    int16_t length = 0;
    // The number is formatted in what the sign leaves of the 20 columns, so that both normally fit
    // together.
    if (CVfa(load<double>(dv.db_data) / 100.0, kMoneyWidth - sign_length, cb->adf_mfmt_prec, 'f',
             decimal_char(*cb), number_text, &length) != 0)
        return adf::internal_error(cb);
    std::string_view number(number_text, static_cast<std::size_t>(length));
    // Leading blanks are dropped so that a leading sign stands next to the first digit. If the
    // text is all blanks, find_first_not_of returns npos, and the minimum turns that into removing
    // everything.
    number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));

    char text[kMoneyWidth + kMaxSign];
    std::size_t n = 0;
    const bool leading = cb->adf_mfmt_locat == 0;
    // When the number and sign together would pass 20 characters, the sign is left out and the
    // number is kept whole. With a leading "$" and precision 2, 123456 cents becomes "$1234.56", 8
    // characters after 12 blanks.
    const bool with_sign = number.size() + sign.size() <= static_cast<std::size_t>(kMoneyWidth);
    if (leading && with_sign) {
        std::memcpy(text, sign.data(), sign.size());
        n = sign.size();
    }
    std::memcpy(text + n, number.data(), number.size());
    n += number.size();
    if (!leading && with_sign) {
        std::memcpy(text + n, sign.data(), sign.size());
        n += sign.size();
    }
    return right_justified(cb, result, {text, n}, kMoneyWidth, out_length);
}

// A value that another routine writes as a char value of a fixed width.
DB_STATUS show_through(ADF_CB *cb, DB_DATA_VALUE &dv, const DB_DATA_VALUE &result, int32_t width,
                       decltype(ADI_ROUTINE::dv2) writer, int32_t *out_length)
{
    // Checked before the call, because the writer is told of a buffer of exactly this width and
    // cannot see the real length of the result.
    if (width > capacity(result))
        return too_short(cb);
    // The descriptor points at the result's own bytes, so the writer fills them in place and
    // nothing is copied afterwards.
    DB_DATA_VALUE text{result.db_data, width, DB_CHA_TYPE, 0};
    const DB_STATUS status = writer(cb, &dv, &text);
    // The length is set for any status the macro does not count as a failure, and that status is
    // passed on unchanged.
    if (!DB_FAILURE_MACRO(status))
        *out_length = width;
    return status;
}

// Logical keys: every byte as a backslash and three octal digits.
DB_STATUS show_key(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                   int32_t *out_length)
{
    const int32_t length = std::max(dv.db_length, 0);
    // Compared in 64 bits, since four times the length can overflow. Once it passes, the 32-bit
    // product below fits too.
    if (int64_t{length} * 4 > capacity(result))
        return too_short(cb);
    const unsigned char *in = bytes_of(dv);
    unsigned char *out = bytes_of(result);
    for (int32_t i = 0; i < length; ++i, out += 4) {
        // The byte is split into 2, 3 and 3 bits, high bits first: 0xA5, which is 165, gives 2, 4
        // and 5 and is shown as \245.
        out[0] = '\\';
        out[1] = static_cast<unsigned char>('0' + (in[i] >> 6));
        out[2] = static_cast<unsigned char>('0' + ((in[i] >> 3) & 7));
        out[3] = static_cast<unsigned char>('0' + (in[i] & 7));
    }
    *out_length = length * 4;
    return E_DB_OK;
}

// A c value: its bytes up to a zero byte, blanks for the rest of its length
// and then up to the minimum width.
DB_STATUS show_c(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                 int32_t *out_length)
{
    const int32_t length = std::max(dv.db_length, 0);
    const int32_t written = std::max(length, cb->adf_c_width);
    if (written > capacity(result))
        return too_short(cb);
    const unsigned char *in = bytes_of(dv);
    const void *zero = std::memchr(in, 0, static_cast<std::size_t>(length));
    // Bytes after the zero byte are dropped and replaced by blanks. With length 5, a zero third
    // byte and a minimum width of 6, two bytes are copied and four blanks follow.
    const std::size_t copied = zero != nullptr ? static_cast<const unsigned char *>(zero) - in
                                               : static_cast<std::size_t>(length);
    std::memcpy(result.db_data, in, copied);
    std::memset(bytes_of(result) + copied, ' ', static_cast<std::size_t>(written) - copied);
    *out_length = written;
    return E_DB_OK;
}

// The letter of a control character shown as a backslash and a letter, or
// 0 for one shown in octal.
char escape_letter(unsigned char byte)
{
    switch (byte) {
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    // Zero can stand for "no letter" because it is not one of the letters returned above.
    default:
        return 0;
    }
}

// Counts the bytes show_byte writes for the same byte. show_string checks the room with this count
// and then writes without further checks, so a change to one function must be made in the other.
int32_t shown_size(unsigned char byte)
{
    if (CM_AttrTab[byte] & CM_A_CONTROL)
        return escape_letter(byte) != 0 ? 2 : 4;
    return byte == '\\' ? 2 : 1;
}

// Writes one byte in its shown form and returns the position after it, which show_string passes in
// for the next byte. A control character without a letter, such as one of value 1, takes four
// bytes: \001.
unsigned char *show_byte(unsigned char byte, unsigned char *out)
{
    if (CM_AttrTab[byte] & CM_A_CONTROL) {
        *out++ = '\\';
        if (const char letter = escape_letter(byte); letter != 0) {
            *out++ = static_cast<unsigned char>(letter);
        } else {
            *out++ = static_cast<unsigned char>('0' + (byte >> 6));
            *out++ = static_cast<unsigned char>('0' + ((byte >> 3) & 7));
            *out++ = static_cast<unsigned char>('0' + (byte & 7));
        }
        return out;
    }
    if (byte == '\\')
        *out++ = '\\';
    *out++ = byte;
    return out;
}

// Strings: control characters as escapes, a backslash doubled, then blanks
// up to `pad_to`.
DB_STATUS show_string(ADF_CB *cb, const unsigned char *in, int32_t count, int32_t pad_to,
                      const DB_DATA_VALUE &result, int32_t *out_length)
{
    // A first pass measures the text so that nothing is written if it does not fit. The total is
    // 64 bits wide because each byte can grow to four.
    int64_t size = 0;
    for (int32_t i = 0; i < count; ++i)
        size += shown_size(in[i]);
    // pad_to counts shown characters, so escapes use up padding. Three bytes with one tab among
    // them take 4 characters, and a pad_to of 6 then adds 2 blanks.
    const int64_t written = std::max<int64_t>(size, pad_to);
    if (written > capacity(result))
        return too_short(cb);
    unsigned char *out = bytes_of(result);
    for (int32_t i = 0; i < count; ++i)
        out = show_byte(in[i], out);
    std::memset(out, ' ', static_cast<std::size_t>(written - size));
    *out_length = static_cast<int32_t>(written);
    return E_DB_OK;
}

DB_STATUS show_fixed_string(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                            int32_t *out_length)
{
    const int32_t length = std::max(dv.db_length, 0);
    // The whole length is shown: unlike in show_c, a zero byte does not end the text but goes
    // through show_byte like the others.
    return show_string(cb, bytes_of(dv), length, std::max(cb->adf_c_width, length), result,
                       out_length);
}

// Varying strings: the signed count, cut to what the buffer holds.
DB_STATUS show_varying_string(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                              int32_t *out_length)
{
    // Two bytes are needed to read the count, and the clamp below needs an upper bound that is not
    // negative.
    if (dv.db_length < 2)
        return adf::bad_length(cb);
    // In a 12-byte value a count of 50 is cut to 10, and a negative count shows no characters.
    const int32_t count = std::clamp<int32_t>(load<int16_t>(dv.db_data), 0, dv.db_length - 2);
    // Padding goes by the declared length and not by the count, so short and long values of one
    // column take the same width unless escapes lengthen them.
    return show_string(cb, bytes_of(dv) + 2, count, std::max(cb->adf_t_width, dv.db_length - 2),
                       result, out_length);
}

}  // namespace

extern "C" DB_STATUS adc_tmlen(ADF_CB *cb, DB_DATA_VALUE *dv, int16_t *default_width,
                               int16_t *worst_width)
{
    decltype(ADI_ROUTINE::tmlen) routine = nullptr;
    if (const DB_STATUS status = adf::find_routine(cb, *dv, &ADI_ROUTINE::tmlen, ADI_SLOT_TMLEN,
                                                   "adc_tmlen", &routine);
        status != E_DB_OK)
        return status;
    // A positive type code goes straight to the type's routine. Other codes are the nullable form,
    // and the routine is given a view of the base value instead, so it does not have to deal with
    // nulls.
    if (dv->db_datatype > 0)
        return routine(cb, dv, default_width, worst_width);
    DB_DATA_VALUE base = adf::base_view(*dv);
    const DB_STATUS status = routine(cb, &base, default_width, worst_width);
    // A null is shown as the session's null string, which can be longer than any value of the
    // type, so the worst width is raised to cover it. The default width stays as the type gave it.
    if (!DB_FAILURE_MACRO(status) && *worst_width < cb->adf_nullstr_len)
        *worst_width = to_width(cb->adf_nullstr_len);
    return status;
}

extern "C" DB_STATUS adc_1tmlen_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, int16_t *default_width,
                                    int16_t *worst_width)
{
    // Lengths and settings are held in 64 bits so that 4 * length below cannot overflow; to_width
    // narrows the results at the end.
    const int64_t length = dv->db_length;
    const int64_t c_width = cb->adf_c_width;
    const int64_t t_width = cb->adf_t_width;
    int64_t width = 0;
    int64_t worst = 0;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        width = worst = kDateWidth;
        break;
    case DB_MNY_TYPE:
        width = worst = kMoneyWidth;
        break;
    case DB_DEC_TYPE: {
        const int32_t p = DB_PREC_TO_PREC(dv->db_prec);
        const int32_t s = DB_PREC_TO_SCALE(dv->db_prec);
        width = worst = p + 1 + (s > 0 ? 1 : 0) + (s == p ? 1 : 0);
        break;
    }
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        width = worst = std::max(c_width, 4 * length);
        break;
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE:
        width = worst = std::max(c_width, bit_count(*dv));
        break;
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_CHR_TYPE:
        width = std::max(c_width, length);
        // The worst case is a string in which each byte becomes a four-character octal escape.
        worst = std::max(width, 4 * length);
        break;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        // The two count bytes are not shown. A length of 12 gives a default width of at least 10
        // and a worst width of at least 4 * 12 - 8 = 40.
        width = std::max(t_width, length - 2);
        worst = std::max(4 * length - 8, width);
        break;
    case DB_INT_TYPE: {
        int32_t setting, widest;
        if (!integer_width(*cb, dv->db_length, &setting, &widest))
            return adf::bad_length(cb);
        width = setting;
        worst = widest;
        break;
    }
    case DB_FLT_TYPE:
        if (dv->db_length != 4 && dv->db_length != 8)
            return adf::bad_length(cb);
        width = worst = float_format(*cb, dv->db_length).width;
        break;
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
        width = kLabelWidth;
        worst = kLabelWorstWidth;
        break;
    default:
        return adf::unknown_datatype(cb);
    }
    *default_width = to_width(width);
    *worst_width = to_width(worst);
    return E_DB_OK;
}

extern "C" DB_STATUS adc_tmcvt(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result,
                               int32_t *out_length)
{
    decltype(ADI_ROUTINE::tmcvt) routine = nullptr;
    if (const DB_STATUS status = adf::find_routine(cb, *dv, &ADI_ROUTINE::tmcvt, ADI_SLOT_TMCVT,
                                                   "adc_tmcvt", &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv, result, out_length);
    // Nulls are tested for only when the type code is not positive; a value that is present is
    // shown from its base view exactly as in a column without nulls.
    if (!adf::is_null(*dv)) {
        DB_DATA_VALUE base = adf::base_view(*dv);
        return routine(cb, &base, result, out_length);
    }

    // A null: the null string, blank-padded to the column's default width.
    const int32_t null_length = cb->adf_nullstr != nullptr ? std::max(cb->adf_nullstr_len, 0) : 0;
    // Refuses early when even the null string alone does not fit. The full check follows once the
    // column's width is known.
    if (capacity(*result) < null_length)
        return too_short(cb);
    int16_t width = 0, worst = 0;
    // Passed the original descriptor, so adc_tmlen takes its nullable path and gives the same
    // default width as for the column's other values.
    const DB_STATUS status = adc_tmlen(cb, dv, &width, &worst);
    if (DB_FAILURE_MACRO(status))
        return status;
    // A null string of 4 characters in a column of default width 13 is followed by 9 blanks; one
    // longer than the width is written whole.
    const int32_t written = std::max<int32_t>(null_length, width);
    if (written > capacity(*result))
        return too_short(cb);
    ZRMEmove(null_length, cb->adf_nullstr, ' ', written, result->db_data);
    *out_length = written;
    return E_DB_OK;
}

extern "C" DB_STATUS adc_2tmcvt_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result,
                                    int32_t *out_length)
{
    switch (dv->db_datatype) {
    case DB_INT_TYPE:
        return show_integer(cb, *dv, *result, out_length);
    case DB_FLT_TYPE:
        return show_float(cb, *dv, *result, out_length);
    case DB_DEC_TYPE:
        return show_decimal(cb, *dv, *result, out_length);
    case DB_MNY_TYPE:
        return show_money(cb, *dv, *result, out_length);
    case DB_DTE_TYPE:
        return show_through(cb, *dv, *result, kDateWidth, adu_6datetostr, out_length);
    case DB_SEC_TYPE:
        return show_through(cb, *dv, *result, kLabelWidth, adu_3seclbltostr, out_length);
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE: {
        const int64_t written = std::max<int64_t>(cb->adf_c_width, bit_count(*dv));
        // Compared while still in 64 bits, because the bit count of a very long value does not fit
        // the 32-bit width that show_through takes. After this check the cast loses nothing.
        if (written > capacity(*result))
            return too_short(cb);
        return show_through(cb, *dv, *result, static_cast<int32_t>(written), adu_bit2str,
                            out_length);
    }
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        return show_key(cb, *dv, *result, out_length);
    case DB_CHR_TYPE:
        return show_c(cb, *dv, *result, out_length);
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
        return show_fixed_string(cb, *dv, *result, out_length);
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        return show_varying_string(cb, *dv, *result, out_length);
    default:
        return adf::unknown_datatype(cb);
    }
}
