// The form commands of the workstation protocol with workstation mode off:
// no form is sent, and every routine succeeds.
#include "fe_workstation.h"

#include "terminal/workstation/workstation.h"

namespace qw {

Current &current()
{
    static Current kept;
    return kept;
}

void close_forms() {}

}  // namespace qw

extern "C" {

int32_t ZRQWbfBldForm(FRAME *) { return 0; }
int32_t ZRQWshfShowHideFlds(FRAME *) { return 0; }
int32_t ZRQWsaSetAttr(FRAME *, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t ZRQWdfDelForm(FRAME *) { return 0; }
int32_t ZRQWrRefresh(void) { return 0; }
int32_t ZRQWtvTblVis(FRAME *, int32_t, int32_t, int32_t) { return 0; }

}  // extern "C"
