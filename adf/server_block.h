// What every routine that works on the server block checks first, and the
// lookup of a datatype's run-time entry through the id-to-entry array.
#ifndef ADF_SERVER_BLOCK_H
#define ADF_SERVER_BLOCK_H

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

}  // namespace adf

#endif
