// The front end's own data record, with the test-mode flag that a test
// harness sets and the prompt routine of its prompts; and the printer of the
// last datatype error, on standard output through the front end's error
// layout.
#include <cstdio>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_utilities.h"

namespace {

constexpr int32_t kErrorTextSize = 1001;

UI_FEDATA front_end_data = {0, ZRUGprompt};

}  // namespace

extern "C" UI_FEDATA *ZRUIfedata(void) { return &front_end_data; }

extern "C" int32_t FEafeerr(ADF_CB *cb)
{
    char text[kErrorTextSize];
    int32_t size = kErrorTextSize;
    text[0] = '\0';
    const DB_STATUS status = afe_errtostr(cb, text, &size);
    ZRUGeppErrorPrettyPrint(stdout, text, 0);
    return status;
}
