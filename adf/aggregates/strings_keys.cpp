// min and max of character strings and of logical keys: the work value holds
// the current value's bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "aggregates/steps.h"

using namespace adf;
using namespace adf::aggregates;

namespace {

// Replaces when min finds the current greater, max the current less.
bool replaces(int32_t current_against_new, bool min)
{
    return min ? current_against_new > 0 : current_against_new < 0;
}

// The work takes the value's length, as much of it as the instance's work
// area holds (the begin step saw that much room), so that a value longer
// than the one it replaces is kept whole.
DB_STATUS take_string(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    if (work->adf_agcnt != 0) {
        int32_t order = 0;
        const DB_STATUS st = adu_lexcomp(cb, 0, &work->adf_agwork, value, &order);
        if (st != E_DB_OK)
            return st;
        if (!replaces(order, min)) {
            ++work->adf_agcnt;
            return E_DB_OK;
        }
    }
    const int32_t n = std::clamp(value->db_length, 0, instance_of(*work).adi_agwsdv_len);
    std::memmove(work->adf_agwork.db_data, value->db_data, static_cast<std::size_t>(n));
    work->adf_agwork.db_length = n;
    ++work->adf_agcnt;
    return E_DB_OK;
}

// The first value sets the work's length.
DB_STATUS take_key(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    if (work->adf_agcnt == 0) {
        if (value->db_length < 0 || value->db_length > work->adf_agwork.db_length)
            return adf::bad_length(cb);
        work->adf_agwork.db_length = value->db_length;
    } else {
        if (value->db_length != work->adf_agwork.db_length)
            return adf::bad_length(cb);
        int32_t order = 0;
        const DB_STATUS st = adu_1logkey_cmp(cb, &work->adf_agwork, value, &order);
        if (st != E_DB_OK)
            return st;
        if (!replaces(order, min)) {
            ++work->adf_agcnt;
            return E_DB_OK;
        }
    }
    std::memcpy(work->adf_agwork.db_data, value->db_data,
                static_cast<std::size_t>(work->adf_agwork.db_length));
    ++work->adf_agcnt;
    return E_DB_OK;
}

DB_STATUS end_copy(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (work->adf_agcnt == 0)
        return adc_getempty(cb, result);
    return copy_work(cb, *work, result);
}

}  // namespace

extern "C" {

DB_STATUS adu_B0s_minmax_str(ADF_CB *cb, ADF_AG_WORK *work)
{
    return begin_with_area(cb, work, 0);
}

DB_STATUS adu_N5s_min_str(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_string(cb, value, work, true);
}

DB_STATUS adu_N6s_max_str(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_string(cb, value, work, false);
}

DB_STATUS adu_E0s_minmax_str(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return end_copy(cb, work, result);
}

DB_STATUS adu_B0l_minmax_logk(ADF_CB *cb, ADF_AG_WORK *work)
{
    const DB_STATUS st = begin_with_area(cb, work, 0);
    if (st == E_DB_OK)
        work->adf_agwork.db_datatype = instance_of(*work).adi_dt[0];
    return st;
}

DB_STATUS adu_N5l_min_logk(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_key(cb, value, work, true);
}

DB_STATUS adu_N6l_max_logk(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_key(cb, value, work, false);
}

DB_STATUS adu_E0l_minmax_logk(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return end_copy(cb, work, result);
}

}  // extern "C"
