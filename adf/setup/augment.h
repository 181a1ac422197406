// What the two halves of augmentation share: the band of ids a request adds
// to, the slots a user datatype takes over, and the check of a request's
// definitions against the current server block.
#ifndef ADF_AUGMENT_H
#define ADF_AUGMENT_H

#include <cstdint>
#include <span>

#include "adf.h"
#include "adf_tables.h"

namespace adf {

// The ids a request may give its datatypes, operators and instances.
struct Band {
    bool first;              // the first user band
    DB_DT_ID dt_first;
    DB_DT_ID dt_last;
    int16_t fi_first;
    int16_t fi_last;
    int16_t op_first;
};

Band request_band(const ADD_DEFINITION &request);

// A request's definitions of each kind, as far as it gives them.
std::span<const ADD_DT_DFN> datatype_definitions(const ADD_DEFINITION &request);
std::span<const ADD_FO_DFN> operator_definitions(const ADD_DEFINITION &request);
std::span<const ADD_FI_DFN> instance_definitions(const ADD_DEFINITION &request);

// Whether a user datatype with these attributes takes the routine of `slot`
// over from its definition.
bool takes_slot(int32_t attributes, int slot);

// Checks every definition of the request against the current block, in the
// order the build adds them: operators, instances, datatypes, then the types
// the instances name. Returns 0 or the first failure's code, having printed
// the failure's trace text when the request asks for tracing.
int32_t check_request(const ADF_GLOBS &current, const ADD_DEFINITION &request);

}  // namespace adf

#endif
