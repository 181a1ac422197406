// The helpers that the datatype families and the per-datatype services
// share: refusing and checking lengths, and writing display text and
// hexadecimal digits into a result whose room is checked first.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adf_errors.h"
#include "adf_routines.h"
#include "types/type_helpers.h"
#include "value_access.h"

namespace {

// Length checks hand back a LengthCheck; a refusal carries the status that adu_error gave, with
// length and precision zero. The text writers compare the bytes they need with capacity before
// they touch the result, and set the out length only on success, so a caller must look at the
// status first. hex_digits instead cuts its output to the room there is and stores the digit count
// in front.
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

namespace adf {

void write_defaults(DB_DATA_VALUE *result, DB_DT_ID id, int32_t length, int16_t precision)
{
    if (result == nullptr)
        return;
    result->db_datatype = id;
    result->db_length = length;
    result->db_prec = precision;
}

LengthCheck refuse_length(ADF_CB *cb, int32_t code) { return {adu_error(cb, code, 0), 0, 0}; }

bool user_length_ok(ADF_CB *cb, int32_t length, int32_t first, int32_t last, LengthCheck &refused)
{
    // Tested before the range, so that a length left out gets its own error even when first is
    // above 0.
    if (length == 0) {
        refused = refuse_length(cb, E_AD2008_LENGTH_REQUIRED);
        return false;
    }
    if (length < first || length > last) {
        refused = refuse_length(cb, E_AD2006_BAD_USER_LENGTH);
        return false;
    }
    return true;
}


DB_STATUS result_too_short(ADF_CB *cb) { return adu_error(cb, E_AD1060_RESULT_TOO_SHORT, 0); }

// A negative db_length counts as no room at all.
int32_t capacity(const DB_DATA_VALUE &result) { return std::max(result.db_length, 0); }

char decimal_char(const ADF_CB &cb)
{
    return cb.adf_decimal_given ? static_cast<char>(cb.adf_decimal_char) : '.';
}

DB_STATUS right_justified(ADF_CB *cb, const DB_DATA_VALUE &result, std::string_view text,
                          int32_t width, int32_t *out_length)
{
    // Text longer than the width is never cut: 3 bytes in width 6 get 3 blanks in front, while 8
    // bytes take 8 and need that much room.
    const int32_t written = std::max(width, static_cast<int32_t>(text.size()));
    if (written > capacity(result))
        return result_too_short(cb);
    unsigned char *out = bytes_of(result);
    const auto blanks = static_cast<std::size_t>(written) - text.size();
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, text.data(), text.size());
    *out_length = written;
    return E_DB_OK;
}

DB_STATUS show_through(ADF_CB *cb, DB_DATA_VALUE &dv, const DB_DATA_VALUE &result, int32_t width,
                       DB_STATUS (*writer)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *),
                       int32_t *out_length)
{
    if (width > capacity(result))
        return result_too_short(cb);
    // This descriptor shares the result's buffer, so the writer fills it in place; it sees exactly
    // width bytes, however long the result is.
    DB_DATA_VALUE text{result.db_data, width, DB_CHA_TYPE, 0};
    const DB_STATUS status = writer(cb, &dv, &text);
    if (!DB_FAILURE_MACRO(status))
        *out_length = width;
    return status;
}

}  // namespace adf

DB_STATUS adf::hex_digits(ADF_CB *cb, const char *source, int32_t count, DB_DATA_VALUE *result)
{
    if (result->db_length < 2)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    // Two bytes go to the count, and an odd byte left over is dropped so that no source byte is
    // half shown: length 9 leaves 7, rounded to 6 digits for 3 bytes.
    const int32_t room = (result->db_length - 2) / 2 * 2;
    const int32_t n = 2 * count < room ? 2 * count : room;
    auto *out = adf::bytes_of(*result) + 2;
    for (int32_t i = 0; i < n / 2; ++i) {
        // Without the cast a byte from 0x80 up could be negative and index outside the digit
        // table.
        const auto byte = static_cast<unsigned char>(source[i]);
        out[2 * i] = static_cast<unsigned char>(kHexDigits[byte >> 4]);
        out[2 * i + 1] = static_cast<unsigned char>(kHexDigits[byte & 0xF]);
    }
    // The count is in digits, not source bytes.
    adf::store<uint16_t>(result->db_data, static_cast<uint16_t>(n));
    return E_DB_OK;
}
