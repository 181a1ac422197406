/* Statement calls of the embedded run time (libembedrt) that front-end
 * code makes besides those generated code makes ("eqdefc.h"): statement
 * text from a C string, a host value without an indicator, a whole
 * database value with the trailing blanks of its characters left off, a
 * row's column without an indicator, the plain error test, the user error
 * function, errors raised as if by a statement or by the forms system, the
 * statements that end things which the translator does not generate, the
 * hooks of a query monitor, small conversions, and the authentication
 * server. */
#ifndef EMBED_STATEMENTS_H
#define EMBED_STATEMENTS_H

#include "adf.h"
#include "embed_session.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct SQLDA;

/* Fills the next entry of the descriptor area from a value description
 * (its address into sqldata with keep_pointers) and its name: 1, or 0
 * when sqln entries are in use already (sqld still counts the value). */
int ZRsqdSetSqlvar(int fixed_char, struct SQLDA *sqlda, int keep_pointers, const char *name,
                   DB_DATA_VALUE *column);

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

/* Installs the user error function (null: none), which a statement's error
 * is offered to before it is shown, and returns the previous one.
 * ZRret_err returns *number; ZRno_err returns 0, so errors recorded under
 * it are not printed. */
ZR_ERROR_FUNCTION ZRseterr(ZR_ERROR_FUNCTION function);
int32_t ZRret_err(int32_t *number);
int32_t ZRno_err(int32_t *number);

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

/* ---- Hooks of an interactive query monitor ---------------------------- */

/* Sets (nonzero) or clears terminal-monitor mode (option ZR_OPT_MONITOR). */
void ZRtm(int on);
/* Sets the current session's statement language (1 DRAL, 2 SQL). */
void ZRtm_dml(int language);
/* The current session's result description, also stored into *out (when
 * out is not null). */
struct ZR_LBQ_RDESC *ZRtm_retdesc(struct ZR_LBQ_RDESC **out);
/* Returns the current error number and stores the last statement's row
 * count, the error number and the response status; stores 1 into *flag
 * when the status has GCA_RS_FREE_SESSION_DATA (else leaves it). */
int ZRtm_status(int *row_count, int *error, int *status, int *flag);
/* Sets the session's protect parameter (1 when on, else 0) through a
 * modify-association message; errors are recorded as for a statement. */
void ZRlq_Protect(int on);

/* ---- Small conversions and front-end entries --------------------------- */

/* Copies the string `from` into `to`, a buffer of `length` bytes (4096 when
 * 0), NUL included; flags 1 drops trailing blanks, 2 lower-cases. Returns
 * `to`, or null for a null source or target or a negative length. */
char *ZRstrconv(int flags, const char *from, char *to, int length);
/* Converts a number between integer (type 30, lengths 1, 2, 4) and float
 * (31, lengths 4, 8): 0, or -1 (nothing written) when the value does not
 * fit the target (NaN fits none) or a type or length is unknown. Floats
 * become integers truncated toward zero. */
int ZRconvert(void *from, void *to, int from_type, int from_length, int to_type, int to_length);
/* Kept for front-end callers, with no effect: 0, 0, -1, -1. */
int ZRdml(void);
int ZRfeddb(void);
int ZRfePrepare(void);
int ZRfeDescribe(void);

/* ---- The authentication server ------------------------------------------
 * The program's check routines: nonzero grants the request. A user request
 * is checked by (field 1, field 3), or with the three-argument routine by
 * (field 1, field 2 when not empty and not field 1 else null, field 3); a
 * role request by (field 1, field 3, field 4). */
typedef int (*ZR_USER_CHECK)(char *field1, char *field3);
typedef int (*ZR_USER_CHECK3)(char *field1, char *field2, char *field3);
typedef int (*ZR_ROLE_CHECK)(char *field1, char *field3, char *field4);

/* Runs the process as an authentication server for `mechanism` with its
 * check routine (version 1, reserved 0): publishes the server's management
 * objects, registers as "AUTHSVR" at a private Unix socket (its path is
 * printed to standard error as "Listen address <path>") and serves
 * requests until a failure, or until the server's own user or root writes
 * the shutdown object, which ends the process with status 0. Returns 1 for
 * bad arguments or a failed INITIATE, else the failing status. */
int ZRuser_auth_server(const char *mechanism, ZR_USER_CHECK routine, int version, int reserved);
int ZRrole2_auth_server(const char *mechanism, ZR_USER_CHECK3 routine, int version, int reserved);
int ZRrole_auth_server(const char *mechanism, ZR_ROLE_CHECK routine, int version, int reserved);

/* The text of the current session's last statement kept by savequery
 * (NULs shown as "?", control characters as "."), and its length: 0, or 1
 * when none is kept. */
int32_t ZRdbg_getquery(char **text, int32_t *length);

/* ---- Statements the query generator builds ------------------------------ */

/* Starts a statement with a message of `type` (0: none; 40, an event
 * check, opens none) and the extra query modifier `flags`: 0 when it may go
 * on, 1 when it was refused (reported; the statement failed). `text`
 * (`length` 0: up to its NUL) names the statement in the report. */
int32_t ZRqry_start(int32_t type, int32_t flags, int32_t length, const char *text);

struct SQLDA;

/* Sends the open PREPARE INTO or DESCRIBE and reads its row description
 * into the descriptor area: sqldaid and sqldabc set, an entry filled per
 * column (ZRsqdSetSqlvar), sqld the column count. No description reports
 * 33000 with E_LQ006D; the statement is ended in any case. */
void ZRsq_RdDesc(int fixed_char, int keep_pointers, struct SQLDA *sqlda);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
