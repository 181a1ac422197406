// min and max of security labels and max of short security labels: the work
// value holds the current label (24 bytes, datatype 60) in every case. min
// follows the labels' collation order; max is the least upper bound of all
// the values, a short label's taken through its label and turned back into
// an id at the end.
#include <cstdint>
#include <cstring>

#include "adf_security.h"
#include "aggregates/steps.h"

using namespace adf;
using namespace adf::aggregates;

namespace {

constexpr int32_t kLabel = ADF_SECLABEL_LENGTH;

// The first value: a label copied, a short label turned into its label.
DB_STATUS take_first(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    DB_DATA_VALUE &current = work->adf_agwork;
    current.db_length = kLabel;
    if (value->db_datatype == DB_SECID_TYPE)
        return adu_11secidtolbl(cb, value, &current);
    if (value->db_datatype != DB_SEC_TYPE || value->db_length != kLabel)
        return adu_error(cb, E_AD1098_BAD_SECLABEL_LEN, 0);
    std::memcpy(current.db_data, value->db_data, kLabel);
    return E_DB_OK;
}

}  // namespace

extern "C" {

DB_STATUS adu_B0o_minmax_sec(ADF_CB *cb, ADF_AG_WORK *work)
{
    return begin_with_area(cb, work, DB_SEC_TYPE);
}

// The current label is replaced by a new one that collates below it.
DB_STATUS adu_N5o_min_sec(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    if (work->adf_agcnt != 0) {
        int32_t order = 0;
        if (const DB_STATUS st = adu_1seclbl_cmp(cb, &work->adf_agwork, value, &order); st != E_DB_OK)
            return st;
        if (order > 0)
            std::memcpy(work->adf_agwork.db_data, value->db_data, kLabel);
    } else if (const DB_STATUS st = take_first(cb, value, work); st != E_DB_OK) {
        return st;
    }
    ++work->adf_agcnt;
    return E_DB_OK;
}

// The current label becomes the least upper bound of itself and the value.
DB_STATUS adu_N6o_max_sec(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    if (work->adf_agcnt != 0) {
        unsigned char bound[kLabel];
        DB_DATA_VALUE result{bound, kLabel, DB_SEC_TYPE, 0};
        if (const DB_STATUS st = adu_8seclbl_lub(cb, &work->adf_agwork, value, &result); st != E_DB_OK)
            return st;
        std::memcpy(work->adf_agwork.db_data, bound, kLabel);
    } else if (const DB_STATUS st = take_first(cb, value, work); st != E_DB_OK) {
        return st;
    }
    ++work->adf_agcnt;
    return E_DB_OK;
}

// No value gives the result's empty value; a short-label result the id of
// the current label, any other the label.
DB_STATUS adu_E0o_minmax_sec(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (work->adf_agcnt == 0)
        return adc_getempty(cb, result);
    if (adf_base_id(result->db_datatype) == DB_SECID_TYPE)
        return adu_12seclbltoid(cb, &work->adf_agwork, result);
    return copy_work(cb, *work, result);
}

}  // extern "C"
