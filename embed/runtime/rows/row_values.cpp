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
#include "rows/column_values.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "statements/host_values.h"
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
    void *moved = whole == nullptr ? embed::moved_target(column, host, length) : nullptr;
    if (moved != nullptr && embed::move_from_work(value, host, moved, column_number, length))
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

}  // namespace

void embed::report_null_without_indicator(int32_t column_number)
{
    embed::IdText number(column_number);
    report_conversion(E_AD1012_NULL_TO_NONNULL, number.get());
}

int32_t embed::get_column_rest(const DB_DATA_VALUE &column, ZR_HOST_VALUE &host,
                               int32_t column_number, int32_t mode, void *straight,
                               const char *whole)
{
    if (host.hv_data == nullptr ||
        (host.hv_type == ZR_HT_DBV &&
         static_cast<const DB_DATA_VALUE *>(host.hv_data)->db_data == nullptr)) {
        embed::IdText number(column_number);
        ZRlocerr(ZR_GE_CONVERSION, E_LQ0011_FETCH_NULL_ADDRESS, 0, 1, number.get());
        fail();
        return 0;
    }
    // A value read straight into its variable (get_column moved it when the
    // buffer held it whole).
    if (straight != nullptr) {
        DB_DATA_VALUE value{straight, column.db_length, column.db_datatype, column.db_prec};
        if (!read_value(value, mode))
            return 0;
        if (host.hv_type == ZR_HT_CSTRING)
            end_c_string(static_cast<char *>(straight), value.db_length, host.hv_length);
        return 1;
    }
    if (column.db_length > ZR_GET_WORK_SIZE) {
        embed::IdText size(column.db_length);
        embed::IdText number(column_number);
        ZRlocerr(ZR_GE_CONVERSION, E_LQ0012_FETCH_TOO_LONG, 0, 2, size.get(), number.get());
        fail();
        return 0;
    }
    if (column.db_length <= kShortSize) {
        alignas(std::max_align_t) std::array<unsigned char, kShortSize> buffer;
        return get_through(buffer.data(), whole, column, host, column_number, mode);
    }
    return get_through_work(whole, column, host, column_number, mode);
}

extern "C" {

int32_t ZRgetdata(DB_DATA_VALUE *column, ZR_HOST_VALUE *host, int32_t column_number, int32_t mode)
{
    return embed::get_column(*column, *host, column_number, mode);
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
    return embed::get_row_column(value, column + 1,
                                 (rd.rd_flags & ZR_RD_COMPRESSED) != 0 ? ZR_GET_COMPRESSED : 0,
                                 indicator, by_address, host_type, length, address);
}

int ZRretdom(int by_address, int host_type, int length, void *address)
{
    return ZRgetdomio(nullptr, by_address, host_type, length, address);
}

}  // extern "C"
