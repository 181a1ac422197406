// Link placeholders of routines that later parts of the front end build:
// the yes/no question, which reports that it is not built and answers no.
#include "fe_errors.h"
#include "fe_objects.h"
#include "fe_prompts.h"

extern "C" {

int32_t ZRUFver(const char *, int32_t, ...)
{
    ZRUGerr(E_OO0052_NOT_BUILT, UG_ERR_ERROR, 1, "ZRUFver");
    return 0;
}

}  // extern "C"
