// What the string files share: how a string type lays out its value, and
// the small readers and writers through which the string helpers, the
// string functions, the comparisons and the conversions to text reach the
// bytes of a value.
#ifndef ADF_TYPES_STRINGS_STRING_HELPERS_H
#define ADF_TYPES_STRINGS_STRING_HELPERS_H

#include <cstdint>

#include "adf.h"
#include "adf_routines.h"

namespace adf::strings {

constexpr int32_t kMostText = 4096;   // the largest string, and the work buffer

enum class Layout : uint8_t { Fixed, Counted, Long, Other };

Layout layout_of(DB_DT_ID type);
// E_AD5001_BAD_STRING_TYPE: the value or result is not of a string type.
DB_STATUS not_a_string(ADF_CB *cb);
// The bytes a target can hold: its length, less the count of a counted type.
int32_t room_of(const DB_DATA_VALUE &dv);
// 0x00 for the byte types, a blank for the others.
unsigned char filler_of(DB_DT_ID type);
// Finishes a string result of `stored` bytes: a fixed result padded with
// the filler, a counted result given its count.
void finish(const DB_DATA_VALUE &result, int32_t stored, unsigned char filler);
// The address and capacity of a result that a string function writes:
// char, c, byte and the counted types; E_AD5001_BAD_STRING_TYPE for any other.
DB_STATUS result_area(ADF_CB *cb, const DB_DATA_VALUE &result, unsigned char **data,
                      int32_t *room);

// The counted text of a value.
struct Text {
    const unsigned char *data;
    int32_t count;
};

// The text of a value by its count (`adu_lenaddr`), or without its trailing
// filler (`adu_size`).
DB_STATUS counted_text(ADF_CB *cb, DB_DATA_VALUE *dv, Text *text);
DB_STATUS trimmed_text(ADF_CB *cb, DB_DATA_VALUE *dv, Text *text);
// The counted texts of two values.
DB_STATUS counted_texts(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, Text *x, Text *y);

// An integer argument of 1, 2 or 4 bytes; E_AD9999_INTERNAL_ERROR for any
// other width.
DB_STATUS integer_argument(ADF_CB *cb, const DB_DATA_VALUE &dv, int32_t *n);
// Writes an integer result in its own width (1, 2 or 4 bytes).
DB_STATUS integer_result(ADF_CB *cb, const DB_DATA_VALUE &result, int32_t n);

// ---- Collation cursors (compare.cpp) -------------------------------------

// A cursor at the start of [start, end) with nothing pending.
ADU_COLL_CURSOR cursor_over(const ADU_COLL_TABLE *table, const unsigned char *start,
                            const unsigned char *end);
// Moves past the weight the last translation gave.
void advance(ADU_COLL_CURSOR &cursor);
// Whether no character and no pending weight is left.
inline bool at_end(const ADU_COLL_CURSOR &cursor)
{
    return cursor.cc_deliver == -1 && cursor.cc_current >= cursor.cc_end;
}
// The weight of a single blank, and of a single 0x00, under a table.
int32_t blank_weight(const ADU_COLL_TABLE *table);
int32_t nul_weight(const ADU_COLL_TABLE *table);

// ---- Comparison -------------------------------------------------------------

// Reads both values' texts and gives `order` of them as the result.
template <class Order>
DB_STATUS compare_texts(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result,
                        Order order)
{
    Text x{};
    Text y{};
    if (const DB_STATUS status = counted_texts(cb, a, b, &x, &y); status != E_DB_OK)
        return status;
    *result = order(x, y);
    return E_DB_OK;
}

// The session's collation table, or null.
inline const ADU_COLL_TABLE *table_of(const ADF_CB *cb)
{
    return static_cast<const ADU_COLL_TABLE *>(cb->adf_collation);
}

// Two texts compared by the weights of a table, in adugcmp's mode.
inline int32_t by_weights(const ADU_COLL_TABLE *table, int32_t mode, const Text &x, const Text &y)
{
    return adugcmp(table, mode, x.data, x.data + x.count, y.data, y.data + y.count);
}

// ---- Pattern matching (patterns.cpp) --------------------------------------

// The DRAL comparison of two texts, by bytes or, with a table, by weights:
// 0 when they match, else negative or positive.
int32_t dral_compare(const ADU_COLL_TABLE *table, const Text &a, const Text &b, bool padding,
                     bool ignore_blanks);

}  // namespace adf::strings

#endif
