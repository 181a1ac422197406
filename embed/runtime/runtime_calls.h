/* What the units of the run time call across its parts: the local-error
 * report, the end of a statement, the release of cursors and repeat-query
 * ids, the trace switches and the connection's sole-session state; and the
 * text form of a session id that reports carry. Private to libembedrt. */
#ifndef EMBED_RUNTIME_RUNTIME_CALLS_H
#define EMBED_RUNTIME_RUNTIME_CALLS_H

#include <stdint.h>

#include "embed_connect.h"
#include "embed_errors.h"
#include "embed_host_values.h"
#include "embed_session.h"
#include "embed_statements.h"
#include "gca_protocol.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reports a local error of the current session: generic error, message
 * number (0: the generic one), severity and up to five text arguments. */
void ZRlocerr(int32_t generic, int32_t message, int32_t severity, int32_t count, ...);

/* ---- The statement cycle ------------------------------------------------ */


/* Settles the modifiers of the connection's query messages from the
 * environment (ZR_VCH_COMPRESS_ON), once for the session at its CONNECT. */
void ZRqry_settle_modifiers(struct ZR_CGC_CONN *connection);

/* Ends the current statement: reads its results up to the response, fills
 * the communications area and clears the query flags. */
void ZRqry_end(void);

/* Reads the current statement's results until a message of `type`: 0 when
 * it arrived; 1 when the statement ended first (its response taken) or no
 * message was open. */
int32_t ZRqry_read(int32_t type);

/* Ends and sends the open message of the current statement. The message
 * of a statement that failed is dropped when none of it has left yet (the
 * statement then reads nothing), else ended with " PARAM ERROR!" so that
 * the server refuses it. */
void ZRqry_send(void);

/* Frees every cursor entry of the current session. */
void ZRcsAllFree(void);

/* Frees the repeat-query and procedure ids of the current session: both
 * memory tags are freed and both lists emptied. */
void ZRqid_free(void);

/* ---- Dynamic SQL and PARAM lists ---------------------------------------- */


/* The PARAM target and value lists with the program's conversion routine
 * (null: none), as ZRparret and ZRparset without one: 1, or 0 when the
 * statement had failed or fails here. */
int32_t ZRparret_convert(const char *format, void **addresses, ZR_PARAM_CONVERT convert);
int32_t ZRparset_convert(const char *format, void **addresses, ZR_PARAM_CONVERT convert);

/* ZRcsParGet with the program's conversion routine (null: none): each
 * column goes into a work area and the routine moves it into the target,
 * (30, 2, indicator, indicator target) first for an item with an
 * indicator, then (host type, length, work area, target) unless null. 1,
 * or 0 when the statement had failed or fails here. */
int32_t ZRcsParGet_convert(const char *format, void **arguments, ZR_PARAM_CONVERT convert);

/* ---- Retrieve loops and repeat queries --------------------------------- */

/* An entry of a session's repeat-query or procedure id list, taken from a
 * pool of ZR_QID_POOL entries under the list's memory tag. */
#define ZR_QID_POOL 20
#define ZR_QID_BY_NUMBERS 1   /* kind: an entry kept by the program's two id numbers */

typedef struct ZR_QID_ENTRY {
    struct ZR_QID_ENTRY *qe_next;
    int32_t qe_kind;          /* ZR_QID_BY_NUMBERS, or 0: kept by its name */
    int32_t qe_id1;
    int32_t qe_id2;
    GCA_ID  qe_id;            /* the id the server gave */
    char    qe_owner[GCA_NAME_SIZE];   /* a procedure's owner, blank-padded */
} ZR_QID_ENTRY;

/* A zeroed entry off the list's free entries, a new pool of them allocated
 * under the list's tag when none is left; null without memory. */
ZR_QID_ENTRY *ZRqid_entry(ZR_ID_LIST *list);

/* Reads a row description from the current message of `type` into
 * `description` (tuple descriptor and, when the description asks for them,
 * column names): 0; or 1 after reporting (the statement failed). */
int32_t ZRrdDescribe(int32_t type, ZR_LBQ_RDESC *description);

/* Reads the next value of the current row as `column` describes it and
 * moves it into `host`; `column_number` (from 1) names it in reports and
 * `mode` is the reader's value kind. 1 when the value was moved (also after
 * a numeric-overflow warning, after which the loop goes on), else 0 after
 * reporting (the statement failed). */
int32_t ZRgetdata(DB_DATA_VALUE *column, ZR_HOST_VALUE *host, int32_t column_number,
                  int32_t mode);

/* Moves a long column of the current row into a host variable, cut to
 * fit (by_address 0: reads it into nothing): 1, or 0 after reporting (the
 * statement failed). */
int32_t ZRLQlvg_LoValueGet(short *indicator, int32_t by_address, int32_t host_type,
                           int32_t length, void *address, DB_DATA_VALUE *column,
                           int32_t column_number);

/* The current cursor's row description and, in `column`, its next-column
 * index; null when no cursor is current. */
ZR_LBQ_RDESC *ZRLQcrdCursorRowDesc(int32_t **column);
/* Reports a target past the last column of the current cursor's row
 * (40100 with E_LQ005B) and fails the statement. */
void ZRLQcpcCursorPastColumns(void);

/* The id list of repeat queries: find an entry (kind ZR_QID_BY_NUMBERS by
 * the two numbers, kind 0 by the 64-character name, blank-padded) and give
 * its server id, or null; add or renew an entry (0, or 1 without memory);
 * send an id as the query-id part of the open message; read the server's
 * id from the current message (0, or 1 after reporting a short read). */
GCA_ID *ZRqid_find(int32_t kind, const char *name, int32_t id1, int32_t id2);
int32_t ZRqid_add(int32_t kind, int32_t id1, int32_t id2, const GCA_ID *id);
void ZRqid_send(const GCA_ID *id);
int32_t ZRqid_read(GCA_ID *id);

/* Switches the protocol trace of the current session's connection (0 off,
 * 1 on, 2 switched, 3 detach, 4 on for handlers, 5 handlers removed). */
void ZRLQgstGcaSetTrace(int32_t mode);

/* Switches the query trace (0 printqry off, 1 on, 2 errorqry, 3 savequery
 * off, 4 on, 5 on for handlers, 6 handlers removed). */
void ZRdbg_toggle(int32_t mode);

/* The query trace: mode 0x40 records the source position of the next
 * statement (errorqry), 0x10 turns printqry on and opens its file, 0x400
 * turns savequery on; ZRdbg_end clears the kept text and its flags,
 * ZRdbg_close closes the file. */
void ZRdbg_file(const char *file, int32_t line, int32_t mode);
void ZRdbg_end(void);
void ZRdbg_close(void);

/* Shows the text of the statement that failed in the query trace
 * (errorqry), or writes it to the trace file (printqry). */
void ZRdbg_dump(void);

/* The protocol trace's writer: (0 write, 1 write and flush, 2 close;
 * length, 0 for a NUL-terminated text; text). */
void ZRLQgwtGcaWriteTrace(int32_t operation, int32_t length, char *text);

/* Switches the server trace file: 1 on, 2 switched, 0 off. */
void ZRLQstfSvrTraceFile(int32_t mode);

/* The handler list of a trace record: add 1 registers `routine` in the
 * first free slot (1 when it is null or all three are taken, else 0), add
 * 0 removes it (0). Calling passes a line to each handler in slot order. */
int32_t ZRLQathAdminTraceHdlr(ZR_TRACE_RECORD *record, ZR_TRACE_LINE_HANDLER routine,
                              void *user_data, int32_t add);
void ZRLQcthCallTraceHdlrs(ZR_TRACE_SLOT *slots, char *text, int32_t flag);

/* Tells a connection whether its session is the process's only one. */
void ZRcgc_sole_session(struct ZR_CGC_CONN *connection, int32_t sole);

/* The session callback of the protocol client: (operation, record or
 * null), the operations of ZR_CB_TRACE to ZR_CB_PROMPT; always 0. */
int32_t ZRhdl_gca(int32_t operation, void *record);

/* ---- The communications area and the SQLSTATE ------------------------- */

/* In SQL mode (an SQLCA given and statement language SQL) sets sqlcode
 * and the registered SQLCODE variable; otherwise nothing. */
void ZRsqSetSqlCode(int32_t code);

/* Fills the SQLCA and the SQLSTATE from the current block's row count and
 * response status at the end of a statement. */
void ZRsqEnd(void);

/* Warning `code` (1 to 7): its SQLSTATE always, its flag and sqlwarn0 in
 * SQL mode; other codes set sqlwarn0 alone. */
void ZRsqWarn(int32_t code);

/* Writes an error (is_error 1: sqlcode minus |number|) or a server message
 * (0: sqlcode 700) with the other number and at most 70 characters of
 * text into the SQLCA: 0 when an earlier error of the statement is kept
 * instead, else 1. */
int32_t ZRsqSaveErr(int32_t is_error, int32_t number, int32_t other_number, const char *text);

/* Sets diagnostics item `item`; item 1 is the SQLSTATE (five characters),
 * which also goes into the program's registered SQLSTATE variable. A null
 * value does nothing; any other item reports 33000, E_LQ0045. */
void ZRLQdaSIsetItem(int32_t item, const char *value);

/* Sets sqlcode 710 when database events are queued for the program. */
void ZRsqEvSetCode(void);

/* ---- Errors -------------------------------------------------------------- */

/* Records an error of the server: SQLSTATE (null: none), generic and local
 * number, severity (0x10: the text is laid out already), the text and its
 * length, and the layout flag. After the statement has failed only the
 * SQLSTATE is taken. */
void ZRsdberr(const char *sqlstate, int32_t generic, int32_t local, int32_t severity,
              int32_t text_length, const char *text, int32_t flag);

/* ZRsdberr with SQLSTATE "5000K". */
void ZRdberr(int32_t generic, int32_t local, int32_t severity, int32_t text_length,
             const char *text, int32_t flag);

/* Saves the laid-out text of the current error: in the SQLCA in SQL mode
 * (nothing more when it keeps an earlier error), else in the error record
 * with the error number as the saved number. */
void ZRer_save(const char *text);

/* Shows a text on the forms message line when the forms system is active
 * and has set its hook, else on standard output, flushed. */
void ZRmsgutil(const char *text);

/* Records a server message: its number and text (text_length bytes). */
void ZRdbermsg(int32_t number, int32_t text_length, const char *text);

/* Shows the current session's last server message with its number, on
 * the forms message line or standard output. */
void ZRdbmsg_disp(void);

/* ---- What the statement cycle and its callback hand on -------------------- */

/* The query trace of a statement's response (with `end`, its end too). */
void ZRdbg_response(int32_t end);

/* Clears the current session's long-value state. */
void ZRLQlcc_LoCbClear(void);

/* Prints a piece of server trace text (end 0), or the end of a run of it
 * (end 1, no text). */
void ZRLQstpSvrTracePrint(int32_t end, DB_DATA_VALUE *text);

/* Serves a copy map of `type` that came outside a COPY statement, with
 * the program's copy handler: 0 when the copy succeeded, else 1. */
int32_t ZRcopy(int32_t type, ZR_COPY_HANDLER handler);

/* Reads the database event the protocol client holds and queues it. */
void ZRLQeaEvAdd(void);

/* Serves one prompt of the server. */
void ZRLQdbprompt(void);

/* ---- Ending ---------------------------------------------------------------- */

/* Ends every session (the current one's error printed first in SQL mode),
 * after taking the forms system off the terminal. */
void ZRabort(void);

/* The exit routine registered at the first connect: ends every session,
 * once, and nothing while it runs already. */
void ZRlqExit(void);

/* Prints the current error's saved text when the SQLCA shows that error,
 * before every session is ended. */
void ZRsqAbort(void);

/* Frees the current database event: the first of the session's queue. */
void ZRLQefEvFree(void);

/* Shows one database event on the forms message line or standard output. */
void ZRLQedEvDisplay(ZR_EVENT *event);

#ifdef __cplusplus
}

#include <array>
#include <cstdio>
#include <functional>

namespace embed {

/* A session id written as decimal text, as reports pass it. */
class IdText {
public:
    explicit IdText(int32_t id) { std::snprintf(text_.data(), text_.size(), "%d", id); }
    char *get() { return text_.data(); }

private:
    std::array<char, 12> text_{};
};

/* SQL mode: the block's statement has an SQLCA and runs in SQL; only then
 * does the run time write the SQLCA. */
inline bool sql_mode(const ZR_LBQ_SESSION &block)
{
    return block.lq_sqlca != nullptr && block.lq_dml == ZR_DML_SQL;
}

/* Frees the block's WITH text, wiped first: it may hold what a program
 * considers secret. */
void release_with_text(ZR_LBQ_SESSION &block);

/* The column entries that follow a tuple descriptor's header in its
 * allocation. */
inline ZR_TUPLE_COLUMN *tuple_columns(ZR_TUPLE_HEADER *tuple)
{
    return reinterpret_cast<ZR_TUPLE_COLUMN *>(tuple + 1);
}

/* Runs a handler of the program (the error handler with ZR_HR_ERROR, the
 * message handler with ZR_HR_MESSAGE) unless it is null or running already:
 * the current session is pushed, the running bit is set while it runs, and
 * a handler that left another session current is reported (33000 with
 * E_LQ00C2) before the pop. False when the handler did not run. */
bool run_user_handler(ZR_HANDLER handler, int32_t running_bit);

/* Runs `call` the same way under `running_bit`: the event handler, which
 * makes its event current first, and the prompt handler, which takes
 * arguments. False when it did not run. */
bool run_guarded(int32_t running_bit, const std::function<void()> &call);

}  // namespace embed

#endif

#endif
