// Booleans.
//
// A boolean value is 4 bytes and takes no user length; it has a length
// check, templates and a description, and none of the other services.
#include <cstdint>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"

// Boolean values are 4 bytes and take no user length.
extern "C" DB_STATUS adc_2lenchk_bool(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                                      DB_DATA_VALUE *result)
{
    adf::write_defaults(result, dv->db_datatype, 0, 0);
    if (user_length_given)
        return adf::internal_error(cb);
    if (dv->db_length != 4)
        return adf::bad_length(cb);
    return E_DB_OK;
}
