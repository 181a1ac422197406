// Function instances by id and coercions between datatypes: the entry of an
// instance id (adi_fidesc) and the coercion instance that turns one datatype
// into another (adi_ficoerce), over the tables of the current server block.
// Conversion, the expression compiler and the front end's datatype layer ask
// these.
#include <cstddef>
#include <cstdint>

#include "dispatch.h"
#include "instance_lookup.h"
#include <portlayer/bt.h>

namespace adf {
namespace {

// The position of an instance id in the lookup table, -1 for none. Built-in
// ids are their own position.
int32_t lookup_index(const ADF_GLOBS &globs, int16_t fiid)
{
    if (fiid < 0 || fiid > globs.adf_hi_fi_id || fiid > globs.adf_hi_builtin_fi_id)
        return -1;
    return fiid;
}

}  // namespace

const ADI_FI_LKUP_ENTRY *lookup_entry(int16_t fiid)
{
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || globs->adf_fil_table == nullptr || globs->adf_fil_size < 0)
        return nullptr;
    const int32_t index = lookup_index(*globs, fiid);
    const std::size_t entries =
        static_cast<std::size_t>(globs->adf_fil_size) / sizeof(ADI_FI_LKUP_ENTRY);
    if (index < 0 || static_cast<std::size_t>(index) >= entries)
        return nullptr;
    const ADI_FI_LKUP_ENTRY &entry = globs->adf_fil_table[index];
    return entry.adi_fi != nullptr ? &entry : nullptr;
}

}  // namespace adf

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

extern "C" DB_STATUS adi_ficoerce(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into, int16_t *fiid)
{
    const ADI_DT_ENTRY *source = adf::find_datatype(from);
    if (source == nullptr || adf::find_datatype(into) == nullptr)
        return adf::unknown_datatype(cb);
    if (zrBTtest(adf::dt_index(into), source->adi_dtcoerce) == 0)
        return adu_error(cb, E_AD2009_NOT_COERCIBLE, 0);
    // The source's run of the sorted coercion list.
    const DB_DT_ID source_id = adf::base_id(from);
    const DB_DT_ID target_id = adf::base_id(into);
    for (const ADI_COERC_ENT *c = source->adi_coerc_ents; c != nullptr && c->adi_from == source_id;
         ++c) {
        if (c->adi_into == target_id) {
            *fiid = c->adi_fid;
            return E_DB_OK;
        }
    }
    return adu_error(cb, E_AD2009_NOT_COERCIBLE, 0);
}
