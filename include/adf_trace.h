/* Tracing of the datatype facility: value descriptors, values, datatype
 * names and compiled-expression instruction codes printed in a fixed form,
 * the trace flags of the server block, and the operation table printed for
 * a trace. Printing never fails: a bad or missing input prints a bracketed
 * text. */
#ifndef ADF_TRACE_H
#define ADF_TRACE_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* A print routine that prints one zero-terminated text as it stands. */
typedef void (*ADU_PRINT_TEXT)(const char *text);
/* A printf-like print routine that takes a caller's argument first. */
typedef void (*ADU_PRINT_ARG)(void *arg, const char *format, ...);

/* Prints the descriptor (type, name, precision, length) and its value
 * through the trace output. */
void adu_prdv(DB_DATA_VALUE *dv);
/* Prints "Nullable " for a negative id, then the datatype's name, or
 * "<dt N>" for an id without one. */
void adu_prtype(DB_DATA_VALUE *dv);
/* adu_2prvalue through the trace output. */
void adu_prvalue(DB_DATA_VALUE *dv);
/* Formats the value piece by piece, each cut to 2,048 bytes, and hands each
 * piece to `print`. */
void adu_2prvalue(ADU_PRINT_TEXT print, DB_DATA_VALUE *dv);
/* The same through a printf-like routine; a value's bytes always travel as
 * an argument, never as part of a format. */
void adu_prvalarg(ADU_PRINT_ARG print, void *arg, DB_DATA_VALUE *dv);
/* Prints the name of the instruction code at `code`: an operator's name for
 * a function-instance id, a compiled-expression instruction's name for a
 * negative code. */
void adu_prinstr(int16_t *code);

/* A request of adb_trace: the action (ADB_TRACE_NONE, _SET, _CLEAR) and a
 * flag number 0 to ADB_MAX_TRACE_FLAG. */
typedef struct ADB_TRACE_REQUEST {
    int32_t adb_action;
    int32_t adb_flag;
} ADB_TRACE_REQUEST;

#define ADB_TRACE_NONE   0
#define ADB_TRACE_SET    1
#define ADB_TRACE_CLEAR  2
#define ADB_MAX_TRACE_FLAG 12

/* Sets or clears a trace flag of the current server block: 0, 4 for a flag
 * number out of range, 5 for an unknown action. Writes no error block. */
DB_STATUS adb_trace(ADB_TRACE_REQUEST *request);

/* Prints the operation table to the trace output. */
void adb_optab_print(void);

/* Does nothing: a place for a debugger's breakpoint. */
void adb_breakpoint(void);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
