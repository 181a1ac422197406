// The lookup of a function instance by its id in a server block, shared by
// the instance services, the conversion that calls a coercion's routine and
// augmentation, which lays the lookup table out by the same rule.
#ifndef ADF_INSTANCE_LOOKUP_H
#define ADF_INSTANCE_LOOKUP_H

#include <cstdint>

#include "adf.h"
#include "adf_tables.h"

namespace adf {

// The position of an instance id in a block's lookup table, -1 for an id the
// block does not know. Built-in ids are their own position; the first user
// band follows them (8192 at the highest built-in id + 1), the second band
// follows the first (16384 at the second-band base + 1).
int32_t lookup_index(const ADF_GLOBS &globs, int16_t fiid);

// The highest instance id of the first user band in a block, 8191 when the
// band is empty.
int32_t band1_highest(const ADF_GLOBS &globs);

// The lookup-table entry of an instance id in a block, or null when the id
// has no instance there.
const ADI_FI_LKUP_ENTRY *lookup_entry(const ADF_GLOBS &globs, int16_t fiid);

// The same in the current server block.
const ADI_FI_LKUP_ENTRY *lookup_entry(int16_t fiid);

}  // namespace adf

#endif
