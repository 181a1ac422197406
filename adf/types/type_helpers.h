// The small helpers that the datatype families and the per-datatype
// services share: the outcome of a length check and its refusals, and the
// writing of display text into a result, with its room checked first.
#ifndef ADF_TYPES_TYPE_HELPERS_H
#define ADF_TYPES_TYPE_HELPERS_H

#include <cstdint>
#include <string_view>

#include "adf.h"

namespace adf {

// ---- Length checks ---------------------------------------------------------

// What a length check gives: the status and, on success, the other form of
// the length and, for decimal and the bit types, the precision word.
struct LengthCheck {
    DB_STATUS status;
    int32_t length;
    int16_t precision;
};

// Writes the result descriptor of a length check, when there is one.
void write_defaults(DB_DATA_VALUE *result, DB_DT_ID id, int32_t length, int16_t precision);
// A refused length: `code` reported, no length.
LengthCheck refuse_length(ADF_CB *cb, int32_t code);
inline LengthCheck give_length(int32_t length, int16_t precision = 0)
{
    return {E_DB_OK, length, precision};
}

// A user length that must be given: 0 is E_AD2008_LENGTH_REQUIRED, one
// outside first..last E_AD2006_BAD_USER_LENGTH; false with `refused` set
// when it fails.
bool user_length_ok(ADF_CB *cb, int32_t length, int32_t first, int32_t last,
                    LengthCheck &refused);

// ---- Display text ----------------------------------------------------------

// E_AD1060_RESULT_TOO_SHORT: the result cannot hold what it is to hold.
DB_STATUS result_too_short(ADF_CB *cb);
// The bytes a result can hold.
int32_t capacity(const DB_DATA_VALUE &result);
// The session's decimal character, '.' when none is given.
char decimal_char(const ADF_CB &cb);
// Writes `text` right-justified in `width` bytes (wider when the text is);
// E_AD1060_RESULT_TOO_SHORT when the result cannot hold it.
DB_STATUS right_justified(ADF_CB *cb, const DB_DATA_VALUE &result, std::string_view text,
                          int32_t width, int32_t *out_length);
// A value that `writer` writes as a char value of `width` bytes;
// E_AD1060_RESULT_TOO_SHORT when the result cannot hold them.
DB_STATUS show_through(ADF_CB *cb, DB_DATA_VALUE &dv, const DB_DATA_VALUE &result, int32_t width,
                       DB_STATUS (*writer)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *),
                       int32_t *out_length);

// Writes `count` bytes at `source` as hexadecimal digits (high half first)
// into a counted result, as many as its room holds, rounded down to a
// whole byte; an internal error when the result cannot hold its count.
DB_STATUS hex_digits(ADF_CB *cb, const char *source, int32_t count, DB_DATA_VALUE *result);

}  // namespace adf

#endif
