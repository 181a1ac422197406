// Link placeholders of the post-add routines that the record descriptors
// name and the application catalog manager's part builds: each reports
// E_CU0016 with its name and answers 1. Only the copy-in reader calls
// them.
#include "fe_copyutil.h"
#include "fe_errors.h"

extern "C" {

int32_t ZRCUpfaPostFormAdd(int32_t, int32_t, char *, int32_t *)
{
    ZRUGerr(E_CU0016_NOT_BUILT, UG_ERR_ERROR, 1, "ZRCUpfaPostFormAdd");
    return 1;
}

int32_t ZRCUpkaPostKzpobjectAdd(int32_t, int32_t, char *, int32_t *)
{
    ZRUGerr(E_CU0016_NOT_BUILT, UG_ERR_ERROR, 1, "ZRCUpkaPostKzpobjectAdd");
    return 1;
}

}  // extern "C"
