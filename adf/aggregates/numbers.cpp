// avg, sum, min and max of floats, integers and money. Averages keep a
// running mean in the first float accumulator, so that no sum can overflow.
// min and max take the first value as the current one.
#include <cmath>
#include <cstdint>

#include "aggregates/steps.h"
#include <portlayer/mh.h>

using namespace adf;
using namespace adf::aggregates;

namespace {

// Bounds the running money sum on both sides, in cents: 999,999,999,999.99 in whole units.
constexpr double kMaxMoney = 99999999999999.0;
// The largest finite 4-byte float; adu_E4f_sum_f tests against it before a total is narrowed.
constexpr double kMaxFloat4 = 3.40282347e+38;

// One value into the running mean.
void add_to_mean(ADF_AG_WORK *work, double x)
{
    // adf_agcnt still excludes x here, so the divisor is the count with x, and the increment must
    // come after. Starting from 0, the values 2, 4 and 9 give means of 2, 3 and 5.
    work->adf_agfrtn[0] += (x - work->adf_agfrtn[0]) / (work->adf_agcnt + 1.0);
    ++work->adf_agcnt;
}

// Shared by the float min and max steps. The accumulator is no real candidate until a value has
// come, so takes ignores the comparison while the count is 0; min over 5 and 3 therefore takes 5
// first, then 3.
DB_STATUS take_float(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    double x;
    if (!read_float(*value, &x))
        return bad_length(cb);
    const double current = work->adf_agfrtn[0];
    // The two tests are not mirror images. With a NaN on either side each comparison is false, so
    // min keeps the current value while max takes the new one. Rewriting the max test as current <
    // x would change that.
    if (takes(*work, min ? current > x : !(current >= x)))
        work->adf_agfrtn[0] = x;
    // Counts values seen, not values taken, and must follow takes, which recognises the first
    // value by a count of 0.
    ++work->adf_agcnt;
    return E_DB_OK;
}

// Values of 1, 2 or 4 bytes are widened to 32 bits before the comparison and held in the integer
// accumulator, where adu_E0i_minmax_i reads the outcome.
DB_STATUS take_integer(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    int32_t x;
    if (!read_integer(*value, &x))
        return bad_length(cb);
    const int32_t current = work->adf_agirtn[0];
    if (takes(*work, min ? x < current : x > current))
        work->adf_agirtn[0] = x;
    ++work->adf_agcnt;
    return E_DB_OK;
}

// Compares the cents as doubles without rounding, so the accumulator holds one of the input values
// unchanged.
DB_STATUS take_money(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    double x;
    if (!read_money(*value, &x))
        return bad_length(cb);
    const double current = work->adf_agfrtn[0];
    if (takes(*work, min ? x < current : x > current))
        work->adf_agfrtn[0] = x;
    ++work->adf_agcnt;
    return E_DB_OK;
}

// Money's cents rounded as money is, into the result's 8 bytes.
DB_STATUS write_money(ADF_CB *cb, DB_DATA_VALUE *result, double cents)
{
    if (result->db_length != 8)
        return internal_error(cb);
    // Rounds cents in place, so this must come before the store. The result is written even when
    // rounding reports an error, and that status goes back to the caller.
    const DB_STATUS st = adu_11mny_round(cb, &cents);
    store(result->db_data, cents);
    return st;
}

}  // namespace

extern "C" {

// Floats.

DB_STATUS adu_N3f_avg_f(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    double x;
    if (!read_float(*value, &x))
        return bad_length(cb);
    add_to_mean(work, x);
    return E_DB_OK;
}

// An empty group gives 0.0 rather than the result type's empty value that the date and decimal
// averages ask for.
DB_STATUS adu_E3f_avg_f(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_float(cb, result, work->adf_agcnt == 0 ? 0.0 : work->adf_agfrtn[0]);
}

DB_STATUS adu_N4f_sum_f(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    double x;
    if (!read_float(*value, &x))
        return bad_length(cb);
    // Must stay alive across the addition, since overflow is signalled only until its destructor
    // runs at the return.
    MathStretch math;
    work->adf_agfrtn[0] += x;
    ++work->adf_agcnt;
    return E_DB_OK;
}

DB_STATUS adu_E4f_sum_f(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    const double total = work->adf_agfrtn[0];
    // The total is kept in 8 bytes and can exceed a 4-byte result: 1e39 fits the accumulator but
    // not a float. The test comes before write_float, which narrows without checking the range.
    if (result->db_length == 4 && std::fabs(total) > kMaxFloat4) {
        MathStretch math;
        EXsignal(EXFLTOVF, 0);
    }
    return write_float(cb, result, total);
}

DB_STATUS adu_N5f_min_f(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_float(cb, value, work, true);
}

DB_STATUS adu_N6f_max_f(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_float(cb, value, work, false);
}

DB_STATUS adu_E0f_minmax_f(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_float(cb, result, work->adf_agcnt == 0 ? 0.0 : work->adf_agfrtn[0]);
}

// Integers.

DB_STATUS adu_N3i_avg_i(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    int32_t x;
    if (!read_integer(*value, &x))
        return bad_length(cb);
    add_to_mean(work, x);
    return E_DB_OK;
}

// The mean keeps its fraction, so the result must be a float of 4 or 8 bytes: 1 and 2 give 1.5.
DB_STATUS adu_E3i_avg_i(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_float(cb, result, work->adf_agcnt == 0 ? 0.0 : work->adf_agfrtn[0]);
}

DB_STATUS adu_N4i_sum_i(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    int32_t x;
    if (!read_integer(*value, &x))
        return bad_length(cb);
    MathStretch math;
    // The total stays in 32 bits whatever the width of the values. A plain + would be undefined
    // behaviour on overflow.
    work->adf_agirtn[0] = MHi4add(work->adf_agirtn[0], x);
    ++work->adf_agcnt;
    return E_DB_OK;
}

DB_STATUS adu_E4i_sum_i(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    // Needs no test for an empty group, as the accumulator cleared by the begin step already gives
    // 0.
    return write_integer(cb, result, work->adf_agirtn[0]);
}

DB_STATUS adu_N5i_min_i(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_integer(cb, value, work, true);
}

DB_STATUS adu_N6i_max_i(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_integer(cb, value, work, false);
}

DB_STATUS adu_E0i_minmax_i(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_integer(cb, result, work->adf_agcnt == 0 ? 0 : work->adf_agirtn[0]);
}

// Money, in cents.

DB_STATUS adu_N3m_avg_mny(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    double x;
    if (!read_money(*value, &x))
        return bad_length(cb);
    add_to_mean(work, x);
    return E_DB_OK;
}

// The mean may hold fractions of a cent between values, such as 1.5 after 1 and 2; rounding
// happens once, here at the end.
DB_STATUS adu_E3m_avg_mny(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_money(cb, result, work->adf_agcnt == 0 ? 0.0 : work->adf_agfrtn[0]);
}

// The range is tested after each addition.
DB_STATUS adu_N4m_sum_mny(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    double x;
    if (!read_money(*value, &x))
        return bad_length(cb);
    {
        // The inner block ends the stretch before the range tests, so adu_error is not called
        // inside it.
        MathStretch math;
        work->adf_agfrtn[0] += x;
        ++work->adf_agcnt;
    }
    // A total of exactly kMaxMoney passes; one cent more is refused. The accumulator and count
    // already include the value when the error is returned.
    if (work->adf_agfrtn[0] > kMaxMoney)
        return adu_error(cb, E_AD5031_MONEY_OVERFLOW, 0);
    if (work->adf_agfrtn[0] < -kMaxMoney)
        return adu_error(cb, E_AD5032_MONEY_UNDERFLOW, 0);
    return E_DB_OK;
}

DB_STATUS adu_E4m_sum_mny(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_money(cb, result, work->adf_agfrtn[0]);
}

DB_STATUS adu_N5m_min_mny(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_money(cb, value, work, true);
}

DB_STATUS adu_N6m_max_mny(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_money(cb, value, work, false);
}

DB_STATUS adu_E0m_minmax_mny(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (result->db_length != 8)
        return internal_error(cb);
    // Stored without write_money's rounding, because this is an input value as it was read, not a
    // computed one.
    store(result->db_data, work->adf_agcnt == 0 ? 0.0 : work->adf_agfrtn[0]);
    return E_DB_OK;
}

}  // extern "C"
