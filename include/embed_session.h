/* The embedded run time's state (libembedrt, globals in libembedrtdata):
 * the block of one database session, the process-wide global block, the
 * record shared with the forms system, the stack of session ids, and the
 * calls that create, find, switch, stack and drop sessions and keep the
 * per-session data slot. Every statement of the run time works on the
 * current block, ZRlbqcb. Fields that later parts of the run time fill are
 * declared here with the record they belong to. */
#ifndef EMBED_SESSION_H
#define EMBED_SESSION_H

#include <stdint.h>
#include <stdio.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Records of other parts of the run time, reached only through pointers. */
struct ZR_CGC_CONN;     /* the protocol connection of a session */
struct ZR_CP_STRUCT;    /* the control block of the COPY in progress */
struct ZRSQLCA;         /* the program's SQL communications area */
struct ZR_QRY_TRACE;    /* a session's query-trace record */
struct ZR_QID_ENTRY;    /* an entry of the repeat-query or procedure id list */
struct ZR_CURSOR;       /* an open cursor */
struct ZR_EVENT;        /* a queued database event */

/* ---- Memory ----------------------------------------------------------
 * Everything a session block owns (the block itself, its texts, buffers,
 * descriptors, its datatype session block and the pointer in its data
 * slot) is requested with ZRMEreqmem under no tag (tag 0) and released with
 * MEfree when the session is dropped. */

/* ---- The error record of a session ----------------------------------- */

/* Error-mode bits (err_mode). */
#define ZR_EM_USER_FUNCTION 0x1   /* the user error function is running */
#define ZR_EM_SQLPRINT      0x2   /* print every error and message, even with an SQLCA */
#define ZR_EM_DBMSERROR     0x4   /* report the local error number instead of the generic */
#define ZR_EM_DBMSERROR_SET 0x8   /* dbmserror was set by a SET statement */

#define ZR_STATUS_TEXT_SIZE 1001  /* the buffer of the last protocol status text */

typedef struct ZR_LBQ_ERROR {
    int32_t err_number;       /* the number ZRerrtest returns */
    int32_t err_other;        /* the other number (generic or local) */
    int32_t err_severity;
    int32_t err_saved;        /* the error number when its text was saved */
    int32_t err_text_size;    /* capacity of err_text */
    char   *err_text;         /* formatted text of the last error */
    char   *err_status_text;  /* ZR_STATUS_TEXT_SIZE bytes, allocated on first use */
    int32_t err_msg_number;   /* number of the last server message */
    int32_t err_msg_size;     /* capacity of err_msg_text */
    char   *err_msg_text;     /* text of the last server message */
    int32_t err_mode;         /* ZR_EM_ bits */
} ZR_LBQ_ERROR;

/* ---- The result description of the current statement ----------------- */

/* The tuple descriptor: this header, then rd_count entries of
 * ZR_TUPLE_COLUMN in the same allocation. */
typedef struct ZR_TUPLE_HEADER {
    int32_t td_row_size;
    int32_t td_zero;
    int32_t td_id;            /* the description id */
    int32_t td_count;         /* number of columns */
} ZR_TUPLE_HEADER;

typedef struct ZR_TUPLE_COLUMN {
    DB_DATA_VALUE tc_value;   /* data pointer, length, datatype, precision */
    int32_t       tc_zero;
} ZR_TUPLE_COLUMN;

#define ZR_COLUMN_NAME_MAX 32

typedef struct ZR_COLUMN_NAME {
    int16_t cn_length;
    char    cn_name[ZR_COLUMN_NAME_MAX];
} ZR_COLUMN_NAME;

/* A target of a PARAM list. */
typedef struct ZR_PARAM_TARGET {
    int16_t pt_type;          /* host type */
    int16_t pt_length;
    void   *pt_address;
    void   *pt_indicator;     /* null when none */
} ZR_PARAM_TARGET;

/* The PARAM conversion routine of a program: (host type, length, address,
 * null) in a value list returns the address of the value to send;
 * (host type, length, address of the value read, variable address) when a
 * row is read moves the value into the variable. */
typedef void *(*ZR_PARAM_CONVERT)(int32_t type, int32_t length, void *address, void *variable);

/* Result-description flags (rd_flags). */
#define ZR_RD_UNFILLED   0x1
#define ZR_RD_NAMES      0x2
#define ZR_RD_MODIFIER   0x4
#define ZR_RD_LONG       0x8
#define ZR_RD_COMPRESSED 0x10

typedef struct ZR_LBQ_RDESC {
    int32_t           rd_flags;
    int32_t           rd_count;            /* columns */
    int32_t           rd_capacity;         /* columns the tuple descriptor holds */
    ZR_TUPLE_HEADER  *rd_tuple;
    int32_t           rd_name_capacity;
    ZR_COLUMN_NAME   *rd_names;
    int32_t           rd_column;           /* columns moved out of the row; -1 before the first */
    ZR_PARAM_TARGET  *rd_targets;
    int32_t           rd_target_capacity;
    int32_t           rd_target_count;
    ZR_PARAM_CONVERT  rd_convert;
} ZR_LBQ_RDESC;

/* ---- A queued database event ------------------------------------------ */

#define ZR_EVENT_NAME_MAX 32
#define ZR_EVENT_TIME_SIZE 12     /* a date value */

/* Event flags (lq_event_flags). */
#define ZR_EV_DISPLAY 0x2         /* show each event as it arrives */
#define ZR_EV_TAKEN   0x4         /* the queue's first event is the current one */
#define ZR_EV_FAILED  0x8         /* the last GET DBEVENT failed */

typedef struct ZR_EVENT {
    struct ZR_EVENT *ev_next;     /* the next event, in arrival order */
    char             ev_name[ZR_EVENT_NAME_MAX + 1];
    char             ev_owner[ZR_EVENT_NAME_MAX + 1];
    char             ev_database[ZR_EVENT_NAME_MAX + 1];
    unsigned char    ev_time[ZR_EVENT_TIME_SIZE];
    char            *ev_text;     /* owned, or null */
} ZR_EVENT;

/* ---- The block of one session ----------------------------------------- */

/* Statement languages (lq_dml, lq_loop_dml). */
#define ZR_DML_DRAL 1
#define ZR_DML_SQL  2

/* Query flags (lq_qflags): the statement in progress; 0 at every end. */
#define ZR_QF_OPEN       0x1     /* a message is open */
#define ZR_QF_PARAM      0x2     /* a PARAM target or value list is in use */
#define ZR_QF_FAILED     0x4     /* the statement failed: its later calls do nothing */
#define ZR_QF_REPEAT     0x10    /* a repeat query */
#define ZR_QF_USING      0x20    /* values are added as a comma-separated list */
#define ZR_QF_COMMA      0x40    /* the next value of the list needs a comma first */
#define ZR_QF_ENDING     0x80    /* the session is being ended */
#define ZR_QF_PREFETCH   0x100   /* the results come from a cursor's prefetch stream */
#define ZR_QF_DATA_WARN  0x200   /* a conversion warning after which a loop goes on */

/* Session flags (lq_flags). */
#define ZR_SF_RESET      0x1     /* the whole word 1 when a block is reset */
#define ZR_SF_LOOP       0x2     /* a retrieve loop is open */
#define ZR_SF_RETRY_REPEAT 0x4   /* the repeat query must be tried (again) */
#define ZR_SF_E_FLAG     0x8     /* the connect flag -e */
#define ZR_SF_ENDING     0x10    /* the session is being ended */
#define ZR_SF_SINGLETON  0x20    /* singleton SELECT (statement modifier 1) */
#define ZR_SF_PROCEDURE  0x80    /* a procedure's results are being read */
#define ZR_SF_TRANSACTION 0x100  /* a transaction is open */
#define ZR_SF_EXEC_SELECT 0x200  /* SELECT through EXECUTE IMMEDIATE (modifier 3) */
#define ZR_SF_LINK_LOST  0x400   /* the link to the server was lost */
#define ZR_SF_MODIFIER4  0x800   /* statement modifier 4 */
#define ZR_SF_LONG_SEND  0x1000  /* a long value is being read or written: GET DATA and PUT DATA may run */
#define ZR_SF_COPY       0x2000  /* a COPY with long objects is running: long values travel in GCA_CDATA */
#define ZR_SF_BLANK_PAD  0x4000  /* statement modifiers 5 and 6 */
#define ZR_SF_NUL_TERM   0x8000  /* statement modifiers 7 and 8 */

/* Host languages (lq_host_lang) run from 0 to ZR_HOST_LANG_MAX. */
#define ZR_HOST_LANG_MAX 6

/* The owner id of the front end's session record in the data slot. */
#define ZR_DATA_OWNER_FRONT_END 34

#define ZR_LOGKEY_SIZE 16
#define ZR_WITH_TEXT_SIZE 1003   /* the buffer of a WITH clause being gathered */

/* A list of query or procedure ids and the memory tag its entries use. */
typedef struct ZR_ID_LIST {
    struct ZR_QID_ENTRY *il_head;
    struct ZR_QID_ENTRY *il_free;
    uint16_t             il_tag;
} ZR_ID_LIST;

typedef struct ZR_LBQ_SESSION {
    struct ZR_LBQ_SESSION *lq_next;        /* the next block of the session list */
    int32_t            lq_sid;             /* session id; negative ids are the program's own */
    char              *lq_dbname;          /* the target as given at connect */
    char              *lq_con_name;        /* the connection name, or lq_dbname itself */
    struct ZRSQLCA    *lq_sqlca;           /* the current statement's SQLCA, or null */
    ZR_LBQ_ERROR       lq_error;
    int32_t            lq_dml;             /* statement language: ZR_DML_DRAL or ZR_DML_SQL */
    int32_t            lq_loop_dml;        /* statement language when the retrieve loop began */
    ADF_CB            *lq_adf;             /* the session's datatype session block */
    struct ZR_CGC_CONN *lq_cgc;            /* the protocol connection */
    ZR_LBQ_RDESC       lq_rdesc;           /* the current statement's result description */
    int32_t            lq_loop_state;      /* 2 awaiting a row description; bit 1 keep the count */
    int32_t            lq_rowcount;        /* -1 when unknown */
    int32_t            lq_rstatus;         /* status word of the last response */
    int32_t            lq_proc_return;     /* return value of a database procedure */
    int32_t            lq_hi_stamp;
    int32_t            lq_lo_stamp;
    int32_t            lq_qflags;          /* ZR_QF_ bits */
    ZR_ID_LIST         lq_qids;            /* repeat-query ids */
    ZR_ID_LIST         lq_procids;         /* procedure ids */
    struct ZR_QID_ENTRY *lq_cur_proc;      /* the current procedure entry */
    struct ZR_CURSOR  *lq_cur_cursor;      /* cursor state: current cursor, */
    struct ZR_CURSOR  *lq_cursors;         /*   the open cursors, */
    int32_t            lq_cursor_counter;  /*   the cursor id counter, */
    int32_t            lq_prefetch_rows;   /*   rows to prefetch (SET or environment), */
    int32_t            lq_fetch_rows;      /*   rows per fetch of the last opened cursor */
    struct ZR_QRY_TRACE *lq_qry_trace;
    int32_t            lq_host_lang;       /* 0 .. ZR_HOST_LANG_MAX */
    int32_t            lq_flags;           /* ZR_SF_ bits */
    int32_t            lq_proc_state;      /* 4 adding parameters, 2 invoked, bit 1 reading rows */
    char              *lq_with_text;       /* ZR_WITH_TEXT_SIZE bytes: the connect options gathered */
    int32_t            lq_distrib_kind;    /* 0 none, 1 high/low transaction id, 2 XA id */
    int32_t            lq_event_flags;     /* 2 display events, 4 the first event was taken */
    struct ZR_EVENT   *lq_events;          /* the event queue */
    void              *lq_data;            /* the session data slot: its pointer */
    int32_t            lq_data_owner;      /*   and its owner id */
    int32_t            lq_logkey_flags;    /* 1 an object key arrived, 2 a table key */
    unsigned char      lq_logkey[ZR_LOGKEY_SIZE];
    int32_t           *lq_sqlcode;         /* the program's SQLCODE variable, or null */
    int32_t            lq_lo_flags;        /* long-value state: ZR_LO_ flags, */
    int32_t            lq_lo_word1;        /*   the message type values are read from, */
    int32_t            lq_lo_word2;        /*   the long column's datatype (negative: nullable), */
    int16_t            lq_lo_short;        /*   the length of its name, */
    unsigned char      lq_lo_byte;         /*   the null byte read after the value */
    char               lq_lo_name[ZR_COLUMN_NAME_MAX + 1];   /* and the name, NUL-terminated */
} ZR_LBQ_SESSION;

/* Long-value flags (lq_lo_flags). */
#define ZR_LO_NULL           0x1   /* the value is NULL */
#define ZR_LO_HEADER_PENDING 0x2   /* writing: the header is still to be sent */
#define ZR_LO_ENDED          0x4   /* the value has ended (end of data reached or sent) */
#define ZR_LO_WRITING        0x10  /* a data handler writing a value is active */
#define ZR_LO_COLUMN_VALID   0x20  /* reading: the column's information is valid */

/* ---- The process-wide block ------------------------------------------- */

/* Pending ids (lg_pending_sid). */
#define ZR_SID_ALL    (-99)   /* DISCONNECT: every session */
#define ZR_SID_CHOOSE (-98)   /* the run time chooses an id, as for 0 */

/* Pending flags (lg_pending_flags). */
#define ZR_PF_ZERO_ID 0x1     /* session id 0 was given explicitly */
#define ZR_PF_NAME    0x2     /* a connection name is pending */

#define ZR_CON_NAME_MAX 128   /* characters of a pending connection name */

/* Option word (lg_options). */
#define ZR_OPT_CURRENT     0x1      /* a session is current */
#define ZR_OPT_LEVEL       0x2      /* the protocol level was recorded by a first connection */
#define ZR_OPT_DEFERRED    0x4      /* start-up waits for the end of the WITH clause */
#define ZR_OPT_MONITOR     0x8      /* terminal-monitor mode */
#define ZR_OPT_PRINTQRY    0x10
#define ZR_OPT_PRINTGCA    0x20
#define ZR_OPT_ERRORQRY    0x40
#define ZR_OPT_PRINTQRY_RESUME 0x80 /* printqry to be restored when tracing resumes */
#define ZR_OPT_PRINTCSR    0x100
#define ZR_OPT_PROGRAMQUIT 0x200
#define ZR_OPT_SAVEQUERY   0x400
#define ZR_OPT_PRINTTRACE  0x800
#define ZR_OPT_HANDED_OVER 0x1000   /* the connection was handed to a child program */
#define ZR_OPT_SAVEPASSWORD 0x10000

/* Handler-running bits (lg_handler_bits). */
#define ZR_HR_MESSAGE 0x1
#define ZR_HR_ERROR   0x2
#define ZR_HR_EVENT   0x4
#define ZR_HR_PROMPT  0x8

/* An entry of the session stack; the first is inside the global block. */
typedef struct ZR_LBQ_STACK {
    struct ZR_LBQ_STACK *st_next;
    int32_t              st_sid;   /* 0: the stack is empty (first entry only) */
} ZR_LBQ_STACK;

/* The session hook an outside program may install: (operation, sub-code,
 * two values, a pointer, a value); values that carry an address are passed
 * in the pointer-sized words. Nothing in the system installs one; when it
 * is null every call is skipped. */
typedef int32_t (*ZR_SESSION_HOOK)(int32_t operation, int32_t subcode, intptr_t value1,
                                   intptr_t value2, void *pointer, intptr_t value3);

/* The session hook's calls: each operation, its sub-codes beneath it, when
 * it is made and what a nonzero result does. */
#define ZR_HOOK_CHECK        1   /* (1, sub-code, 0, 0, null, 0): may the run time act? */
#define ZR_HOOK_CHECK_ACT    2   /*   before connect, disconnect, a transaction statement or a
                                      lookup by id: refused */
#define ZR_HOOK_CHECK_INIT   10  /*   ZRsqInit: ignored */
#define ZR_HOOK_CHECK_NAME   14  /*   a lookup by name: no session */
#define ZR_HOOK_QUERY        2   /* (2, 2, 0, 0, null, 0): a query message opens: it is marked
                                    for the hook */
#define ZR_HOOK_QUERY_OPEN   2
#define ZR_HOOK_NAME_TO_ID   3   /* (3, 0, 0, name, address of an id, 0): a lookup by name:
                                    no session */
#define ZR_HOOK_TRANSACTION  4   /* (4, 0, 0, 0, null, 0): a transaction ended after an error, or
                                    a response had GCA_RS_HOOK: ignored */
#define ZR_HOOK_SAVE         5   /* (5, 2 or the saved word, 0, address of the word, null, 0):
                                    around the lookup by id of a lookup by name: ignored */
#define ZR_HOOK_SAVE_START   2

/* Handlers of a program. */
typedef int32_t (*ZR_ERROR_FUNCTION)(int32_t *number);   /* 0 stops the error there */
typedef int32_t (*ZR_HANDLER)(void);                     /* error, event and message handlers */
typedef int32_t (*ZR_COPY_HANDLER)(int32_t *length, char *buffer, int32_t *count);
typedef int32_t (*ZR_PROMPT_HANDLER)(char *text, int32_t no_echo, char *answer,
                                     int32_t max_length);
/* Receives server trace text: (0, the text as a char value) or (1, null)
 * when a run of trace text ends. */
typedef void (*ZR_TRACE_HANDLER)(int32_t end, DB_DATA_VALUE *text);
/* A trace handler of the protocol, query or server trace: (user data, one
 * line, 0). */
typedef void (*ZR_TRACE_LINE_HANDLER)(void *user_data, char *line, int32_t flag);

#define ZR_TRACE_HANDLERS 3

/* Trace-record flags (tr_flags). */
#define ZR_TR_FILE     0x1
#define ZR_TR_HANDLERS 0x2
#define ZR_TR_HANDLERS_ONLY 0x4   /* the server trace: nothing to standard output */

typedef struct ZR_TRACE_SLOT {
    ZR_TRACE_LINE_HANDLER ts_routine;
    void                 *ts_user_data;
} ZR_TRACE_SLOT;

/* One trace of the global block: the protocol, server or query trace. */
typedef struct ZR_TRACE_RECORD {
    int32_t       tr_flags;
    char         *tr_file_name;   /* owned; null: the trace's default */
    FILE         *tr_file;        /* null while not open */
    ZR_TRACE_SLOT tr_handlers[ZR_TRACE_HANDLERS];
    int32_t       tr_handler_count;
} ZR_TRACE_RECORD;

typedef struct ZR_LBQ_GLOBAL {
    ZR_LBQ_SESSION   *lg_sessions;        /* the session list, newest first */
    int32_t           lg_pending_sid;     /* id for the next CONNECT, DISCONNECT or SET CONNECTION */
    char              lg_pending_name[ZR_CON_NAME_MAX + 1];
    int32_t           lg_session_count;
    int32_t           lg_protocol_level;  /* agreed by the first connection */
    int32_t           lg_pending_flags;   /* ZR_PF_ bits */
    ZR_LBQ_STACK      lg_stack;           /* the first entry of the session stack */
    ZR_ERROR_FUNCTION lg_error_function;
    ZR_TRACE_HANDLER  lg_trace_handler;
    ZR_SESSION_HOOK   lg_session_hook;
    int32_t           lg_options;         /* ZR_OPT_ bits */
    int32_t           lg_exit_bits;       /* 1 the exit routine runs, 2 it is registered */
    int32_t           lg_handler_bits;    /* ZR_HR_ bits */
    ZR_HANDLER        lg_error_handler;
    ZR_HANDLER        lg_event_handler;
    ZR_HANDLER        lg_message_handler;
    ZR_COPY_HANDLER   lg_copy_handler;
    ZR_PROMPT_HANDLER lg_prompt_handler;
    int32_t           lg_embed_bits;      /* the embedded settings */
    int32_t           lg_embed_read;      /* nonzero once they were read */
    int32_t           lg_embed_prefetch;  /* their prefetch row count */
    char             *lg_embed_gcafile;   /* their file names, owned */
    char             *lg_embed_qryfile;
    char             *lg_embed_tracefile;
    ZR_TRACE_RECORD   lg_gca_trace;
    ZR_TRACE_RECORD   lg_svr_trace;
    ZR_TRACE_RECORD   lg_qry_trace;
    char              lg_sqlstate[DB_SQLSTATE_LENGTH];   /* SQLSTATE of the last statement */
    void             *lg_sqlstate_var;    /* the program's SQLSTATE variable */
    int16_t           lg_sqlstate_type;   /*   and its host type; 0 when none */
    int32_t           lg_sqlstate_flags;  /* 1 a value was set, 2 a non-"00000" value is kept */
} ZR_LBQ_GLOBAL;

/* ---- The record shared with the forms system --------------------------- */

typedef struct ZR_LBQ_GDATA {
    int32_t  gd_forms_active;                  /* nonzero while the forms system runs */
    int32_t  gd_error2;                        /* read by the front end's error test; 0 here */
    void   (*gd_forms_end)(int32_t leaving);   /* 1 before printing or ending, 0 after */
    void   (*gd_message)(char *text);          /* shows a text on the forms message line */
    void   (*gd_after_error)(void);            /* called after every error reported */
} ZR_LBQ_GDATA;

/* ---- Globals of libembedrtdata ----------------------------------------- */

extern ZR_LBQ_SESSION *ZRlbqcb;        /* the current block */
extern ZR_LBQ_SESSION *ZRsvlbqcb;      /* the default block */
extern ZR_LBQ_GLOBAL  *ZRglbcb;        /* the global block */
extern ZR_LBQ_GDATA   *ZRLIBQgdata;    /* &sZRLIBQgdata */
extern ZR_LBQ_GDATA    sZRLIBQgdata;
extern struct ZR_CP_STRUCT *ZR_copy_struct;   /* the COPY in progress, or null */

/* ---- Sessions ---------------------------------------------------------- */

/* Creates a zero-filled block for *id (its id set) and links it first in
 * the session list: 1, or 0 after reporting. An id of 0 or ZR_SID_CHOOSE
 * takes the lowest free positive id, written back into *id; another id in
 * use is refused (33000, E_LQ00BA). A null id fails without a report. */
int32_t ZRLQsnSessionNew(int32_t *id);

/* The block of session `id`, or null; id 0 reports 33000, E_LQ00BC. A
 * session hook that answers (1, 2) with nonzero hides every session. */
ZR_LBQ_SESSION *ZRLQfsSessionHandle(int32_t id);

/* The block whose connection name is exactly `name`, or null; with a
 * session hook the name goes through the hook's calls. */
ZR_LBQ_SESSION *ZRLQscConnNameHandle(const char *name);

/* Makes `session` current and re-applies the connection's sole-session
 * state and the protocol and query traces; null makes no session current
 * (as ZRLQncsNoCurSession). */
void ZRLQssSwitchSession(ZR_LBQ_SESSION *session);

/* Makes the default block current and resets it: query flags 0, row count
 * -1, session flags 1. Clears option bit 0x1 while sessions remain and the
 * whole option word when none remain. */
void ZRLQncsNoCurSession(void);

/* Unlinks and frees the block of session `id`, keeping its error (when it
 * has one) in the default block; nothing when there is none. When the
 * block was current, the default block becomes current with option bit
 * 0x1 cleared. */
void ZRLQsdSessionDrop(int32_t id);

/* The session stack: push the current session's id, pop the last entry,
 * and compare: 1 when the current session is the one on top, else 0 after
 * reporting 33000, E_LQ00C2 with both ids. A push without memory reports
 * 36100, E_LQ00C1 and fails the statement. */
void ZRLQsepSessionPush(void);
void ZRLQspSessionPop(void);
int32_t ZRLQscSessionCompare(void);

/* The session data slot of the current session: put gives 0 when stored,
 * 1 when refused (no current session, or the slot holds another owner's
 * pointer); a stored pointer of the same owner is freed with MEfree. Get
 * gives the pointer when `owner` stored it, else null. */
int32_t ZRLQpsdPutSessionData(int32_t owner, void *data);
void *ZRLQgsdGetSessionData(int32_t owner);

/* Copies the error number, the other number, the severity and the text of
 * one error record into another; the target's text buffer grows as needed
 * (when it cannot, the target has no text), and a source without text
 * leaves the target without text. */
void ZRLQcseCopySessionError(ZR_LBQ_ERROR *from, ZR_LBQ_ERROR *to);

/* The session id and the connection name (at most ZR_CON_NAME_MAX
 * characters; null clears it) for the next CONNECT, DISCONNECT or SET
 * CONNECTION. */
void ZRLQsidSessID(int32_t id);
void ZRLQcnConName(const char *name);

/* Sets the current block's host language when `language` is 0 to 6;
 * returns the value it had in any case. */
int32_t ZRlang(int32_t language);

/* The record shared with the forms system: &sZRLIBQgdata. */
ZR_LBQ_GDATA *ZRLQgdata(void);

/* The address of a cell holding `value`, for generated code that passes a
 * constant where an address is expected. The cells form a ring of
 * ZR_CONSTANT_CELLS used in turn, so the results of one call's arguments
 * stay distinct. */
#define ZR_CONSTANT_CELLS 16
int32_t *ZRLQint(int32_t value);
double *ZRLQdbl(double value);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
