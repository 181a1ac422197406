// The printer of the last datatype error, on standard output through the
// front end's error layout.
#include <cstdio>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"

namespace {

constexpr int32_t kErrorTextSize = 1001;

}  // namespace

extern "C" int32_t FEafeerr(ADF_CB *cb)
{
    char text[kErrorTextSize];
    int32_t size = kErrorTextSize;
    text[0] = '\0';
    const DB_STATUS status = afe_errtostr(cb, text, &size);
    ZRUGeppErrorPrettyPrint(stdout, text, 0);
    return status;
}
