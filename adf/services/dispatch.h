// The pattern every per-datatype service follows: find the value's datatype
// entry in the current server block, test the entry's slot for the service,
// and hand the slot routine the base view of a nullable value. Shared by the
// adc_ dispatchers and the slot routines of the built-in datatypes.
#ifndef ADF_DISPATCH_H
#define ADF_DISPATCH_H

#include <cstdint>
#include <cstring>

#include "adf.h"
#include "adf_errors.h"
#include "adf_tables.h"
#include "setup/server_block.h"
#include "value_access.h"

namespace adf {

// The run-time entry of a datatype id (either sign), or null when the id is
// unknown or no server block has been started.
inline const ADI_DT_ENTRY *find_datatype(DB_DT_ID id)
{
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || globs->adf_dt_ptrs == nullptr)
        return nullptr;
    return datatype_entry(*globs, id);
}

inline DB_STATUS unknown_datatype(ADF_CB *cb) { return adu_error(cb, E_AD2004_BAD_DTID, 0); }

// A length the value's datatype cannot have, refused before any byte is read
// or written.
inline DB_STATUS bad_length(ADF_CB *cb) { return adu_error(cb, E_AD2005_BAD_LENGTH, 0); }

inline DB_STATUS internal_error(ADF_CB *cb) { return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0); }

// Reports that the datatype has no routine for the service:
// E_AD2050_NO_ROUTINE with the service's name and the datatype id.
inline DB_STATUS no_routine(ADF_CB *cb, const char *service, DB_DT_ID id)
{
    int32_t reported = id;
    return adu_error(cb, E_AD2050_NO_ROUTINE, 4, static_cast<int>(std::strlen(service)),
                     const_cast<char *>(service), static_cast<int>(sizeof reported), &reported);
}

// Each routine slot of a datatype entry, described once: its index, the
// union member its routines use, and the service named when it is empty.
template <int Index>
struct Slot;
#define ADF_SLOT(index, field, name)                                                \
    template <>                                                                    \
    struct Slot<index> {                                                           \
        using Routine = decltype(ADI_ROUTINE::field);                              \
        static constexpr Routine ADI_ROUTINE::*member = &ADI_ROUTINE::field;       \
        static constexpr const char *service = name;                               \
    }
ADF_SLOT(ADI_SLOT_LENCHK, lenchk, "adc_lenchk");
ADF_SLOT(ADI_SLOT_COMPARE, compare, "adc_compare");
ADF_SLOT(ADI_SLOT_KEYBLD, keybld, "adc_keybld");
ADF_SLOT(ADI_SLOT_GETEMPTY, dv1, "adc_getempty");
ADF_SLOT(ADI_SLOT_KLEN, klen, "adc_klen");
ADF_SLOT(ADI_SLOT_KCVT, kcvt, "adc_kcvt");
ADF_SLOT(ADI_SLOT_VALCHK, dv1, "adc_valchk");
ADF_SLOT(ADI_SLOT_HASHPREP, dv2, "adc_hashprep");
ADF_SLOT(ADI_SLOT_HELEM, dv2, "adc_helem");
ADF_SLOT(ADI_SLOT_HMIN, dv2, "adc_hmin");
ADF_SLOT(ADI_SLOT_HMAX, dv2, "adc_hmax");
ADF_SLOT(ADI_SLOT_DHMIN, dv2, "adc_dhmin");
ADF_SLOT(ADI_SLOT_DHMAX, dv2, "adc_dhmax");
ADF_SLOT(ADI_SLOT_ISMINMAX, dv1, "adc_isminmax");
ADF_SLOT(ADI_SLOT_XFORM, xform, "adc_xform");
ADF_SLOT(ADI_SLOT_HG_DTLN, dv2, "adc_hg_dtln");
ADF_SLOT(ADI_SLOT_SEGLEN, seglen, "adc_seglen");
ADF_SLOT(ADI_SLOT_MINMAXDV, dv2, "adc_minmaxdv");
ADF_SLOT(ADI_SLOT_TPLS, tpls, "adc_tpls");
ADF_SLOT(ADI_SLOT_DECOMPOSE, decompose, "adc_decompose");
ADF_SLOT(ADI_SLOT_TMLEN, tmlen, "adc_tmlen");
ADF_SLOT(ADI_SLOT_TMCVT, tmcvt, "adc_tmcvt");
ADF_SLOT(ADI_SLOT_DBTOEV, dv2, "adc_dbtoev");
ADF_SLOT(ADI_SLOT_COMPR, compr, "adc_compr");
#undef ADF_SLOT

// The routine an entry holds in slot Index, or null.
template <int Index>
typename Slot<Index>::Routine slot_routine(const ADI_DT_ENTRY &entry)
{
    return entry.adi_dt_func[Index].*Slot<Index>::member;
}

// Finds the routine in slot Index of the value's datatype, reporting an
// unknown datatype (E_AD2004_BAD_DTID) or an empty slot (E_AD2050_NO_ROUTINE).
template <int Index>
DB_STATUS find_routine(ADF_CB *cb, const DB_DATA_VALUE &dv, typename Slot<Index>::Routine *routine)
{
    const ADI_DT_ENTRY *entry = find_datatype(dv.db_datatype);
    if (entry == nullptr)
        return unknown_datatype(cb);
    *routine = slot_routine<Index>(*entry);
    if (*routine == nullptr)
        return no_routine(cb, Slot<Index>::service, dv.db_datatype);
    return E_DB_OK;
}

// The non-nullable view of a nullable value: the same data and precision,
// one byte shorter, the positive id.
inline DB_DATA_VALUE base_view(const DB_DATA_VALUE &dv)
{
    return {dv.db_data, dv.db_length - 1, static_cast<DB_DT_ID>(adf_base_id(dv.db_datatype)),
            dv.db_prec};
}

// The base type of a nullable value, without its data, at the given length.
inline DB_DATA_VALUE base_type(const DB_DATA_VALUE &dv, int32_t length)
{
    return {nullptr, length, static_cast<DB_DT_ID>(adf_base_id(dv.db_datatype)), dv.db_prec};
}

// The null-indicator byte of a nullable value; the caller has checked that
// the value has at least one byte.
inline unsigned char &null_byte(const DB_DATA_VALUE &dv)
{
    return static_cast<unsigned char *>(dv.db_data)[dv.db_length - 1];
}

}  // namespace adf

#endif
