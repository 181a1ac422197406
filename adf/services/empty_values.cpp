// Empty values: what a value of each datatype holds when nothing has been put
// into it (blanks, zeros, an empty count, the empty date). adc_getempty makes
// a nullable value null itself; adc_1getempty_qmx serves the built-in types.
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/sl.h>

namespace {

constexpr int32_t kLongWords = 3;   // the words of a long value's head that empty it
constexpr int32_t kLongHead = kLongWords * 4;

// Writes `count` bytes of `byte`, refusing a value shorter than that.
DB_STATUS fill(ADF_CB *cb, const DB_DATA_VALUE &dv, int32_t count, unsigned char byte)
{
    if (dv.db_length < count)
        return adf::bad_length(cb);
    std::memset(dv.db_data, byte, static_cast<std::size_t>(count));
    return E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS adc_getempty(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    if (dv->db_datatype > 0) {
        const auto routine = adf::slot_routine<ADI_SLOT_GETEMPTY>(*entry);
        if (routine == nullptr)
            return adf::no_routine(cb, adf::Slot<ADI_SLOT_GETEMPTY>::service, dv->db_datatype);
        return routine(cb, dv);
    }

    // The null value: the indicator set and, for a long type, a head that
    // says "1, 0, 0".
    const bool long_type = (entry->adi_dtstat_bits & AD_PERIPHERAL) != 0;
    if (dv->db_length < (long_type ? kLongHead + 1 : 1))
        return adf::bad_length(cb);
    adf::null_byte(*dv) = 1;
    if (long_type) {
        const uint32_t head[kLongWords] = {1, 0, 0};
        std::memcpy(dv->db_data, head, sizeof head);
    }
    return E_DB_OK;
}

extern "C" DB_STATUS adc_1getempty_qmx(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    const int32_t length = dv->db_length;
    if (length < 0)
        return adf::bad_length(cb);
    // Fills cover the low 16 bits of the length.
    const int32_t all = length & 0xFFFF;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        return fill(cb, *dv, AD_DN_LENGTH, 0);
    case DB_MNY_TYPE:
        return fill(cb, *dv, 8, 0);
    case DB_DEC_TYPE:
        return adf::empty_decimal(cb, *dv);
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
    case DB_SECID_TYPE:
    case DB_BIT_TYPE:
    case DB_BYTE_TYPE:
        return fill(cb, *dv, all, 0);
    case DB_VBIT_TYPE:
        return fill(cb, *dv, 4, 0);
    case DB_LVCH_TYPE:
    case DB_LBYTE_TYPE:
        return fill(cb, *dv, kLongHead, 0);
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        return fill(cb, *dv, all, ' ');
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        return fill(cb, *dv, 2, 0);
    case DB_INT_TYPE:
        if (length != 1 && length != 2 && length != 4)
            return adf::bad_length(cb);
        return fill(cb, *dv, length, 0);
    case DB_FLT_TYPE:
        if (length != 4 && length != 8)
            return adf::bad_length(cb);
        return fill(cb, *dv, length, 0);
    case DB_SEC_TYPE:
        if (SLhaslabels() != 0)
            return fill(cb, *dv, all, 0);
        if (length < SL_LABEL_SIZE)
            return adf::bad_length(cb);
        return SLempty(dv->db_data) == 0 ? E_DB_OK : adf::internal_error(cb);
    default:
        return adf::internal_error(cb);
    }
}
