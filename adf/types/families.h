// What the service files ask of the datatype families: each service
// (length checks, value checks, display, empty values) switches on the
// datatype's class and hands the value to its family's routine here. The
// families' slot routines (compare, conversions) are in "adf_routines.h".
#ifndef ADF_FAMILIES_H
#define ADF_FAMILIES_H

#include <array>
#include <cstdint>
#include <string_view>

#include "adf.h"
#include "types/type_helpers.h"

namespace adf {

// ---- Integers and floats (numbers.cpp) -----------------------------------

LengthCheck check_integer_length(ADF_CB *cb, bool user, int32_t length);
LengthCheck check_float_length(ADF_CB *cb, bool user, bool has_result, int32_t length);
// The session's listing width of an integer of a length and the widest text
// it can have; false for a length an integer cannot have.
bool integer_width(const ADF_CB &cb, int32_t length, int32_t *width, int32_t *worst);
// The session's listing width of floats of a length (4 or 8).
int32_t float_width(const ADF_CB &cb, int32_t length);
DB_STATUS show_integer(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                       int32_t *out_length);
DB_STATUS show_float(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length);
// The text types the numeric coercions read: char, c, varchar, text, longtext.
bool is_number_text(DB_DT_ID type);
// Number text is copied and NUL-ended before conversion, at most this long.
constexpr int32_t kMaxNumberText = 2008;
using NumberText = std::array<char, kMaxNumberText + 1>;
// Copies a text value into `text`; E_AD5004_TEXT_TOO_LONG when it is longer
// than kMaxNumberText, E_AD9999_INTERNAL_ERROR for a type that is not number
// text.
DB_STATUS number_text(ADF_CB *cb, DB_DATA_VALUE *dv, NumberText &text);

// ---- Decimal (decimal.cpp) -----------------------------------------------

LengthCheck check_decimal_length(ADF_CB *cb, bool user, const DB_DATA_VALUE &dv);
DB_STATUS check_decimal_value(ADF_CB *cb, const DB_DATA_VALUE &dv);
// The listing width of a decimal of a precision word.
int32_t decimal_width(int16_t precision_word);
DB_STATUS show_decimal(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                       int32_t *out_length);
DB_STATUS empty_decimal(ADF_CB *cb, const DB_DATA_VALUE &dv);

// ---- Money (money.cpp) ---------------------------------------------------

constexpr int32_t kMoneyWidth = 20;   // listing width of money
DB_STATUS check_money_value(ADF_CB *cb, const DB_DATA_VALUE &dv);
// The numeric operand reader: a float of 4 or 8 bytes, a decimal or an
// integer of 1, 2 or 4 bytes as a double; E_AD2005_BAD_LENGTH for a length
// the type cannot have, E_AD9999_INTERNAL_ERROR for any other type.
DB_STATUS adu_mny_numval(ADF_CB *cb, const DB_DATA_VALUE *dv, double *value);
DB_STATUS show_money(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length);

// ---- Dates (date.cpp) ----------------------------------------------------

constexpr int32_t kDateWidth = 25;    // listing width of a date
DB_STATUS check_date_value(ADF_CB *cb, const DB_DATA_VALUE &dv);

// ---- Bit strings (bits.cpp) ----------------------------------------------

LengthCheck check_bit_length(ADF_CB *cb, bool user, const DB_DATA_VALUE &dv, bool varying);
DB_STATUS check_bit_varying_value(ADF_CB *cb, const DB_DATA_VALUE &dv);
// The bits a bit or bit varying descriptor holds, by its length and precision.
int64_t bit_count(const DB_DATA_VALUE &dv);
DB_STATUS show_bits(ADF_CB *cb, DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                    int32_t *out_length);

// ---- Logical keys (logical_keys.cpp) -------------------------------------

DB_STATUS show_key(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                   int32_t *out_length);

// ---- Strings (strings.cpp) -----------------------------------------------

// Lengths of char, c and byte (`counted` false) and of varchar, text and
// byte varying (`counted` true), up to the session's largest string.
LengthCheck check_string_length(ADF_CB *cb, bool user, bool counted, int32_t length);
LengthCheck check_longtext_length(ADF_CB *cb, bool user, int32_t length);
// A counted value (varchar, text, byte varying): its count within the
// buffer, and for text no NUL among the counted bytes.
DB_STATUS check_counted_value(ADF_CB *cb, const DB_DATA_VALUE &dv);
// A c value: every byte storable.
DB_STATUS check_c_value(ADF_CB *cb, const DB_DATA_VALUE &dv);
DB_STATUS show_c(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                 int32_t *out_length);
// char and byte: control characters as escapes, padded to the c width.
DB_STATUS show_fixed_string(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                            int32_t *out_length);
// The counted types: the same, padded to the text width.
DB_STATUS show_varying_string(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                              int32_t *out_length);

}  // namespace adf

#endif
