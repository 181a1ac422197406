// Moving the columns of the current row into host variables: each column
// in turn, read straight into the variable when its bytes already have the
// variable's form, moved as it stands when only its null byte or its count
// is in the way, else through a work buffer and the host-value conversion;
// a value the buffer received holds whole is taken from there. Long columns
// go to the long-value reader. A failed column fails the statement; a
// numeric overflow is a warning after which the loop goes on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "adf_errors.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "host_values.h"
#include "runtime_calls.h"
#include "whole_values.h"

namespace {

constexpr int32_t kShortSize = 256;            // a value read on the stack of its call
constexpr int32_t kTruncatedWarning = 1;       // SQLCA warning: a string was cut
constexpr int32_t kCountWarning = 3;           // SQLCA warning: the column counts differ

// The datatype facility's codes after a failed conversion into a host
// variable, and what the statement reports for each.
struct ConversionError {
    int32_t code;
    int32_t generic;
    int32_t message;
    bool goes_on;   // a warning: the value counts as moved and the loop goes on
};

constexpr ConversionError kConversionErrors[] = {
    {E_AD2004_BAD_DTID, ZR_GE_BAD_HOST_VALUE, E_LQ000D_FETCH_NO_HOST_TYPE, false},
    {E_AD1012_NULL_TO_NONNULL, ZR_GE_NEED_INDICATOR, E_LQ000E_FETCH_NEED_INDICATOR, false},
    {E_AD1013_HOST_OVERFLOW, ZR_GE_NUMERIC_OVERFLOW, E_LQ000B_FETCH_OVERFLOW, true},
    {E_AD2009_NOT_COERCIBLE, ZR_GE_CONVERSION, E_LQ000C_FETCH_NOT_STRING, false},
};
constexpr ConversionError kOtherConversionError{0, ZR_GE_CONVERSION, E_LQ000A_FETCH_CONVERSION,
                                                false};

bool statement_failed() { return (ZRlbqcb->lq_qflags & ZR_QF_FAILED) != 0; }

// Fails the statement; its error is no data warning, even after one, so
// the loop stops.
void fail() { ZRlbqcb->lq_qflags = (ZRlbqcb->lq_qflags | ZR_QF_FAILED) & ~ZR_QF_DATA_WARN; }

void warn_in_sql(int32_t warning)
{
    if (embed::sql_mode(*ZRlbqcb))
        ZRsqWarn(warning);
}

bool long_type(int32_t datatype)
{
    const int32_t base = std::abs(datatype);
    return base == DB_LVCH_TYPE || base == DB_LBYTE_TYPE || base == DB_LBIT_TYPE;
}

// Where a column's bytes can be read straight: into the data of a host
// descriptor of the column's type and length, or into a host variable that
// already has the column's form (the same type and length; a C string from
// c or char whose length is 0, for a variable of unknown size, or at least
// the column's; a varchar from text or varchar at least as long). Null when
// the value goes through the work buffer.
void *straight_target(const DB_DATA_VALUE &column, const ZR_HOST_VALUE &host, int32_t length)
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

bool varying_type(int32_t type)
{
    return type == DB_TXT_TYPE || type == DB_VCH_TYPE || type == DB_VBYTE_TYPE ||
           type == DB_LTXT_TYPE;
}

// A column whose value is read into the work buffer and moved from there
// as it stands: a nullable column whose value, without its null byte, has
// the host variable's form (as above; never a descriptor), or a varchar or
// text column for a C string. The variable's data, else null.
void *moved_target(const DB_DATA_VALUE &column, const ZR_HOST_VALUE &host, int32_t length)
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

// Ends a C string read straight into its variable as a converted one ends.
void end_c_string(char *text, int32_t size, int32_t length)
{
    char *end = text + size;
    adh_charend(ZR_HT_CSTRING, text, end, length > 0 ? text + length : end);
}

// Reports a failed conversion by the datatype facility's code: true when
// it is only a warning.
bool report_conversion(int32_t code, const char *column_number)
{
    const auto entry = std::find_if(std::begin(kConversionErrors), std::end(kConversionErrors),
                                    [code](const ConversionError &e) { return e.code == code; });
    const ConversionError &error =
        entry != std::end(kConversionErrors) ? *entry : kOtherConversionError;
    ZRlocerr(error.generic, error.message, 0, 1, column_number);
    if (error.goes_on) {
        ZRlbqcb->lq_qflags |= ZR_QF_DATA_WARN;
        return true;
    }
    fail();
    return false;
}

// Moves a value read into the work buffer (`value`) to `target`, the host
// variable's data: a null sets the indicator, or fails the statement when
// there is none; a varchar goes into a C string of `length` characters (0:
// of unknown size) as its characters and the string's end. False, with
// nothing done, for a varying value whose count does not fit its length or
// the C string: the conversion reports it.
bool move_from_work(const DB_DATA_VALUE &value, const ZR_HOST_VALUE &host, void *target,
                    int32_t column_number, int32_t length)
{
    const auto *bytes = static_cast<const unsigned char *>(value.db_data);
    const bool nullable = value.db_datatype < 0;
    const int32_t size = nullable ? value.db_length - 1 : value.db_length;
    if (nullable && (bytes[size] & ADF_NVL_BIT) != 0) {
        if (host.hv_indicator != nullptr) {
            *host.hv_indicator = -1;
        } else {
            embed::IdText number(column_number);
            report_conversion(E_AD1012_NULL_TO_NONNULL, number.get());
        }
        return true;
    }
    const int32_t base = std::abs(value.db_datatype);
    if (!varying_type(base)) {
        std::memcpy(target, bytes, static_cast<std::size_t>(size));
        if (host.hv_type == ZR_HT_CSTRING)
            end_c_string(static_cast<char *>(target), size, length);
        return true;
    }
    const int32_t count = embed::get_count(bytes);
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
    adh_charend(ZR_HT_CSTRING, text, text + count, text + room);
    return true;
}

ADF_CB *session_adf()
{
    if (ZRlbqcb->lq_adf == nullptr && ZRLQasAdfcbSetup() != 0)
        return nullptr;
    return ZRlbqcb->lq_adf;
}

// Reads the column's value into value.db_data: false, with the statement
// failed, when it came short.
[[gnu::always_inline]] inline bool read_value(DB_DATA_VALUE &value, int32_t mode)
{
    const int32_t got = ZRcgc_get_value(ZRlbqcb->lq_cgc, GCA_TUPLES, mode, &value);
    if (got >= value.db_length)
        return true;
    if (got != -1)
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ0040_VALUE_SHORT, 0, 0);
    fail();
    return false;
}

// Puts the column's value into `buffer` (room for its length, aligned for
// any type), copied from `whole` when the buffer received held it or else
// read, and moves it into the host variable as it stands or converts it:
// 1, or 0 when the statement failed.
[[gnu::always_inline]] inline int32_t get_through(unsigned char *buffer, const char *whole,
                                                 const DB_DATA_VALUE &column, ZR_HOST_VALUE &host,
                                                 int32_t column_number, int32_t mode)
{
    DB_DATA_VALUE value{buffer, column.db_length, column.db_datatype, column.db_prec};
    if (whole != nullptr)
        std::memcpy(buffer, whole, static_cast<std::size_t>(column.db_length));
    else if (!read_value(value, mode))
        return 0;
    const int32_t length = host.hv_length;
    void *moved = whole == nullptr ? moved_target(column, host, length) : nullptr;
    if (moved != nullptr && move_from_work(value, host, moved, column_number, length))
        return statement_failed() ? 0 : 1;
    ADF_CB *cb = session_adf();
    if (cb == nullptr) {
        fail();
        return 0;
    }
    if (DB_FAILURE_MACRO(adh_dbcvtev(cb, &value, &host))) {
        embed::IdText number(column_number);
        return report_conversion(cb->adf_errcb.ad_errcode, number.get()) ? 1 : 0;
    }
    if (cb->adf_errcb.ad_errcode == E_AD0101_TRUNCATED)
        warn_in_sql(kTruncatedWarning);
    return 1;
}

// The same through the work buffer, for values longer than a short one;
// apart so that its frame costs only such values.
[[gnu::noinline]] int32_t get_through_work(const char *whole, const DB_DATA_VALUE &column,
                                           ZR_HOST_VALUE &host, int32_t column_number, int32_t mode)
{
    alignas(std::max_align_t) std::array<unsigned char, ZR_GET_WORK_SIZE> work;
    return get_through(work.data(), whole, column, host, column_number, mode);
}

// ZRgetdata's work, where the retrieve loop's calls can have it inline.
[[gnu::always_inline]] inline int32_t get_column(DB_DATA_VALUE *column, ZR_HOST_VALUE *host,
                                                int32_t column_number, int32_t mode)
{
    if (host->hv_indicator != nullptr)
        *host->hv_indicator = 0;
    // A descriptor without data has no place for the value either.
    if (host->hv_data == nullptr ||
        (host->hv_type == ZR_HT_DBV &&
         static_cast<const DB_DATA_VALUE *>(host->hv_data)->db_data == nullptr)) {
        embed::IdText number(column_number);
        ZRlocerr(ZR_GE_CONVERSION, E_LQ0011_FETCH_NULL_ADDRESS, 0, 1, number.get());
        fail();
        return 0;
    }
    const int32_t length = host->hv_length;
    // Only a descriptor takes a nullable value straight.
    void *straight = column->db_datatype >= 0 || host->hv_type == ZR_HT_DBV
                         ? straight_target(*column, *host, length)
                         : nullptr;
    // A value the buffer received holds whole is taken from there (one too
    // long for the work buffer is refused unread).
    const char *whole = mode == 0 && (straight != nullptr || column->db_length <= ZR_GET_WORK_SIZE)
                            ? embed::take_whole_value(*ZRlbqcb->lq_cgc, GCA_TUPLES,
                                                      column->db_length)
                            : nullptr;
    if (straight != nullptr) {
        DB_DATA_VALUE value{straight, column->db_length, column->db_datatype, column->db_prec};
        if (whole != nullptr)
            std::memcpy(straight, whole, static_cast<std::size_t>(column->db_length));
        else if (!read_value(value, mode))
            return 0;
        if (host->hv_type == ZR_HT_CSTRING)
            end_c_string(static_cast<char *>(straight), value.db_length, length);
        return 1;
    }
    void *moved = moved_target(*column, *host, length);
    if (whole != nullptr && moved != nullptr) {
        const DB_DATA_VALUE value{const_cast<char *>(whole), column->db_length,
                                  column->db_datatype, column->db_prec};
        if (move_from_work(value, *host, moved, column_number, length))
            return statement_failed() ? 0 : 1;
    }
    if (column->db_length > ZR_GET_WORK_SIZE) {
        embed::IdText size(column->db_length);
        embed::IdText number(column_number);
        ZRlocerr(ZR_GE_CONVERSION, E_LQ0012_FETCH_TOO_LONG, 0, 2, size.get(), number.get());
        fail();
        return 0;
    }
    if (column->db_length <= kShortSize) {
        alignas(std::max_align_t) std::array<unsigned char, kShortSize> buffer;
        return get_through(buffer.data(), whole, *column, *host, column_number, mode);
    }
    return get_through_work(whole, *column, *host, column_number, mode);
}

}  // namespace

extern "C" {

int32_t ZRgetdata(DB_DATA_VALUE *column, ZR_HOST_VALUE *host, int32_t column_number, int32_t mode)
{
    return get_column(column, host, column_number, mode);
}

int ZRgetdomio(short *indicator, int by_address, int host_type, int length, void *address)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (by_address == 0 || statement_failed())
        return 0;
    ZR_LBQ_RDESC &rd = block.lq_rdesc;
    const int32_t column = rd.rd_column;
    if (column < 0 || column >= rd.rd_count || rd.rd_tuple == nullptr) {
        embed::IdText count(rd.rd_count);
        embed::IdText requested(column + 1);
        ZRlocerr(ZR_GE_COLUMN_COUNT, E_LQ003C_COLUMN_COUNT, 0, 2, count.get(), requested.get());
        fail();
        warn_in_sql(kCountWarning);
        return 0;
    }
    DB_DATA_VALUE &value = embed::tuple_columns(rd.rd_tuple)[column].tc_value;
    ++rd.rd_column;
    if (long_type(value.db_datatype))
        return ZRLQlvg_LoValueGet(indicator, by_address, host_type, length, address, &value,
                                  column + 1);
    // A variable longer than a host length holds receives at most that much.
    ZR_HOST_VALUE host{static_cast<int16_t>(host_type),
                       static_cast<int16_t>(std::clamp<int>(length, std::numeric_limits<int16_t>::min(),
                                                            std::numeric_limits<int16_t>::max())),
                       address, indicator};
    return get_column(&value, &host, column + 1,
                      (rd.rd_flags & ZR_RD_COMPRESSED) != 0 ? ZR_GET_COMPRESSED : 0);
}

int ZRretdom(int by_address, int host_type, int length, void *address)
{
    return ZRgetdomio(nullptr, by_address, host_type, length, address);
}

}  // extern "C"
