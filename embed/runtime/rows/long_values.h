// The inner steps of long values, shared by the statement calls of
// long_values.cpp and the COPY client's long-object paths. A long value in
// a row or copy data message is a 12-byte header, segments of {i4 1, i2
// length, bytes}, the i4 0 and, for a nullable column, a null byte.
#ifndef EMBED_RUNTIME_LONG_VALUES_H
#define EMBED_RUNTIME_LONG_VALUES_H

#include <cstdint>
#include <cstdlib>

#include "adf.h"

extern "C" {

#define ZR_LO_HEADER_SIZE 12

/* Reads up to `maximum` bytes of the value into `target` (null: nothing
 * is kept), reading the next segment's length whenever one is used up;
 * `count` gets the bytes read and `end` 1 when the value ended (its ended
 * flag is then set). 0, or 1 after reporting (the statement failed). */
int32_t ZRLQlrs_LoReadSegment(char *target, int32_t maximum, int32_t *count, int32_t *end);
/* Reads the next segment indicator and length, or at the end the null
 * byte of a nullable column: 0, or 1 after reporting 37000 with E_LQ0040
 * (a negative length or an indicator other than 0 and 1 is a cut value). */
int32_t ZRLQlmg_LoMoreGet(void);
/* Reads the header into `header` and the first segment indicator. */
int32_t ZRLQlag_LoAdpGet(char *header);
/* Writes `length` bytes as segments of at most ZR_LONG_VALUE_SIZE. */
void ZRLQlws_LoWriteSegment(const char *value, int32_t length);
/* Writes the header: a data value of the column type in a query, raw
 * bytes during a COPY. */
void ZRLQlap_LoAdpPut(void);
/* Writes the segment indicator; 0 also ends the value with the null byte
 * of a nullable column. */
void ZRLQlmp_LoMorePut(int32_t indicator);
/* The column a data handler or GET DATA works on: from the session's
 * result description in a retrieve loop, singleton or EXECUTE SELECT and
 * during a COPY, else from the current cursor; its number (from 1) and
 * value, and its name kept for INQUIRE. 0, or 1 after reporting (40100). */
int32_t ZRLQlcd_LoColDesc(int32_t *column_number, DB_DATA_VALUE **column_value);

}  // extern "C"

namespace embed {

// Long varchar, long byte and long bit (negative: nullable).
inline bool long_type(int32_t datatype)
{
    const int32_t base = std::abs(datatype);
    return base == DB_LVCH_TYPE || base == DB_LBYTE_TYPE || base == DB_LBIT_TYPE;
}

}  // namespace embed

#endif
