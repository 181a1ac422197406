// The lookup of a function instance by its id in the current server block,
// shared by the instance services and by the conversion that calls a
// coercion's routine.
#ifndef ADF_INSTANCE_LOOKUP_H
#define ADF_INSTANCE_LOOKUP_H

#include <cstdint>

#include "adf.h"
#include "adf_tables.h"

namespace adf {

// The lookup-table entry of an instance id, or null when the id has no
// instance.
const ADI_FI_LKUP_ENTRY *lookup_entry(int16_t fiid);

}  // namespace adf

#endif
