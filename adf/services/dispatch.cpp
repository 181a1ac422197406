// The dispatchers of the per-datatype services whose routines live with
// keys, histograms, long values and compression: each finds the datatype's
// entry, settles the nullable form and calls the entry's routine for the
// service. The dispatchers of length checks, value checks, empty values,
// comparison, display and transforms live beside their built-in routines.
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"

namespace {

constexpr char kNullConstant[] = "null";   // a null as a query-text constant, with its NUL
constexpr int32_t kNullConstantLength = sizeof kNullConstant;

// Calls a histogram routine that takes the base type only (no data): a
// nullable column as its base type.
template <class Routine>
DB_STATUS on_base_type(Routine routine, ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    if (dv->db_datatype > 0)
        return routine(cb, dv, hist);
    DB_DATA_VALUE base = adf::base_type(*dv, dv->db_length - 1);
    return routine(cb, &base, hist);
}

template <int Index>
DB_STATUS histogram_bound(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    if (adf::find_datatype(hist->db_datatype) == nullptr)
        return adf::unknown_datatype(cb);
    typename adf::Slot<Index>::Routine routine = nullptr;
    const DB_STATUS status = adf::find_routine<Index>(cb, *dv, &routine);
    if (status != E_DB_OK)
        return status;
    return on_base_type(routine, cb, dv, hist);
}

}  // namespace

extern "C" DB_STATUS adc_klen(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, int32_t *length)
{
    adf::Slot<ADI_SLOT_KLEN>::Routine routine = nullptr;
    const DB_STATUS status = adf::find_routine<ADI_SLOT_KLEN>(cb, *dv, &routine);
    if (status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, flags, dv, length);
    if (adf_is_null(dv)) {
        *length = kNullConstantLength;
        return E_DB_OK;
    }
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, flags, &base, length);
}

extern "C" DB_STATUS adc_kcvt(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, char *text,
                              int32_t *length)
{
    adf::Slot<ADI_SLOT_KCVT>::Routine routine = nullptr;
    const DB_STATUS status = adf::find_routine<ADI_SLOT_KCVT>(cb, *dv, &routine);
    if (status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, flags, dv, text, length);
    if (adf_is_null(dv)) {
        std::memcpy(text, kNullConstant, sizeof kNullConstant);
        *length = kNullConstantLength;
        return E_DB_OK;
    }
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, flags, &base, text, length);
}

extern "C" DB_STATUS adc_hg_dtln(ADF_CB *cb, DB_DATA_VALUE *column, DB_DATA_VALUE *hist)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(column->db_datatype);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    if ((entry->adi_dtstat_bits & AD_VISIBLE) == 0 ||
        (entry->adi_dtstat_bits & AD_NO_HISTOGRAM) != 0)
        return adu_error(cb, E_AD3011_NO_HISTOGRAM, 0);
    adf::Slot<ADI_SLOT_HG_DTLN>::Routine routine = nullptr;
    const DB_STATUS status = adf::find_routine<ADI_SLOT_HG_DTLN>(cb, *column, &routine);
    if (status != E_DB_OK)
        return status;
    return on_base_type(routine, cb, column, hist);
}

extern "C" DB_STATUS adc_helem(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    if (adf::find_datatype(hist->db_datatype) == nullptr)
        return adf::unknown_datatype(cb);
    adf::Slot<ADI_SLOT_HELEM>::Routine routine = nullptr;
    const DB_STATUS status = adf::find_routine<ADI_SLOT_HELEM>(cb, *dv, &routine);
    if (status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv, hist);
    if (adf_is_null(dv))
        return adu_error(cb, E_AD1050_NULL_HISTOGRAM, 0);
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, &base, hist);
}

extern "C" DB_STATUS adc_hmin(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return histogram_bound<ADI_SLOT_HMIN>(cb, dv, hist);
}

extern "C" DB_STATUS adc_hmax(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return histogram_bound<ADI_SLOT_HMAX>(cb, dv, hist);
}

extern "C" DB_STATUS adc_dhmin(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return histogram_bound<ADI_SLOT_DHMIN>(cb, dv, hist);
}

extern "C" DB_STATUS adc_dhmax(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist)
{
    return histogram_bound<ADI_SLOT_DHMAX>(cb, dv, hist);
}

// Only a long type may set its segment length; without a routine the
// segment is left as it is.
extern "C" DB_STATUS adc_seglen(ADF_CB *cb, DB_DT_ID datatype, DB_DATA_VALUE *segment)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(datatype);
    if (entry == nullptr || (entry->adi_dtstat_bits & AD_PERIPHERAL) == 0)
        return adf::unknown_datatype(cb);
    const auto routine = adf::slot_routine<ADI_SLOT_SEGLEN>(*entry);
    if (routine == nullptr)
        return E_DB_OK;
    return routine(cb, adf_base_id(datatype), segment);
}

extern "C" DB_STATUS adc_compr(ADF_CB *cb, DB_DATA_VALUE *dv, void *first, void *second,
                               void *third)
{
    adf::Slot<ADI_SLOT_COMPR>::Routine routine = nullptr;
    const DB_STATUS status = adf::find_routine<ADI_SLOT_COMPR>(cb, *dv, &routine);
    if (status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv, first, second, third);
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, &base, first, second, third);
}
