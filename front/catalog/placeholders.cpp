// Link placeholders of routines that later parts of the front end build:
// the prompts for a child tool's test files, which ask nothing and give
// empty flags.
#include "fe_catalog.h"
#include "forms/placeholder_log.h"

extern "C" {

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
