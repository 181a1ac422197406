// Function instances by id and coercions between datatypes: the entry and the
// routine of an instance id (adi_fidesc, adi_function), the coercion instance
// that turns one datatype into another (adi_ficoerce) and the copy coercion
// that copies use (adi_cpficoerce), over the tables of the current server
// block. Conversion, the expression compiler and the front end's datatype
// layer ask these.
#include <cstddef>
#include <cstdint>

#include "services/dispatch.h"
#include "lookup/instance_lookup.h"
#include <portlayer/bt.h>

namespace adf {

int32_t band1_highest(const ADF_GLOBS &globs)
{
    return ADI_FI_BAND1_FIRST - 1 + (globs.adf_band2_base - globs.adf_hi_builtin_fi_id);
}

int32_t lookup_index(const ADF_GLOBS &globs, int16_t fiid)
{
    const int32_t builtin = globs.adf_hi_builtin_fi_id;
    if (fiid < 0)
        return -1;
    if (fiid <= builtin)
        return fiid <= globs.adf_hi_fi_id ? fiid : -1;
    if (fiid >= ADI_FI_BAND1_FIRST && fiid <= band1_highest(globs))
        return builtin + (fiid - (ADI_FI_BAND1_FIRST - 1));
    if (fiid >= ADI_FI_BAND2_FIRST && fiid <= globs.adf_hi_fi_id)
        return globs.adf_band2_base + (fiid - (ADI_FI_BAND2_FIRST - 1));
    return -1;
}

const ADI_FI_LKUP_ENTRY *lookup_entry(const ADF_GLOBS &globs, int16_t fiid)
{
    if (globs.adf_fil_table == nullptr || globs.adf_fil_size < 0)
        return nullptr;
    const int32_t index = lookup_index(globs, fiid);
    const std::size_t entries =
        static_cast<std::size_t>(globs.adf_fil_size) / sizeof(ADI_FI_LKUP_ENTRY);
    if (index < 0 || static_cast<std::size_t>(index) >= entries)
        return nullptr;
    const ADI_FI_LKUP_ENTRY &entry = globs.adf_fil_table[index];
    return entry.adi_fi != nullptr ? &entry : nullptr;
}

const ADI_FI_LKUP_ENTRY *lookup_entry(int16_t fiid)
{
    return Adf_globs == nullptr ? nullptr : lookup_entry(*Adf_globs, fiid);
}

}  // namespace adf

namespace {

// Both datatypes of a coercion must be known, either sign.
bool known_pair(DB_DT_ID from, DB_DT_ID into)
{
    return adf::find_datatype(from) != nullptr && adf::find_datatype(into) != nullptr;
}

}  // namespace

extern "C" DB_STATUS adi_fidesc(ADF_CB *cb, int16_t fiid, const ADI_FI_ENTRY **entry)
{
    const ADI_FI_LKUP_ENTRY *found = adf::lookup_entry(fiid);
    if (found == nullptr) {
        *entry = nullptr;
        return adu_error(cb, E_AD2010_BAD_FI_ID, 0);
    }
    *entry = found->adi_fi;
    return E_DB_OK;
}

extern "C" DB_STATUS adi_function(ADF_CB *cb, const ADI_FI_ENTRY *entry, ADI_ROUTINE *routine)
{
    const ADI_FI_LKUP_ENTRY *found =
        entry == nullptr ? nullptr : adf::lookup_entry(entry->adi_finstid);
    if (found == nullptr)
        return adu_error(cb, E_AD2010_BAD_FI_ID, 0);
    *routine = found->adi_func;
    return E_DB_OK;
}

extern "C" DB_STATUS adi_ficoerce(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into, int16_t *fiid)
{
    if (!known_pair(from, into))
        return adf::unknown_datatype(cb);
    const ADI_DT_ENTRY *source = adf::find_datatype(from);
    if (zrBTtest(adf::dt_index(into), source->adi_dtcoerce) == 0)
        return adu_error(cb, E_AD2009_NOT_COERCIBLE, 0);
    // The source's run of the sorted coercion list.
    const DB_DT_ID source_id = adf_base_id(from);
    const DB_DT_ID target_id = adf_base_id(into);
    for (const ADI_COERC_ENT *c = source->adi_coerc_ents; c != nullptr && c->adi_from == source_id;
         ++c) {
        if (c->adi_into == target_id) {
            *fiid = c->adi_fid;
            return E_DB_OK;
        }
    }
    return adu_error(cb, E_AD2009_NOT_COERCIBLE, 0);
}

// Copy coercions are looked for first, in the run of copy coercions of the
// instance table; the coercion serves when there is none.
extern "C" DB_STATUS adi_cpficoerce(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into, int16_t *fiid)
{
    if (!known_pair(from, into))
        return adf::unknown_datatype(cb);
    const ADF_GLOBS &globs = *Adf_globs;
    const DB_DT_ID source_id = adf_base_id(from);
    const DB_DT_ID target_id = adf_base_id(into);
    const std::size_t entries =
        globs.adf_fi_table == nullptr || globs.adf_fi_size < 0
            ? 0
            : static_cast<std::size_t>(globs.adf_fi_size) / sizeof(ADI_FI_ENTRY);
    const std::size_t first =
        globs.adf_first_copy < 0 ? entries : static_cast<std::size_t>(globs.adf_first_copy);
    for (std::size_t pos = first; pos < entries; ++pos) {
        const ADI_FI_ENTRY &fi = globs.adf_fi_table[pos];
        if (fi.adi_fitype != ADI_COPY_COERCION || fi.adi_finstid == ADI_END_OF_FIS)
            break;
        if (fi.adi_finstid != ADI_NOOP && fi.adi_dt[0] == source_id &&
            fi.adi_dtresult == target_id) {
            *fiid = fi.adi_finstid;
            return E_DB_OK;
        }
    }
    const DB_STATUS status = adi_ficoerce(cb, from, into, fiid);
    if (status != E_DB_OK && cb->adf_errcb.ad_errcode == E_AD2009_NOT_COERCIBLE)
        return adu_error(cb, E_AD200A_NOCOPYCOERCION, 0);
    return status;
}
