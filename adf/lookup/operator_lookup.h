// The lookup of an operator name in the current server block, shared by
// adi_opid and the routines that look operators up without reporting.
#ifndef ADF_OPERATOR_LOOKUP_H
#define ADF_OPERATOR_LOOKUP_H

#include <cstdint>
#include <string_view>

#include "adf.h"
#include "adf_tables.h"

namespace adf {

// The id of the first operation whose name equals `name` with upper case
// folded, when its languages include `query_language`; otherwise ADI_NOOP.
int16_t find_operator(std::string_view name, int32_t query_language);

}  // namespace adf

#endif
