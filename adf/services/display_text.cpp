// Listing display: the column widths of a value in a terminal-style listing
// of query results (adc_tmlen) and the value as fixed-width listing text
// (adc_tmcvt): numbers right-justified in the session's widths, strings with
// control characters shown as escapes and padded, a null shown as the
// session's null string. Each built-in class is shown by its family; every
// writer checks the bytes it would write against the result's length first
// and writes nothing when they do not fit.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/st.h>

namespace {

using adf::capacity;
using adf::result_too_short;

// Serves both as the column width reported for a label and as the width passed on when its text is
// written, so the listing header and the data line up only while both use this constant.
constexpr int32_t kLabelWidth = 128;
constexpr int32_t kLabelWorstWidth = 2000;

// Widths are worked out in 64 bits and narrowed only here: a varying string of length 32000 has a
// worst width of 4 * 32000 - 8 = 127992, which is reported as 32767, and a negative width becomes
// 0.
int16_t to_width(int64_t width) { return static_cast<int16_t>(std::clamp<int64_t>(width, 0, INT16_MAX)); }

}  // namespace

// Reports widths for the column rather than for one value, so a nullable value is measured through
// its base view without testing whether it is null.
extern "C" DB_STATUS adc_tmlen(ADF_CB *cb, DB_DATA_VALUE *dv, int16_t *default_width,
                               int16_t *worst_width)
{
    adf::Slot<ADI_SLOT_TMLEN>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_TMLEN>(cb, *dv, &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv, default_width, worst_width);
    DB_DATA_VALUE base = adf::base_view(*dv);
    const DB_STATUS status = routine(cb, &base, default_width, worst_width);
    // Only the worst width grows to hold the null string. With a worst width of 4 and a null
    // string of 6 the caller gets 6, while the default width stays as the routine set it;
    // adc_tmcvt allows for a null string wider than that.
    if (!DB_FAILURE_MACRO(status) && *worst_width < cb->adf_nullstr_len)
        *worst_width = to_width(cb->adf_nullstr_len);
    return status;
}

extern "C" DB_STATUS adc_1tmlen_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, int16_t *default_width,
                                    int16_t *worst_width)
{
    // Held in 64 bits so that four times the length cannot overflow.
    const int64_t length = dv->db_length;
    const int64_t c_width = cb->adf_c_width;
    const int64_t t_width = cb->adf_t_width;
    int64_t width = 0;
    int64_t worst = 0;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        width = worst = adf::kDateWidth;
        break;
    case DB_MNY_TYPE:
        width = worst = adf::kMoneyWidth;
        break;
    case DB_DEC_TYPE:
        width = worst = adf::decimal_width(dv->db_prec);
        break;
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        // Four columns are allowed for each byte, so an 8-byte key needs 32 unless the session's
        // width is larger.
        width = worst = std::max(c_width, 4 * length);
        break;
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE:
        width = worst = std::max(c_width, adf::bit_count(*dv));
        break;
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_CHR_TYPE:
        // The default shows one column per byte, the worst case four: length 10 with a session
        // width of 6 gives 10 and 40.
        width = std::max(c_width, length);
        worst = std::max(width, 4 * length);
        break;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        // The two bytes of the count are not shown, so length 12 holds 10 data bytes: the default
        // is 10 when the session's width is smaller, and the worst is 4 * 12 - 8 = 40.
        width = std::max(t_width, length - 2);
        worst = std::max(4 * length - 8, width);
        break;
    case DB_INT_TYPE: {
        int32_t setting, widest;
        if (!adf::integer_width(*cb, dv->db_length, &setting, &widest))
            return adf::bad_length(cb);
        width = setting;
        worst = widest;
        break;
    }
    case DB_FLT_TYPE:
        if (dv->db_length != 4 && dv->db_length != 8)
            return adf::bad_length(cb);
        width = worst = adf::float_width(*cb, dv->db_length);
        break;
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
        width = kLabelWidth;
        worst = kLabelWorstWidth;
        break;
    default:
        return adf::unknown_datatype(cb);
    }
    *default_width = to_width(width);
    *worst_width = to_width(worst);
    return E_DB_OK;
}

extern "C" DB_STATUS adc_tmcvt(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result,
                               int32_t *out_length)
{
    adf::Slot<ADI_SLOT_TMCVT>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_TMCVT>(cb, *dv, &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv, result, out_length);
    if (!adf_is_null(dv)) {
        DB_DATA_VALUE base = adf::base_view(*dv);
        return routine(cb, &base, result, out_length);
    }

    // A null: the null string, blank-padded to the column's default width.
    const int32_t null_length = cb->adf_nullstr != nullptr ? std::max(cb->adf_nullstr_len, 0) : 0;
    if (capacity(*result) < null_length)
        return result_too_short(cb);
    int16_t width = 0, worst = 0;
    // The nullable value itself is passed, so that adc_tmlen drops the null byte and yields the
    // same default width as for the column's other values.
    const DB_STATUS status = adc_tmlen(cb, dv, &width, &worst);
    if (DB_FAILURE_MACRO(status))
        return status;
    // A null string is never cut to the column: with a width of 10, a string of 4 gets 6 blanks,
    // but one of 12 takes 12 bytes.
    const int32_t written = std::max<int32_t>(null_length, width);
    if (written > capacity(*result))
        return result_too_short(cb);
    // Fills all of the written bytes, padding included, so the capacity check on that total must
    // come first.
    ZRMEmove(null_length, cb->adf_nullstr, ' ', written, result->db_data);
    *out_length = written;
    return E_DB_OK;
}

// The cases match positive ids only, so a nullable value has to arrive as its base view, as
// adc_tmcvt passes it.
extern "C" DB_STATUS adc_2tmcvt_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result,
                                    int32_t *out_length)
{
    switch (dv->db_datatype) {
    case DB_INT_TYPE:
        return adf::show_integer(cb, *dv, *result, out_length);
    case DB_FLT_TYPE:
        return adf::show_float(cb, *dv, *result, out_length);
    case DB_DEC_TYPE:
        return adf::show_decimal(cb, *dv, *result, out_length);
    case DB_MNY_TYPE:
        return adf::show_money(cb, *dv, *result, out_length);
    case DB_DTE_TYPE:
        // Uses the same width constant that adc_1tmlen_qmx reports for dates; change them
        // together.
        return adf::show_through(cb, *dv, *result, adf::kDateWidth, adu_6datetostr, out_length);
    case DB_SEC_TYPE:
        return adf::show_through(cb, *dv, *result, kLabelWidth, adu_3seclbltostr, out_length);
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE:
        return adf::show_bits(cb, *dv, *result, out_length);
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        return adf::show_key(cb, *dv, *result, out_length);
    case DB_CHR_TYPE:
        return adf::show_c(cb, *dv, *result, out_length);
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
        return adf::show_fixed_string(cb, *dv, *result, out_length);
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        return adf::show_varying_string(cb, *dv, *result, out_length);
    default:
        return adf::unknown_datatype(cb);
    }
}
