// The trace routine of the table-field text routines, which the output
// browser uses too; null until a tool registers one.
#include "fe_tools.h"

extern "C" {

ZRUF_TRACE_ROUTINE zruftfdDiagFunc = nullptr;

}  // extern "C"
