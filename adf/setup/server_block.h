// What every routine that works on the server block checks first, and the
// lookup of a datatype's run-time entry through the id-to-entry array.
#ifndef ADF_SERVER_BLOCK_H
#define ADF_SERVER_BLOCK_H

#include <cstddef>
#include <span>

#include "adf.h"
#include "adf_tables.h"
#include "value_access.h"

namespace adf {

// A server block that start-up prepared and shut-down has not ended.
inline bool server_block_ready(const ADF_GLOBS *globs)
{
    return globs != nullptr && globs->adf_type == ADF_SRV_TYPE &&
           globs->adf_ascii_id == ADF_SRV_ASCII_ID && globs->adf_started == 1 &&
           globs->adf_dt_table != nullptr && globs->adf_dt_ptrs != nullptr &&
           globs->adf_op_table != nullptr;
}

// The run-time entry of a datatype id (either sign), or null when the id has
// no index or no entry.
inline ADI_DT_ENTRY *datatype_entry(const ADF_GLOBS &globs, DB_DT_ID id)
{
    const int index = dt_index(id);
    return index == 0 ? nullptr : globs.adf_dt_ptrs[index];
}

// Builds the coercion list into `list` (room for `capacity` entries, the
// terminator included) from the coercion instances of `instances`, from the
// block's first coercion position on: each coercion's bit in its source
// type's vector, the list sorted by source and then target (table order kept
// among equals), each source type pointed at its run. Returns 0, or the code
// of an inconsistency: a coercion naming "any" or a full list
// (E_AD9999_INTERNAL_ERROR), an unknown result type (E_AD8017_BAD_RESULT_DT)
// or argument type (E_AD8018_BAD_ARG_DT).
int32_t build_coercion_list(ADF_GLOBS &globs, std::span<const ADI_FI_ENTRY> instances,
                            ADI_COERC_ENT *list, std::size_t capacity);

}  // namespace adf

#endif
