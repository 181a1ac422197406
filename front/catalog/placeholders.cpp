// Link placeholders of routines that later parts of the front end build:
// the yes/no question, which reports that it is not built and answers no,
// and the prompts for a child tool's test files, which ask nothing and
// give empty flags.
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_objects.h"
#include "fe_prompts.h"
#include "forms/placeholder_log.h"

extern "C" {

int32_t ZRUFver(const char *, int32_t, ...)
{
    ZRUGerr(E_OO0052_NOT_BUILT, UG_ERR_ERROR, 1, "ZRUFver");
    return 0;
}

// Until the catalog frames.
void FEinames(char *out)
{
    note_placeholder_call("FEinames");
    out[0] = '\0';
}

void FEtnames(char *out)
{
    note_placeholder_call("FEtnames");
    out[0] = '\0';
}

}  // extern "C"
