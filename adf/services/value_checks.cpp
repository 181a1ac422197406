// Value checks: whether the bytes of a value are valid for its datatype
// (adc_valchk, and adc_1valchk_qmx, which hands each built-in class to its
// family's check) and the null test. Used wherever values arrive from
// outside: copy, host values and the front end.
#include <cstdint>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"

extern "C" DB_STATUS adc_valchk(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    adf::Slot<ADI_SLOT_VALCHK>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_VALCHK>(cb, *dv, &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, dv);
    if (adf_is_null(dv))
        return E_DB_OK;
    DB_DATA_VALUE base = adf::base_view(*dv);
    return routine(cb, &base);
}

extern "C" DB_STATUS adc_1valchk_qmx(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        return adf::check_date_value(cb, *dv);
    case DB_MNY_TYPE:
        return adf::check_money_value(cb, *dv);
    case DB_DEC_TYPE:
        return adf::check_decimal_value(cb, *dv);
    case DB_VBIT_TYPE:
        return adf::check_bit_varying_value(cb, *dv);
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
        return adf::check_counted_value(cb, *dv);
    case DB_CHR_TYPE:
        return adf::check_c_value(cb, *dv);
    case DB_INT_TYPE:
    case DB_FLT_TYPE:
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_BIT_TYPE:
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_LVCH_TYPE:
    case DB_LBYTE_TYPE:
    case DB_SEC_TYPE:
    case DB_SECID_TYPE:
        return E_DB_OK;
    default:
        return adf::internal_error(cb);
    }
}

extern "C" DB_STATUS adc_isnull(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *is_null)
{
    if (adf::find_datatype(dv->db_datatype) == nullptr)
        return adf::unknown_datatype(cb);
    *is_null = adf_is_null(dv) ? 1 : 0;
    return E_DB_OK;
}
