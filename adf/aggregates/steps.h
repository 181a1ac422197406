// What the aggregate step routines share: the begin checks, the instance of a
// running aggregate, reads of numeric values at their own length and the
// stretch of arithmetic inside which overflow is signalled.
#ifndef ADF_AGGREGATES_STEPS_H
#define ADF_AGGREGATES_STEPS_H

#include <cstdint>

#include "adf.h"
#include "adf_errors.h"
#include "adf_routines.h"
#include "adf_tables.h"
#include "services/dispatch.h"
#include <portlayer/ex.h>

namespace adf::aggregates {

// Sets the next and end routines of an aggregate's work block from its lookup
// entry and the count to 0; E_AD4002_NOT_AGGREGATE for an instance that is no
// aggregate. The instance goes to *fi when it is asked for.
DB_STATUS begin(ADF_CB *cb, ADF_AG_WORK *work, const ADI_FI_ENTRY **fi = nullptr);

// begin, then a work area of at least the instance's size (else
// E_AD4003_AG_WORK_TOO_SHORT) whose datatype becomes the one given (0: the
// instance's result type).
DB_STATUS begin_with_area(ADF_CB *cb, ADF_AG_WORK *work, DB_DT_ID type);

// The instance of a running aggregate (its id known good since the begin).
const ADI_FI_ENTRY &instance_of(const ADF_AG_WORK &work);

// A float of 4 or 8 bytes, an integer of 1, 2 or 4 bytes, money's cents.
// False for any other length.
bool read_float(const DB_DATA_VALUE &dv, double *v);
bool read_integer(const DB_DATA_VALUE &dv, int32_t *v);
bool read_money(const DB_DATA_VALUE &dv, double *v);

// A float stored at the result's length, 4 or 8 bytes; an integer at 1, 2
// or 4 bytes. E_AD9999_INTERNAL_ERROR for any other length.
DB_STATUS write_float(ADF_CB *cb, DB_DATA_VALUE *result, double v);
DB_STATUS write_integer(ADF_CB *cb, DB_DATA_VALUE *result, int32_t v);

// Copies the work's bytes into a result of at least the work's length, the
// rest of the result filled with blanks (fixed strings) or zeros.
DB_STATUS copy_work(ADF_CB *cb, const ADF_AG_WORK &work, DB_DATA_VALUE *result);

// Whether a running min or max takes the new value: always for the first.
inline bool takes(const ADF_AG_WORK &work, bool replaces)
{
    return work.adf_agcnt == 0 || replaces;
}

// Overflow of the arithmetic inside is signalled, on every way out.
struct MathStretch {
    MathStretch() { EXmath(1); }
    ~MathStretch() { EXmath(0); }
    MathStretch(const MathStretch &) = delete;
    MathStretch &operator=(const MathStretch &) = delete;
};

}  // namespace adf::aggregates

#endif
