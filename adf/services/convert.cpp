// Conversion between datatypes: adc_cvinto turns a value into the datatype,
// length and precision that the caller's target describes, through the
// coercion instance that links the two types, settling nulls itself. The
// front end, aggregates, key building, default checks and long values
// convert through it.
#include <cstddef>
#include <cstdint>

#include "services/dispatch.h"
#include "lookup/instance_lookup.h"

namespace {

constexpr int32_t kSmallWork = 2048;
constexpr int32_t kLargeWork = 4096;

using WorkRoutine = decltype(ADI_ROUTINE::dv3);

// Calls a coercion that takes a work area, with an area of `Size` bytes on
// this stack.
template <int32_t Size>
DB_STATUS call_with_work(WorkRoutine routine, ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    alignas(std::max_align_t) unsigned char area[Size];
    DB_DATA_VALUE work{area, Size, 0, 0};
    return routine(cb, from, &work, into);
}

}  // namespace

extern "C" DB_STATUS adc_cvinto(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    if (adf::find_datatype(from->db_datatype) == nullptr ||
        adf::find_datatype(into->db_datatype) == nullptr)
        return adf::unknown_datatype(cb);
    int16_t fiid = 0;
    DB_STATUS status = adi_ficoerce(cb, from->db_datatype, into->db_datatype, &fiid);
    if (DB_FAILURE_MACRO(status))
        return status;

    const bool into_nullable = into->db_datatype < 0;
    if (into_nullable && into->db_length < 1)
        return adf::bad_length(cb);
    if (adf_is_null(from)) {
        if (!into_nullable)
            return adu_error(cb, E_AD1012_NULL_TO_NONNULL, 0);
        adf::null_byte(*into) = 1;
        return E_DB_OK;
    }
    DB_DATA_VALUE from_base, into_base;
    DB_DATA_VALUE *source = from;
    DB_DATA_VALUE *target = into;
    if (from->db_datatype < 0) {
        from_base = adf::base_view(*from);
        source = &from_base;
    }
    if (into_nullable) {
        into_base = adf::base_view(*into);
        target = &into_base;
    }

    const ADI_FI_ENTRY *fi = nullptr;
    status = adi_fidesc(cb, fiid, &fi);
    if (DB_FAILURE_MACRO(status))
        return status;
    const ADI_ROUTINE routine = adf::lookup_entry(fiid)->adi_func;
    if ((fi->adi_fiflags & ADI_F4_WORKSPACE) == 0) {
        if (routine.dv2 == nullptr)
            return adf::internal_error(cb);
        status = routine.dv2(cb, source, target);
    } else {
        if (routine.dv3 == nullptr)
            return adf::internal_error(cb);
        if (fi->adi_agwsdv_len <= kSmallWork)
            status = call_with_work<kSmallWork>(routine.dv3, cb, source, target);
        else if (fi->adi_agwsdv_len <= kLargeWork)
            status = call_with_work<kLargeWork>(routine.dv3, cb, source, target);
        else
            return adu_error(cb, E_AD7012_WORKSPACE_TOO_BIG, 0);
    }
    // The target is not null only once it holds a value.
    if (!DB_FAILURE_MACRO(status) && into_nullable)
        adf::null_byte(*into) = 0;
    return status;
}
