// The sorted coercion list of a server block, built by start-up from the
// built-in tables and by augmentation from the enlarged ones.
#include <algorithm>

#include "adf_errors.h"
#include "setup/server_block.h"
#include <portlayer/bt.h>

namespace adf {

// Walks the run of coercion instances, sets a bit per target in the source type's adi_dtcoerce,
// then sorts. The list and count are published in globs only on success, though bits set before an
// error stay set.
int32_t build_coercion_list(ADF_GLOBS &globs, std::span<const ADI_FI_ENTRY> instances,
                            ADI_COERC_ENT *list, std::size_t capacity)
{
    // One slot is kept for the terminator, so capacity must be at least 1.
    const std::size_t limit = capacity - 1;
    std::size_t n = 0;
    const int32_t first = globs.adf_first_coerc;
    // A negative first position means no coercions: the loop is skipped and the list holds only
    // its terminator.
    for (std::size_t pos = first < 0 ? instances.size() : static_cast<std::size_t>(first);
         pos < instances.size(); ++pos) {
        const ADI_FI_ENTRY &fi = instances[pos];
        if (fi.adi_fitype != ADI_COERCION || fi.adi_finstid == ADI_END_OF_FIS)
            break;
        if (fi.adi_finstid == ADI_NOOP)
            continue;
        const DB_DT_ID from = fi.adi_dt[0];
        const DB_DT_ID into = fi.adi_dtresult;
        if (from == DB_ALL_TYPE || into == DB_ALL_TYPE || n == limit)
            return E_AD9999_INTERNAL_ERROR;
        ADI_DT_ENTRY *const source = datatype_entry(globs, from);
        if (datatype_entry(globs, into) == nullptr)
            return E_AD8017_BAD_RESULT_DT;
        if (source == nullptr)
            return E_AD8018_BAD_ARG_DT;
        zrBTset(dt_index(into), source->adi_dtcoerce);
        list[n++] = {from, into, fi.adi_finstid};
    }
    list[n] = {DB_NODT, DB_NODT, -1};
    // Stable, so duplicate pairs keep table order and adi_ficoerce, which takes the first match,
    // finds the earlier instance.
    std::stable_sort(list, list + n, [](const ADI_COERC_ENT &a, const ADI_COERC_ENT &b) {
        return a.adi_from != b.adi_from ? a.adi_from < b.adi_from : a.adi_into < b.adi_into;
    });
    // Needs the sorted order: each source type points at the start of its run.
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || list[i].adi_from != list[i - 1].adi_from)
            datatype_entry(globs, list[i].adi_from)->adi_coerc_ents = &list[i];
    globs.adf_coerc_list = list;
    globs.adf_coerc_count = static_cast<int32_t>(n);
    return E_DB_OK;
}

}  // namespace adf
