// any and count (count(*) too): the count is the aggregate's value. The begin
// step shared by every aggregate without a work area lives here as well.
#include <cstdint>
#include <limits>

#include "aggregates/steps.h"

using namespace adf;
using namespace adf::aggregates;

extern "C" {

DB_STATUS adu_B0a_noagwork(ADF_CB *cb, ADF_AG_WORK *work)
{
    const DB_STATUS st = begin(cb, work);
    if (st != E_DB_OK)
        return st;
    for (int i = 0; i < 4; ++i) {
        work->adf_agirtn[i] = 0;
        work->adf_agfrtn[i] = 0.0;
    }
    return E_DB_OK;
}

DB_STATUS adu_N1a_any(ADF_CB *, DB_DATA_VALUE *, ADF_AG_WORK *work)
{
    work->adf_agcnt = 1;
    return E_DB_OK;
}

// At the largest count the overflow is signalled and the count kept.
DB_STATUS adu_N2a_count(ADF_CB *, DB_DATA_VALUE *, ADF_AG_WORK *work)
{
    MathStretch math;
    if (work->adf_agcnt == std::numeric_limits<int32_t>::max())
        EXsignal(EXINTOVF, 0);
    else
        ++work->adf_agcnt;
    return E_DB_OK;
}

DB_STATUS adu_E0a_anycount(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    return write_integer(cb, result, work->adf_agcnt);
}

}  // extern "C"
