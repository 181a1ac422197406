// Forms run-time statements that are not built yet. Each notes its call in
// the forms system's placeholder log and answers as a failed statement: 0,
// and a get stores nothing.
#include "eqdefc.h"
#include "forms/placeholder_log.h"
#include "forms_control.h"
#include "forms_tables.h"
#include "runtime/runtime_state.h"

extern "C" {

// Until table fields: data sets, row statements, loading, unloading and columns.
int ZRFRsaSetAttrio(int attribute, const char *column, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRFRsaSetAttrio", attribute, column, by_address, host_type, length);
    return 0;
}

// Until inquire and set, forms test flags, row search, describe through an SQLDA and the alternate entry points.
int ZRFRsqDescribe(int language, int is_form, const char *form, const char *table, const char *mode, struct SQLDA *)
{
    note_placeholder_call("ZRFRsqDescribe", language, is_form, form, table, mode);
    return 0;
}

int ZRFRsqExecute(int fixed_char, int is_form, int is_put, struct SQLDA *)
{
    note_placeholder_call("ZRFRsqExecute", fixed_char, is_form, is_put);
    return 0;
}

}  // extern "C"
