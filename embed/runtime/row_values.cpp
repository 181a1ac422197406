// Moving the columns of the current row into host variables: each column
// in turn, read straight into the variable when its bytes already have the
// variable's form, else through a work buffer and the host-value
// conversion. Long columns go to the long-value reader. A failed column
// fails the statement; a numeric overflow is a warning after which the loop
// goes on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "adf_errors.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kLongBitType = 16;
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
    return base == DB_LVCH_TYPE || base == DB_LBYTE_TYPE || base == kLongBitType;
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

}  // namespace

extern "C" {

int32_t ZRgetdata(DB_DATA_VALUE *column, ZR_HOST_VALUE *host, int32_t column_number, int32_t mode)
{
    if (host->hv_indicator != nullptr)
        *host->hv_indicator = 0;
    embed::IdText number(column_number);
    // A descriptor without data has no place for the value either.
    if (host->hv_data == nullptr ||
        (host->hv_type == ZR_HT_DBV &&
         static_cast<const DB_DATA_VALUE *>(host->hv_data)->db_data == nullptr)) {
        ZRlocerr(ZR_GE_CONVERSION, E_LQ0011_FETCH_NULL_ADDRESS, 0, 1, number.get());
        fail();
        return 0;
    }
    const int32_t length = host->hv_length;
    void *straight = straight_target(*column, *host, length);
    alignas(std::max_align_t) std::array<unsigned char, ZR_GET_WORK_SIZE> work;
    if (straight == nullptr && column->db_length > ZR_GET_WORK_SIZE) {
        embed::IdText size(column->db_length);
        ZRlocerr(ZR_GE_CONVERSION, E_LQ0012_FETCH_TOO_LONG, 0, 2, size.get(), number.get());
        fail();
        return 0;
    }
    DB_DATA_VALUE value{straight != nullptr ? straight : work.data(), column->db_length,
                        column->db_datatype, column->db_prec};
    const int32_t got = ZRcgc_get_value(ZRlbqcb->lq_cgc, GCA_TUPLES, mode, &value);
    if (got < value.db_length) {
        if (got != -1)
            ZRlocerr(ZR_GE_PROTOCOL, E_LQ0040_VALUE_SHORT, 0, 0);
        fail();
        return 0;
    }
    if (straight != nullptr) {
        if (host->hv_type == ZR_HT_CSTRING) {
            char *text = static_cast<char *>(straight);
            char *end = text + value.db_length;
            adh_charend(ZR_HT_CSTRING, text, end, length > 0 ? text + length : end);
        }
        return 1;
    }
    ADF_CB *cb = session_adf();
    if (cb == nullptr) {
        fail();
        return 0;
    }
    if (DB_FAILURE_MACRO(adh_dbcvtev(cb, &value, host)))
        return report_conversion(cb->adf_errcb.ad_errcode, number.get()) ? 1 : 0;
    if (cb->adf_errcb.ad_errcode == E_AD0101_TRUNCATED)
        warn_in_sql(kTruncatedWarning);
    return 1;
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
    return ZRgetdata(&value, &host, column + 1,
                     (rd.rd_flags & ZR_RD_COMPRESSED) != 0 ? ZR_GET_COMPRESSED : 0);
}

int ZRretdom(int by_address, int host_type, int length, void *address)
{
    return ZRgetdomio(nullptr, by_address, host_type, length, address);
}

}  // extern "C"
