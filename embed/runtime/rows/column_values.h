// Moving one column of the current row into a host variable: the common
// cases (a value the buffer received, or the pre-fetch stream, holds whole,
// read straight into its variable or moved as it stands) inline, where the
// retrieve loop's and the cursors' get calls have them; everything else
// out of line in row_values.cpp.
#ifndef EMBED_RUNTIME_COLUMN_VALUES_H
#define EMBED_RUNTIME_COLUMN_VALUES_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "adf.h"
#include "embed_host_values.h"
#include "embed_protocol.h"
#include "eqdefc.h"
#include "statements/host_values.h"
#include "rows/long_values.h"
#include "runtime_calls.h"
#include "whole_values.h"

namespace embed {

inline bool varying_type(int32_t type)
{
    return type == DB_TXT_TYPE || type == DB_VCH_TYPE || type == DB_VBYTE_TYPE ||
           type == DB_LTXT_TYPE;
}

// Where a column's bytes can be read straight: into the data of a host
// descriptor of the column's type and length, or into a host variable that
// already has the column's form (the same type and length; a C string from
// c or char whose length is 0, for a variable of unknown size, or at least
// the column's; a varchar from text or varchar at least as long). Null when
// the value goes through the work buffer.
inline void *straight_target(const DB_DATA_VALUE &column, const ZR_HOST_VALUE &host,
                             int32_t length)
{
    const int32_t type = column.db_datatype;
    if (std::abs(type) == DB_DEC_TYPE)
        return nullptr;
    if (host.hv_type == ZR_HT_DBV) {
        const auto &target = *static_cast<const DB_DATA_VALUE *>(host.hv_data);
        const bool same = target.db_datatype == type && target.db_length == column.db_length;
        return same ? target.db_data : nullptr;
    }
    const bool same = host.hv_type == type && length == column.db_length;
    const bool c_string = host.hv_type == ZR_HT_CSTRING &&
                          (type == DB_CHR_TYPE || type == DB_CHA_TYPE) &&
                          (length == 0 || length >= column.db_length);
    const bool varchar = host.hv_type == ZR_HT_VARCHAR &&
                         (type == DB_TXT_TYPE || type == DB_VCH_TYPE) && length >= column.db_length;
    return same || c_string || varchar ? host.hv_data : nullptr;
}

// A column whose value is read into the work buffer and moved from there
// as it stands: a nullable column whose value, without its null byte, has
// the host variable's form (as above; never a descriptor), or a varchar or
// text column for a C string. The variable's data, else null.
inline void *moved_target(const DB_DATA_VALUE &column, const ZR_HOST_VALUE &host, int32_t length)
{
    if (host.hv_type == ZR_HT_DBV || column.db_length < 2)
        return nullptr;
    const int32_t base = std::abs(column.db_datatype);
    if (host.hv_type == ZR_HT_CSTRING && (base == DB_VCH_TYPE || base == DB_TXT_TYPE))
        return host.hv_data;
    if (column.db_datatype >= 0)
        return nullptr;
    const DB_DATA_VALUE value{nullptr, column.db_length - 1, static_cast<DB_DT_ID>(base),
                              column.db_prec};
    return straight_target(value, host, length);
}

// Copies `size` bytes; the sizes of the common numbers as single moves.
inline void copy_bytes(void *target, const void *bytes, int32_t size)
{
    if (size == 4)
        std::memcpy(target, bytes, 4);
    else if (size == 8)
        std::memcpy(target, bytes, 8);
    else
        std::memcpy(target, bytes, static_cast<std::size_t>(size));
}

// Ends a C string at `end` (at or after `text`) as adh_charend does: with
// its end, after blanks up to `limit` under the session's blank padding.
inline void end_c_string_at(char *text, char *end, char *limit)
{
    if ((ZRlbqcb->lq_flags & ZR_SF_BLANK_PAD) == 0)
        *end = '\0';
    else
        adh_charend(ZR_HT_CSTRING, text, end, limit);
}

// Ends a C string read straight into its variable as a converted one ends.
inline void end_c_string(char *text, int32_t size, int32_t length)
{
    char *end = text + size;
    end_c_string_at(text, end, length > 0 ? text + length : end);
}

// Reports a null value for a variable without an indicator.
void report_null_without_indicator(int32_t column_number);

// Moves a value read into the work buffer (`value`) to `target`, the host
// variable's data: a null sets the indicator, or fails the statement when
// there is none; a varchar goes into a C string of `length` characters (0:
// of unknown size) as its characters and the string's end. False, with
// nothing done, for a varying value whose count does not fit its length or
// the C string: the conversion reports it.
inline bool move_from_work(const DB_DATA_VALUE &value, const ZR_HOST_VALUE &host, void *target,
                           int32_t column_number, int32_t length)
{
    const auto *bytes = static_cast<const unsigned char *>(value.db_data);
    const bool nullable = value.db_datatype < 0;
    const int32_t size = nullable ? value.db_length - 1 : value.db_length;
    if (nullable && (bytes[size] & ADF_NVL_BIT) != 0) {
        if (host.hv_indicator != nullptr)
            *host.hv_indicator = -1;
        else
            report_null_without_indicator(column_number);
        return true;
    }
    const int32_t base = std::abs(value.db_datatype);
    if (!varying_type(base)) {
        copy_bytes(target, bytes, size);
        if (host.hv_type == ZR_HT_CSTRING)
            end_c_string(static_cast<char *>(target), size, length);
        return true;
    }
    const int32_t count = get_count(bytes);
    if (count < 0 || count > size - 2)
        return false;
    if (host.hv_type != ZR_HT_CSTRING) {
        std::memcpy(target, bytes, static_cast<std::size_t>(2 + count));
        return true;
    }
    const int32_t room = length == 0 ? count : length;
    if (count > room)
        return false;
    char *text = static_cast<char *>(target);
    std::memcpy(text, bytes + 2, static_cast<std::size_t>(count));
    end_c_string_at(text, text + count, text + room);
    return true;
}

// The cases get_column leaves out of line: a missing target, a value read
// from the connection piece by piece, or one that is converted. `straight`
// and `whole` are what get_column found.
int32_t get_column_rest(const DB_DATA_VALUE &column, ZR_HOST_VALUE &host, int32_t column_number,
                        int32_t mode, void *straight, const char *whole);

// Moves `column` into the host variable: 1, or 0 when the statement failed.
[[gnu::always_inline]] inline int32_t get_column(const DB_DATA_VALUE &column, ZR_HOST_VALUE &host,
                                                int32_t column_number, int32_t mode)
{
    if (host.hv_indicator != nullptr)
        *host.hv_indicator = 0;
    // A descriptor without data has no place for the value either.
    if (host.hv_data == nullptr ||
        (host.hv_type == ZR_HT_DBV &&
         static_cast<const DB_DATA_VALUE *>(host.hv_data)->db_data == nullptr))
        return get_column_rest(column, host, column_number, mode, nullptr, nullptr);
    const int32_t length = host.hv_length;
    // Only a descriptor takes a nullable value straight.
    void *straight = column.db_datatype >= 0 || host.hv_type == ZR_HT_DBV
                         ? straight_target(column, host, length)
                         : nullptr;
    // A value the buffer received holds whole is taken from there (one too
    // long for the work buffer is refused unread).
    const char *whole = mode == 0 && (straight != nullptr || column.db_length <= ZR_GET_WORK_SIZE)
                            ? take_whole_value(*ZRlbqcb->lq_cgc, GCA_TUPLES, column.db_length)
                            : nullptr;
    if (whole == nullptr)
        return get_column_rest(column, host, column_number, mode, straight, whole);
    if (straight != nullptr) {
        copy_bytes(straight, whole, column.db_length);
        if (host.hv_type == ZR_HT_CSTRING)
            end_c_string(static_cast<char *>(straight), column.db_length, length);
        return 1;
    }
    void *moved = moved_target(column, host, length);
    if (moved != nullptr) {
        const DB_DATA_VALUE value{const_cast<char *>(whole), column.db_length,
                                  column.db_datatype, column.db_prec};
        if (move_from_work(value, host, moved, column_number, length))
            return (ZRlbqcb->lq_qflags & ZR_QF_FAILED) != 0 ? 0 : 1;
    }
    return get_column_rest(column, host, column_number, mode, straight, whole);
}

// ZRgetdomio's and ZRcsGetio's move of a row's column (number
// `column_number`) into the variable they were given: a long column goes to
// the long-value reader; a variable longer than a host length holds
// receives at most that much.
[[gnu::always_inline]] inline int get_row_column(DB_DATA_VALUE &column, int32_t column_number,
                                                int32_t mode, short *indicator, int by_address,
                                                int host_type, int length, void *address)
{
    if (long_type(column.db_datatype))
        return ZRLQlvg_LoValueGet(indicator, by_address, host_type, length, address, &column,
                                  column_number);
    ZR_HOST_VALUE host{static_cast<int16_t>(host_type),
                       static_cast<int16_t>(std::clamp<int>(length,
                                                            std::numeric_limits<int16_t>::min(),
                                                            std::numeric_limits<int16_t>::max())),
                       address, indicator};
    return get_column(column, host, column_number, mode);
}

}  // namespace embed

#endif
