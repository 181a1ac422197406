// Forms run-time statements that are not built yet. Each notes its call in
// the forms system's placeholder log and answers as a failed statement: 0,
// and a get stores nothing.
#include "eqdefc.h"
#include "forms/placeholder_log.h"
#include "forms_control.h"
#include "forms_tables.h"
#include "runtime/runtime_state.h"

extern "C" {

// Until the row attributes of the set statement.
int ZRFRsaSetAttrio(int attribute, const char *column, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRFRsaSetAttrio", attribute, column, by_address, host_type, length);
    return 0;
}

}  // extern "C"
