// Link placeholders: every routine that the built-in tables name and that is
// not built yet. Each reports the facility's internal error 0x29999 through the
// session block, so that any instance or slot can be called and fails cleanly.
// Each group is replaced by the work named in its comment.
#include "adf_errors.h"
#include "management_objects.h"
#include "adf_routines.h"

namespace {

DB_STATUS not_built(ADF_CB *cb) { return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0); }

}  // namespace

extern "C" {

// Registration of the management-object classes; replaced by the tracing and
// management-object work. There is no session block yet, so it reports only
// through its status, which start-up ignores.
DB_STATUS adg_mo_register(void) { return E_AD9999_INTERNAL_ERROR; }

// Histogram mapping.
// Replaced by the histogram services.
DB_STATUS adc_1hg_dtln_qmx(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adc_1helem_qmx(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adc_1hmin_qmx(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adc_1hmax_qmx(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adc_2dhmin_qmx(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adc_1dhmax_qmx(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }

// Protocol descriptions.
// Replaced by the protocol-description services.
DB_STATUS adc_1tpls_qmx(ADF_CB *cb, DB_DT_ID, struct ADC_TYPE_TEMPLATE *,
                        int32_t *) { return not_built(cb); }
DB_STATUS adc_1decompose_qmx(ADF_CB *cb, struct ADC_TYPE_DESC *, ADC_ALLOCATOR,
                             void **) { return not_built(cb); }

}  // extern "C"
