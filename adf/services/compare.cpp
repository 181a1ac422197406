// Value comparison: adc_compare orders two values of one datatype, a null
// after every value, and hands non-null values to the compare routine of the
// datatype's family. Row and key comparison, the executor, default checks
// and the front end order values through it.
#include <cstdint>

#include "services/dispatch.h"

extern "C" DB_STATUS adc_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    if (a->db_datatype != b->db_datatype)
        return adu_error(cb, E_AD3001_DTS_NOT_SAME, 0);
    adf::Slot<ADI_SLOT_COMPARE>::Routine routine = nullptr;
    DB_STATUS status = adf::find_routine<ADI_SLOT_COMPARE>(cb, *a, &routine);
    if (status != E_DB_OK)
        return status;

    int32_t order = 0;
    if (a->db_datatype > 0) {
        status = routine(cb, a, b, &order);
    } else {
        const bool a_null = adf_is_null(a);
        const bool b_null = adf_is_null(b);
        if (a_null || b_null) {
            *result = a_null == b_null ? 0 : a_null ? 1 : -1;
            return E_DB_OK;
        }
        DB_DATA_VALUE a_base = adf::base_view(*a);
        DB_DATA_VALUE b_base = adf::base_view(*b);
        status = routine(cb, &a_base, &b_base, &order);
    }
    if (!DB_FAILURE_MACRO(status))
        *result = order;
    return status;
}
