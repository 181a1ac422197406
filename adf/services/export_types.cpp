// The type, length and precision in which a front end receives a value:
// the dispatcher over the datatypes' export slots, and the slot of the bit
// and byte types, which fall back to character forms for a front end that
// lacks their capability.
#include <cstring>

#include "adf_errors.h"
#include "adf_routines.h"
#include "services/dispatch.h"
#include "portlayer/compat.h"

extern "C" {

// Three outcomes are settled in the dispatcher: a type without AD_CONVERT_CHECK is copied through
// with E_DB_WARN, decimal passes unchanged or is refused, and the rest go to the type's slot
// routine. Routines work on the non-null form, so a nullable value is stripped before the call and
// its answer made nullable again afterwards.
DB_STATUS adc_dbtoev(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    if (!(entry->adi_dtstat_bits & AD_CONVERT_CHECK)) {
        *result = *dv;
        return E_DB_WARN;
    }
    if (adf::dt_index(dv->db_datatype) == DB_DEC_TYPE) {
        if (!(cb->adf_proto_level & AD_DECIMAL_PROTO))
            return adu_error(cb, E_AD101A_NO_DECIMAL_PROTO, 2, 4,
                             const_cast<char *>(SystemProductName));
        result->db_datatype = dv->db_datatype;
        result->db_length = dv->db_length;
        result->db_prec = dv->db_prec;
        return E_DB_OK;
    }
    auto routine = adf::slot_routine<ADI_SLOT_DBTOEV>(*entry);
    if (routine == nullptr)
        return adf::internal_error(cb);
    if (dv->db_datatype > 0)
        return routine(cb, dv, result);
    DB_DATA_VALUE base = adf::base_view(*dv);
    // The routine answers into a local, so a failure leaves the caller's result untouched.
    DB_DATA_VALUE local{};
    if (DB_STATUS status = routine(cb, &base, &local); status != E_DB_OK)
        return status;
    // A nullable byte value of length 11 reaches the routine as length 10; its char answer of 10
    // goes back as nullable char of 11, the null byte counted again.
    result->db_datatype = static_cast<DB_DT_ID>(-adf_base_id(local.db_datatype));
    result->db_length = local.db_length + 1;
    result->db_prec = local.db_prec;
    return E_DB_OK;
}

DB_STATUS adc_1dbtoev_tamris(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    *result = *dv;
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    int32_t capability;
    switch (dv->db_datatype) {
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE:
        capability = AD_BIT_PROTO;
        break;
    case DB_BYTE_TYPE:
    case DB_VBYTE_TYPE:
    case DB_LBYTE_TYPE:
        capability = AD_BYTE_PROTO;
        break;
    default:
        return adf::internal_error(cb);
    }
    const int32_t attributes = entry->adi_dtstat_bits;
    // AD_SHORT_SECLABEL forces the character form even when the front end has the capability.
    const bool substitute = (attributes & AD_SHORT_SECLABEL) ||
                            (!(cb->adf_proto_level & capability) && (attributes & AD_NEEDS_CONVERT));
    if (!substitute)
        return E_DB_OK;
    switch (dv->db_datatype) {
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE: {
        int32_t bits = 0;
        // The descriptor points at bits, so adu_bitsize delivers its count there.
        DB_DATA_VALUE count{&bits, 4, DB_INT_TYPE, 0};
        if (DB_STATUS status = adu_bitsize(cb, dv, &count); status != E_DB_OK)
            return status;
        result->db_datatype = DB_VCH_TYPE;
        // One character per bit behind the 2-byte count: 12 bits give length 14.
        result->db_length = bits + 2;
        return E_DB_OK;
    }
    // Byte forms keep the length copied at the start, since each byte becomes one character.
    case DB_BYTE_TYPE:
        result->db_datatype = DB_CHA_TYPE;
        return E_DB_OK;
    case DB_VBYTE_TYPE:
        result->db_datatype = DB_VCH_TYPE;
        return E_DB_OK;
    // Only DB_LBYTE_TYPE gets here; the first switch has refused other types.
    default:
        result->db_datatype = DB_LVCH_TYPE;
        return E_DB_OK;
    }
}

}  // extern "C"
