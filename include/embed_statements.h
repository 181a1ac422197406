/* Statement calls of the embedded run time (libembedrt) that front-end
 * code makes besides those generated code makes ("eqdefc.h"): statement
 * text from a C string, a host value without an indicator, a whole
 * database value with the trailing blanks of its characters left off, a
 * row's column without an indicator, the plain error test, errors raised
 * as if by a statement or by the forms system, and the statements that end
 * things which the translator does not generate. */
#ifndef EMBED_STATEMENTS_H
#define EMBED_STATEMENTS_H

#include "adf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends a C string to the statement text, trailing blanks beyond two
 * dropped. */
int ZRwritedb(const char *text);

/* Adds a host value without a null indicator. */
int ZRsetdom(int by_address, int host_type, int length, const void *address);

/* Adds a database value: a char or c value that is not NULL as a fixed
 * character host value of its data length (its trailing blanks left off),
 * any other as a whole DB_DATA_VALUE. */
int ZRLQdtDbvTrim(const DB_DATA_VALUE *value);

/* Moves the next column of the current row into a host variable without a
 * null indicator (ZRgetdomio): 1, or 0 when it failed. */
int ZRretdom(int by_address, int host_type, int length, void *address);

/* The current error number, also when the last error is a data warning
 * (for which ZRerrtest gives 0). */
int ZRtest_err(void);

/* INQUIRE and SET of one item by name without a null indicator, as
 * ZReqiqio and ZReqstio do. */
int ZReqinq(int by_address, int host_type, int length, void *address, const char *item);
int ZReqset(const char *item, int by_address, int host_type, int length, const void *address);

/* The current session's row count. */
int ZRtuples(void);

/* With `set` nonzero, stores `value` as the current session's error
 * number; returns the session's error number. */
int ZRerrnum(int set, int value);

/* Parses one PARAM item (what follows its "%"): its host type, length and
 * whether an indicator suffix follows, and the characters used; -1 for a
 * bad item with `error_text` (21 bytes) set to "%" and the characters in
 * error, unless flags has 2. Flags: 0 a target list, 1 a value list
 * (notrim has length -1), 2 the forms system (d allowed, notrim not
 * recognised, no error text). */
int ZRParProc(const char *item, int *host_type, int *length, int *has_indicator, char *error_text,
              int flags);

/* Raises a local error as if a statement had met it: generic error,
 * message number (0: the generic one), severity and up to five text
 * arguments (count of them); mode 2 starts SQL handling first, without an
 * SQLCA. The statement then ends. Returns 0. */
int ZRfakeerr(int mode, int generic, int message, int severity, int count, void *a1, void *a2,
              void *a3, void *a4, void *a5);

/* Passes an error number of the forms system through the program's error
 * function: 0 when the function stopped it there, else the number. */
int32_t ZRLQfrserror(int32_t number);

/* Statements that end things besides those of "eqdefc.h": XA PREPARE TO
 * COMMIT of a 140-byte XA transaction id and two numbers; the interrupt of
 * the open statement or retrieve loop (as ZRbreak); DISCONNECT of the
 * current session. Each returns 0. */
int ZRsqXATPC(const void *xa_id, int number1, int number2);
int ZRresync(void);
int ZRsqSessionDis(void);

/* Cursors as front-end code asks about them, named as in ZRcsOpen (both
 * ids 0: by the name): the column count (1 found, else 0 with the count 0);
 * the length and name of column `column` (from 0; the name is NUL-ended,
 * so it needs 33 bytes) when the description has names (1, else 0 with
 * both 0); whether the cursor is open (1 or 0). SkipGet skips the next
 * column of the current cursor's row. */
int ZRLQcgdCursorGetDesc(const char *name, int id1, int id2, int *count);
int ZRLQcgnCursorGetName(const char *name, int id1, int id2, int column, int *length,
                         char *column_name);
int ZRLQcikCursorIsKnown(const char *name, int id1, int id2);
int ZRLQcsgCursorSkipGet(void);

/* Trace handlers: each receives (user data, one line of trace text, 0).
 * add 1 registers a handler (up to three per trace; 1 when refused, else
 * 0), add 0 removes it (0). The protocol trace's handlers get its lines,
 * the query trace's the statements and their times, the server trace's the
 * trace text the server sends; with handlers_only nothing of that text
 * goes to standard output. */
int32_t ZRLQgthGcaTraceHdlr(void (*routine)(void *, char *, int32_t), void *user_data,
                            int32_t add);
int32_t ZRLQqthQryTraceHdlr(void (*routine)(void *, char *, int32_t), void *user_data,
                            int32_t add);
int32_t ZRLQsthSvrTraceHdlr(void (*routine)(void *, char *, int32_t), void *user_data,
                            int32_t add, int32_t handlers_only);

/* Installs the program's trace handler for server trace text while
 * printtrace is off: (0, the text as a char value) per piece, (1, null) at
 * the end of a run; null removes it. */
void ZRtm_trace(void (*routine)(int32_t end, DB_DATA_VALUE *text));

/* The text of the current session's last statement kept by savequery
 * (NULs shown as "?", control characters as "."), and its length: 0, or 1
 * when none is kept. */
int32_t ZRdbg_getquery(char **text, int32_t *length);

#ifdef __cplusplus
}
#endif

#endif
