// avg, sum, min and max of decimals, the work value being a packed-decimal
// accumulator. Sums and averages hold precision 31; min and max hold the
// value's own length and precision.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "aggregates/steps.h"
#include <portlayer/cv.h>
#include <portlayer/mh.h>

using namespace adf;
using namespace adf::aggregates;

namespace {

constexpr int32_t kMaxPrecision = 31;
constexpr int32_t kWorkLength = 16;

int32_t precision_of(const DB_DATA_VALUE &dv) { return (dv.db_prec >> 8) & 0xFF; }
int32_t scale_of(const DB_DATA_VALUE &dv) { return dv.db_prec & 0xFF; }

// A decimal's bytes for its precision: (precision + 2) / 2.
int32_t decimal_length(int32_t precision) { return (precision + 2) / 2; }

bool fits(const DB_DATA_VALUE &dv)
{
    return dv.db_length >= decimal_length(precision_of(dv));
}

// The value into a running sum at the scale given for the first value.
DB_STATUS add_value(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, int32_t first_scale)
{
    if (!fits(*value) || work->adf_agwork.db_length < kWorkLength)
        return adf::bad_length(cb);
    MathStretch math;
    DB_DATA_VALUE &acc = work->adf_agwork;
    if (work->adf_agcnt == 0) {
        const int32_t scale = std::min(first_scale, kMaxPrecision);
        acc.db_prec = static_cast<int16_t>(kMaxPrecision * 256 + scale);
        if (CVpkpk(value->db_data, precision_of(*value), scale_of(*value), kMaxPrecision, scale,
                   acc.db_data) == CV_OVERFLOW)
            EXsignal(EXDECOVF, 0);
    } else {
        unsigned char held[kWorkLength];
        std::memcpy(held, acc.db_data, kWorkLength);
        MHpkadd(value->db_data, precision_of(*value), scale_of(*value), held, kMaxPrecision,
                scale_of(acc), acc.db_data, kMaxPrecision, scale_of(acc));
    }
    ++work->adf_agcnt;
    return E_DB_OK;
}

// The first value sets the work's length and precision by the instance's
// result-length rule; a later one replaces the work when it is smaller (min)
// or larger (max).
DB_STATUS take_decimal(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    if (!fits(*value))
        return adf::bad_length(cb);
    DB_DATA_VALUE &held = work->adf_agwork;
    if (work->adf_agcnt == 0) {
        DB_DATA_VALUE shape = held;
        const DB_STATUS st = adi_0calclen(cb, &instance_of(*work).adi_lenspec, value, nullptr, &shape);
        if (st != E_DB_OK)
            return st;
        if (shape.db_length > kWorkLength || !fits(shape))
            return adf::internal_error(cb);
        held.db_length = shape.db_length;
        held.db_prec = shape.db_prec;
    } else {
        const int32_t order = MHpkcmp(value->db_data, precision_of(*value), scale_of(*value),
                                      held.db_data, precision_of(held), scale_of(held));
        if (min ? order >= 0 : order <= 0) {
            ++work->adf_agcnt;
            return E_DB_OK;
        }
    }
    MathStretch math;
    if (CVpkpk(value->db_data, precision_of(*value), scale_of(*value), precision_of(held),
               scale_of(held), held.db_data) == CV_OVERFLOW)
        EXsignal(EXDECOVF, 0);
    ++work->adf_agcnt;
    return E_DB_OK;
}

// The work into the result at the result's precision and scale.
DB_STATUS write_decimal(ADF_CB *cb, const DB_DATA_VALUE &from, DB_DATA_VALUE *result)
{
    if (!fits(*result))
        return adf::bad_length(cb);
    MathStretch math;
    if (CVpkpk(from.db_data, precision_of(from), scale_of(from), precision_of(*result),
               scale_of(*result), result->db_data) == CV_OVERFLOW)
        EXsignal(EXDECOVF, 0);
    return E_DB_OK;
}

}  // namespace

extern "C" {

DB_STATUS adu_B0n_agg_dec(ADF_CB *cb, ADF_AG_WORK *work)
{
    return begin_with_area(cb, work, 0);
}

DB_STATUS adu_N3n_avg_dec(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return add_value(cb, value, work, scale_of(*value) + 1);
}

DB_STATUS adu_N4n_sum_dec(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return add_value(cb, value, work, scale_of(*value));
}

DB_STATUS adu_N5n_min_dec(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_decimal(cb, value, work, true);
}

DB_STATUS adu_N6n_max_dec(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_decimal(cb, value, work, false);
}

// The count as decimal(11,0) divides the total.
DB_STATUS adu_E3n_avg_dec(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (work->adf_agcnt == 0)
        return adc_getempty(cb, result);
    if (!fits(*result))
        return adf::bad_length(cb);
    unsigned char count[kWorkLength];
    if (CVlpk(work->adf_agcnt, 11, 0, count) != 0)
        return adf::internal_error(cb);
    const DB_DATA_VALUE &acc = work->adf_agwork;
    MathStretch math;
    MHpkdiv(acc.db_data, kMaxPrecision, scale_of(acc), count, 11, 0, result->db_data,
            precision_of(*result), scale_of(*result));
    return E_DB_OK;
}

DB_STATUS adu_E4n_sum_dec(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (work->adf_agcnt == 0)
        return adc_getempty(cb, result);
    return write_decimal(cb, work->adf_agwork, result);
}

// The work gets its full length back for the next group.
DB_STATUS adu_E0n_minmax_dec(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    const DB_STATUS st =
        work->adf_agcnt == 0 ? adc_getempty(cb, result) : write_decimal(cb, work->adf_agwork, result);
    work->adf_agwork.db_length = kWorkLength;
    return st;
}

}  // extern "C"
