// Any value as text: the conversion functions c(), char(), text() and
// varchar() of one and two arguments and the coercions of numbers into
// longtext (adu_ascii), and the copy coercions of numbers into character
// columns, which write numbers right-aligned in fixed fields for copy files
// (adu_copascii). Numbers are formatted into a work buffer on the stack and
// stored by the result type's rules; other types go through their family's
// routine.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "services/dispatch.h"
#include "types/families.h"
#include "types/strings/string_helpers.h"
#include <portlayer/cv.h>

using namespace adf::strings;

namespace {

// Size of the stack buffer that adu_ascii and adu_copascii hand to number_text, terminating null
// included, so a number's text may have at most 255 characters.
constexpr int32_t kNumberBuffer = 256;

// The text of an integer, float or decimal value; `not_a_number` for
// another type, 0x29999 when the value cannot be shown.
DB_STATUS number_text(ADF_CB *cb, const DB_DATA_VALUE &dv, int32_t not_a_number,
                      char (&buffer)[kNumberBuffer], int32_t *length)
{
    const char decimal = adf::decimal_char(*cb);
    switch (dv.db_datatype) {
    case DB_INT_TYPE: {
        int32_t value = 0;
        if (!adf::read_int(dv.db_data, dv.db_length, &value))
            return adf::internal_error(cb);
        CVla(value, buffer);
        *length = static_cast<int32_t>(std::strlen(buffer));
        return E_DB_OK;
    }
    case DB_FLT_TYPE: {
        double value = 0;
        // The eight-byte settings are the defaults; a four-byte float replaces all three below,
        // and another length is refused.
        int32_t width = cb->adf_f8_width;
        int32_t precision = cb->adf_f8_prec;
        char style = cb->adf_f8_style;
        if (dv.db_length == 4) {
            value = adf::load<float>(dv.db_data);
            width = cb->adf_f4_width;
            precision = cb->adf_f4_prec;
            style = cb->adf_f4_style;
        } else if (dv.db_length == 8) {
            value = adf::load<double>(dv.db_data);
        } else {
            return adf::internal_error(cb);
        }
        // A width of 255 is the largest accepted, which leaves one byte of the buffer for the null
        // that strlen needs.
        if (width < 1 || width >= kNumberBuffer)
            return adf::internal_error(cb);
        int16_t written = 0;
        if (CVfa(value, width, precision, style, decimal, buffer, &written) != 0)
            return adf::internal_error(cb);
        *length = static_cast<int32_t>(std::strlen(buffer));
        return E_DB_OK;
    }
    case DB_DEC_TYPE: {
        // db_prec packs the precision in the high byte and the scale in the low one: decimal(10,2)
        // is 10 * 256 + 2 = 2562, which splits back into 10 and 2.
        const int32_t precision = dv.db_prec / 256;
        const int32_t scale = dv.db_prec % 256;
        // Room for the digits and a sign, a decimal point if there is a scale, and a zero before
        // the point if all digits follow it: decimal(5,2) gives 7 as in "-123.45", decimal(2,2)
        // gives 5 as in "-0.12".
        const int32_t width = precision + 1 + (scale > 0 ? 1 : 0) + (scale == precision ? 1 : 0);
        int32_t written = 0;
        if (CVpka(dv.db_data, precision, scale, decimal, width, scale, 1, buffer, &written) != 0)
            return adf::internal_error(cb);
        *length = static_cast<int32_t>(std::strlen(buffer));
        return E_DB_OK;
    }
    default:
        // The caller picks the code because the same failure is reported differently:
        // E_AD2090_NO_TEXT_FORM by adu_ascii, E_AD5002_NOT_A_NUMBER by adu_copascii.
        return adu_error(cb, not_a_number, 0);
    }
}

// Types whose db_length includes a two-byte count before the characters; adu_copascii takes those
// two bytes off the capacity.
bool is_counted_result(DB_DT_ID type)
{
    return type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_LTXT_TYPE;
}

// Sets the session's truncation mode for a scope and puts it back.
class TruncationMode {
public:
    // The old mode is saved in the initializer list, before the body overwrites it.
    TruncationMode(ADF_CB *cb, int16_t mode) : cb_(cb), saved_(cb->adf_strtrunc_opt)
    {
        cb->adf_strtrunc_opt = mode;
    }
    // Runs on every way out of the scope, so an error return restores the session's mode too.
    ~TruncationMode() { cb_->adf_strtrunc_opt = saved_; }
    TruncationMode(const TruncationMode &) = delete;
    TruncationMode &operator=(const TruncationMode &) = delete;

private:
    ADF_CB *cb_;
    int16_t saved_;
};

constexpr int16_t kSilentTruncation = 1;

}  // namespace

extern "C" {

// Dispatches on the source type: most families store the result themselves, strings are trimmed
// and moved, and what is left is tried as a number, so an unlisted type is refused by number_text.
DB_STATUS adu_ascii(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        return adu_6datetostr(cb, dv, result);
    case DB_MNY_TYPE:
        return adu_9mnytostr(cb, dv, result);
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        return adu_3logkeytostr(cb, dv, result);
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE:
        return adu_bit2str(cb, dv, result);
    case DB_LVCH_TYPE:
    case DB_LBYTE_TYPE:
        return adu_lvch_move(cb, dv, result);
    case DB_SEC_TYPE:
        return adu_3seclbltostr(cb, dv, result);
    case DB_SECID_TYPE:
        return adu_3secidtostr(cb, dv, result);
    case DB_CHA_TYPE:
    case DB_VCH_TYPE:
    case DB_BYTE_TYPE:
    case DB_VBYTE_TYPE:
    case DB_CHR_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE: {
        Text text{};
        if (const DB_STATUS status = trimmed_text(cb, dv, &text); status != E_DB_OK)
            return status;
        return adu_movestring(cb, reinterpret_cast<const char *>(text.data), text.count, result);
    }
    default:
        break;
    }
    char buffer[kNumberBuffer];
    int32_t length = 0;
    if (const DB_STATUS status = number_text(cb, *dv, E_AD2090_NO_TEXT_FORM, buffer, &length);
        status != E_DB_OK)
        return status;
    // Any leading blanks from the formatting stay in the text here, whereas adu_copascii strips
    // them.
    return adu_movestring(cb, buffer, length, result);
}

DB_STATUS adu_ascii_2arg(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *, DB_DATA_VALUE *result)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
    // and adu_ascii would run in the old mode.
    const TruncationMode silent(cb, kSilentTruncation);
    return adu_ascii(cb, dv, result);
}

DB_STATUS adu_copascii(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const DB_DT_ID type = result->db_datatype;
    const bool counted = is_counted_result(type);
    if (!counted && type != DB_CHA_TYPE && type != DB_CHR_TYPE)
        return not_a_string(cb);
    // A varchar of db_length 12 holds 10 characters; a char of 12 holds 12.
    const int32_t capacity = result->db_length - (counted ? 2 : 0);
    char buffer[kNumberBuffer];
    int32_t length = 0;
    if (const DB_STATUS status = number_text(cb, *dv, E_AD5002_NOT_A_NUMBER, buffer, &length);
        status != E_DB_OK)
        return status;
    // Because the number is no longer than the capacity, width - n below cannot wrap around for
    // the fixed types.
    if (length > capacity)
        return adu_error(cb, E_AD1030_NUMBER_TOO_LONG, 0);
    std::string_view text(buffer, static_cast<std::size_t>(length));
    // For a text of blanks alone find_first_not_of returns npos; min brings that down to the size,
    // since removing more than the view holds is undefined.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (counted)
        return adu_movestring(cb, text.data(), static_cast<int32_t>(text.size()), result);
    const auto n = static_cast<std::size_t>(text.size());
    const auto width = static_cast<std::size_t>(result->db_length);
    unsigned char *data = adf::bytes_of(*result);
    // Blanks go in front and the text ends at the last byte: "12.5" in char(8) becomes four blanks
    // and then "12.5" from offset 4.
    std::memset(data, ' ', width - n);
    std::memcpy(data + (width - n), text.data(), n);
    return E_DB_OK;
}

}  // extern "C"
