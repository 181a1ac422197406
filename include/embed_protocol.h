/* The embedded run time's protocol client (libembedrt): the connection
 * record of one session, the record handed to the session's callback, the
 * routines that open, hand over and release the session's association, and
 * those that write a statement's message part by part and read what the
 * server sends back. Everything the server sends outside a caller's
 * read, and every fault, reaches the run time as a numbered callback
 * operation; a fault also marks the statement's results complete, so every
 * read loop ends. Bodies go to and from the wire field by field. */
#ifndef EMBED_PROTOCOL_H
#define EMBED_PROTOCOL_H

#include <stdint.h>

#include <commsvc/gca.h>

#include "adf.h"
#include "gca_protocol.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- The callback -------------------------------------------------------- */

/* Operations raised through the connection's callback. */
#define ZR_CB_TRACE     1   /* a server trace text; code 1 first of a run, 0 further, -1 end */
#define ZR_CB_ERROR     2   /* an error element; no record: errors came during a value read */
#define ZR_CB_PROTOCOL  4   /* a service failed or the protocol went wrong (37000) */
#define ZR_CB_LOCAL     5   /* a local error (31000, or 36100 for memory) */
#define ZR_CB_COPY      6   /* a copy map outside a COPY statement; code: its message type */
#define ZR_CB_LINK_LOST 7   /* the link to the server was lost; no record */
#define ZR_CB_EVENT     8   /* a database event; the callback reads it with ZRcgc_get_value */
#define ZR_CB_PROMPT    9   /* a server prompt */

/* What an operation carries; which fields each fills is given above its
 * number. The texts live only while the callback runs. */
typedef struct ZR_CGC_CBREC {
    int32_t     cb_code;       /* generic error (2, 4, 5), message type (6), trace state (1) */
    int32_t     cb_number;     /* local error (2), message number (4, 5) */
    int32_t     cb_severity;   /* (2) bit 0x1: a message rather than an error */
    const char *cb_sqlstate;   /* (2) five characters, no NUL */
    int16_t     cb_count;      /* parameters (2: 0 or 1), arguments (4, 5: 0 to 4), 1 (1, 9) */
    int16_t     cb_length;     /* length of cb_data */
    const char *cb_data;       /* the text or message data, or the first argument text */
    const char *cb_args[3];    /* the second, third and fourth argument texts (4, 5) */
} ZR_CGC_CBREC;

#define ZR_CB_ERROR_SEVERITY_MESSAGE 0x1

/* The session's callback (the run time's ZRhdl_gca): (operation, record or
 * null); its result is not used. */
typedef int32_t (*ZR_CGC_CALLBACK)(int32_t operation, void *record);

/* ---- Hooks attached by the traces and cursors ----------------------------- */

/* The query-trace hook: 1 a message opens (with the statement's name, or
 * no value), 2 a part is added, 3 the message ends (no value). */
#define ZR_QT_OPEN  1
#define ZR_QT_ADD   2
#define ZR_QT_END   3
typedef void (*ZR_CGC_QRY_HOOK)(int32_t operation, DB_DATA_VALUE *value);

/* The protocol trace's writer: (0 write, 1 write and flush, 2 close; length,
 * 0 for a NUL-terminated text; text). */
typedef void (*ZR_CGC_TRACE_WRITER)(int32_t operation, int32_t length, char *text);

/* The protocol trace state of a connection; the writer is null while the
 * trace is off. */
typedef struct ZR_CGC_TRACE {
    int32_t             ct_level;        /* protocol level when the trace was set up */
    ZR_CGC_TRACE_WRITER ct_writer;
    int32_t             ct_width;        /* line width, at least 80 */
    int32_t             ct_last_type;    /* type of the last message traced */
    int32_t             ct_flags;
    int32_t             ct_hold_size;    /* the continuation buffer: size, */
    int32_t             ct_hold_used;    /*   bytes held */
    char               *ct_hold;         /*   and its memory */
    int32_t             ct_value_index;  /* the next value's index in the message */
    int32_t             ct_prompt_flags; /* flags of the last GCA_PROMPT traced, until its
                                            reply */
} ZR_CGC_TRACE;

/* One buffer as the protocol trace sees it. */
typedef struct ZR_CGC_TRACE_BUFFER {
    int32_t tb_service;         /* GCA_SEND or GCA_RECEIVE */
    int32_t tb_assoc_id;
    int32_t tb_message_type;
    int32_t tb_length;
    char   *tb_data;
    void   *tb_row_descriptor;
    int32_t tb_end_of_message;
} ZR_CGC_TRACE_BUFFER;

/* Traces one buffer sent or received; called only while a writer is
 * attached. */
void ZRcgct2_gen_trace(ZR_CGC_TRACE *trace, ZR_CGC_TRACE_BUFFER *buffer);

/* Prints one message body of `type` through the trace's writer. */
void ZRcgct3_trace_data(ZR_CGC_TRACE *trace, int32_t type, char *data, int32_t length);

/* A cursor's pre-fetch stream: the rows of an answer saved as messages. */
#define ZR_CS_LOADING 0x1   /* the rest of an answer is being saved */
#define ZR_CS_READING 0x2   /* values are read from the stream */
#define ZR_CS_ERRORS  0x4   /* an error was queued during the load */
#define ZR_CS_TRACE   0x8   /* printcsr trace lines */
#define ZR_CS_CURSOR_NAME 31

struct ZR_CGA_MESSAGE;      /* a saved message */

typedef struct ZR_CGA_STREAM {
    int32_t                cs_flags;     /* ZR_CS_ bits */
    char                   cs_cursor[ZR_CS_CURSOR_NAME + 1];
    int32_t                cs_row_length;
    int32_t                cs_rows;      /* rows per load */
    struct ZR_CGA_MESSAGE *cs_messages;
    GCA_RE_DATA            cs_response;  /* its row count starts at -99 */
} ZR_CGA_STREAM;

struct ZR_CGC_CONN;

/* Opens a stream for rows of `row_length` bytes (`trace`: printcsr lines):
 * its rows per load from `rows_asked` (0 or less: about 8 KB of rows) and
 * the connection's data-area size, within 150000 bytes of rows. 0, or 1
 * without a connection, memory or a row length above 0 (*stream null). */
int32_t ZRcga1_open_stream(struct ZR_CGC_CONN *conn, int32_t trace, const char *cursor,
                           int32_t row_length, int32_t rows_asked, ZR_CGA_STREAM **stream);
/* Frees the stream's messages and the stream (nothing for null). */
void ZRcga2_close_stream(struct ZR_CGC_CONN *conn, ZR_CGA_STREAM *stream);
/* Saves the rest of the current answer's rows and errors in the stream, up
 * to its response: 0, or 1 after a fault (the stream reset). */
int32_t ZRcga3_load_stream(struct ZR_CGC_CONN *conn, ZR_CGA_STREAM *stream);

/* The stream's side of the reader, called only while a stream is
 * attached: an error element queued during a load (0, or 1 when the caller
 * must raise it itself), a value read from a stream being read (as
 * ZRcc1_read_bytes), and the reset of the stream that loads. */
int32_t ZRcga4_load_error(struct ZR_CGC_CONN *conn, ZR_CGC_CBREC *record);
int32_t ZRcga5_get_data(struct ZR_CGC_CONN *conn, int32_t type, int32_t size, char *destination,
                        int32_t variable_mode);
void ZRcga6_reset_stream(struct ZR_CGC_CONN *conn);

/* ---- The connection record ------------------------------------------------ */

/* Connection flags (cg_flags). */
#define ZR_CG_INHERITED 0x1     /* restored from a parent program */
#define ZR_CG_CLOSED    0x2
#define ZR_CG_COPY      0x4     /* a COPY statement runs */
#define ZR_CG_ATTRIBUTE 0x8     /* the partner's attribute flag */
#define ZR_CG_LINK_LOST 0x200

/* Message flags (cg_msg_flags). */
#define ZR_CGM_QUERY_TEXT    0x1     /* the outgoing message carries query text */
#define ZR_CGM_TRACE_TEXT    0x2     /* its parts go to the query-trace hook */
#define ZR_CGM_COMPLETE      0x4     /* the statement's results are complete */
#define ZR_CGM_READING_ERROR 0x8     /* an error element is being read */
#define ZR_CGM_CONNECTING    0x20    /* a lost link is not raised as operation 7 */
#define ZR_CGM_END_OF_DATA   0x40    /* the received buffer ended its message */
#define ZR_CGM_HOLD_EVENTS   0x80    /* events are not handed to the callback */
#define ZR_CGM_EVENT_WAIT    0x100   /* waiting for an event */
#define ZR_CGM_PART_SENT     0x200   /* part of the outgoing message went without its end */

/* The reader's own state (cg_rd_flags). */
#define ZR_CGR_IN_MESSAGE 0x1   /* the last normal buffer did not end its message */
#define ZR_CGR_DISCARD    0x2   /* the rest of that message is dropped as it comes */
#define ZR_CGR_TRACE_RUN  0x4   /* the last message was a server trace */

#define ZR_CGC_TEXT_CAPACITY 1023   /* query-text characters; the area holds one more, the NUL */
#define ZR_CGC_MEMORY_EXTRA  1024   /* message memory: 2 x buffer size and this */
#define ZR_CGC_ERROR_TEXT    1000   /* the most of an error parameter kept */

typedef struct ZR_CGC_CONN {
    int32_t  cg_assoc_id;
    int32_t  cg_level;             /* protocol level */
    int32_t  cg_language;          /* of the message being built: 1 DRAL, 2 SQL */
    uint32_t cg_flags;             /* ZR_CG_ bits */
    uint32_t cg_msg_flags;         /* ZR_CGM_ bits */
    GCA_SEND_BLOCK    cg_send[2];  /* the second for GCA_ATTENTION */
    GCA_RECEIVE_BLOCK cg_receive[2];   /* the second for reads after an ATTENTION */
    int32_t  cg_buffer_size;
    char    *cg_memory;            /* send buffer, receive buffer, query-text area */
    /* The send side. */
    int32_t  cg_send_size;         /* the data area from FORMAT: its size, */
    char    *cg_send_data;         /*   its address, */
    int32_t  cg_send_used;         /*   bytes used */
    int32_t  cg_send_type;         /* the outgoing message type */
    /* The query-text area. */
    int32_t  cg_text_capacity;     /* ZR_CGC_TEXT_CAPACITY */
    int32_t  cg_text_length;
    char    *cg_text;
    /* The receive side. */
    int32_t  cg_recv_size;
    char    *cg_recv_buffer;
    int32_t  cg_recv_length;       /* data bytes of the buffer received */
    int32_t  cg_recv_consumed;
    char    *cg_recv_data;
    int32_t  cg_recv_type;         /* 0: nothing was received */
    /* The long-value segment state. */
    int32_t  cg_lo_indicator;
    int16_t  cg_lo_length;
    int16_t  cg_lo_consumed;
    GCA_RE_DATA cg_response;       /* the last response; row count -99 until one comes */
    GCA_RP_DATA cg_procreturn;     /* the last procedure return */
    ZR_CGA_STREAM *cg_stream;      /* the current pre-fetch stream, or null */
    void    *cg_row_descriptor;    /* passed to SEND and RECEIVE */
    char    *cg_client_text;       /* owned, or null */
    ZR_CGC_TRACE    cg_trace;      /* the protocol trace */
    ZR_CGC_CALLBACK cg_callback;   /* the run time's callback */
    ZR_CGC_QRY_HOOK cg_qry_hook;   /* the query trace, or null */
    int32_t  cg_sole_session;      /* the connection of the process's only session */
    int32_t  cg_query_modifiers;   /* the modifiers of its query messages, settled from
                                      the environment by the session's CONNECT; 0 until
                                      then, and every query reads the environment */
    /* The reader's own state. */
    int32_t  cg_rd_flags;          /* ZR_CGR_ bits */
    int32_t  cg_rd_response_got;   /* bytes of the response message taken so far */
    int32_t  cg_rd_procreturn_got; /* and of the procedure return */
    unsigned char cg_rd_response[GCA_RE_DATA_SIZE];     /* their bytes as they came */
    unsigned char cg_rd_procreturn[GCA_RP_DATA_SIZE];
    /* The statement kept for COPY: the text of the last query message with
     * its values written in as literals, kept only when it begins with
     * "copy" (ZR_CGS_ state). */
    int32_t  cg_copy_state;
    int32_t  cg_copy_length;
    char    *cg_copy_text;         /* ZR_CGC_COPY_TEXT_MAX + 1 bytes, owned, or null */
} ZR_CGC_CONN;

/* States of the statement kept for COPY (cg_copy_state). */
#define ZR_CGS_NONE     0   /* no query message, or one that is no COPY */
#define ZR_CGS_DECIDING 1   /* a query message is written; its first word is not known yet */
#define ZR_CGS_COPY     2   /* a COPY statement: its copy map may come, once */
#define ZR_CGS_USED     3   /* the COPY statement's map came */
#define ZR_CGC_COPY_TEXT_MAX 65536

/* The text of the COPY statement whose map may be read now (state
 * ZR_CGS_COPY), NUL-terminated, and marks the map as come; null when no
 * map is expected. ZRcgc_copy_text gives the text kept, or "". */
const char *ZRcgc_take_copy_statement(ZR_CGC_CONN *conn);
const char *ZRcgc_copy_text(const ZR_CGC_CONN *conn);

/* Allocates a zero-filled record (memory of no tag, released with MEfree)
 * with the callback, its row count -99 and its text capacity: 0, or 1 after
 * raising operation 5 with generic error 36100, message E_LC0014_NO_MEMORY
 * and the allocator's status as text. */
int32_t ZRcgc_alloc_cgc(ZR_CGC_CONN **conn, ZR_CGC_CALLBACK callback);

/* Tells the connection whether its session is the process's only one. */
void ZRcgc_sole_session(ZR_CGC_CONN *conn, int32_t sole);

/* Attaches the protocol trace's writer to the connection (null detaches
 * it), with a line width of at least 80; the trace state starts afresh. */
void ZRcgct1_set_trace(ZR_CGC_CONN *conn, int32_t width, ZR_CGC_TRACE_WRITER writer);

/* ---- Making, handing over and releasing the association ------------------- */

/* The target buffer of a connect: in, the target as the user wrote it
 * ([node::]database[/class]); out, the database name. At most this many
 * characters, and room for the NUL. */
#define ZR_CGC_TARGET_MAX 261
#define ZR_CGC_TARGET_SIZE (ZR_CGC_TARGET_MAX + 1)

/* The name buffer of ZRcgc_save: room for the saved name and its NUL. */
#define ZR_CGC_SAVED_NAME_SIZE GCA_SAVE_NAME_SIZE

/* Opens the session's association: REQUEST (with retries, the node's
 * alternatives or the direct address in ZR_DBMS_SERVER), the agreed level
 * and buffer size, the message memory and GCA_ACCEPT, then the session
 * parameters in a GCA_MD_ASSOC message that is sent and answered here
 * unless `keep_open` (the caller then adds its last parameter and calls
 * ZRcgc_tail_connect), and the partner's attributes. A flag "-X" and a
 * saved name restores a parent's association instead. `flags` are the
 * connect flags and the database word; `initiate` starts the communication
 * library (and makes this the process's only session); `library_size` is
 * the cell that keeps the library's size (written when initiating, read
 * otherwise); `target` has ZR_CGC_TARGET_SIZE bytes. *conn is the record
 * from ZRcgc_alloc_cgc. Returns 0, or 1 after the error went through the
 * callback, with the record freed and *conn null. */
int32_t ZRcgc_connect(int32_t flag_count, char **flags, int32_t language, int32_t initiate,
                      int32_t *library_size, int32_t keep_open, int32_t send_time_zone,
                      char *target, ADF_CB *adf_cb, int32_t unused, ZR_CGC_CALLBACK callback,
                      ZR_CGC_CONN **conn, const char *local_user, const char *local_password,
                      const char *remote_user, const char *remote_password);

/* Ends and sends the open GCA_MD_ASSOC message (the send area is wiped
 * afterwards, as it held the session's passwords) and reads up to GCA_ACCEPT:
 * 0; or 1 when the server refused the session (GCA_REJECT, its error raised),
 * the link was lost or another message came (E_LC0010_CONNECT_READ), with the
 * association ended, the record freed and *conn null. */
int32_t ZRcgc_tail_connect(ZR_CGC_CONN **conn);

/* Writes the session parameters into the open GCA_MD_ASSOC message: the count
 * (one more with `keep_open`), the version and language, one parameter per
 * flag, then those of the environment and of `adf_cb`. The database word also
 * goes into `target` (ZR_CGC_TARGET_SIZE bytes). 0, or 1 (nothing written)
 * after local error E_LC0037_NO_TIME_ZONE when ZR_TIMEZONE_NAME is missing.
 */
int32_t ZRcc1_connect_params(ZR_CGC_CONN *conn, int32_t flag_count, char **flags,
                             int32_t keep_open, int32_t send_time_zone, ADF_CB *adf_cb,
                             char *target);

/* Releases the association: GCA_RELEASE with no errors (unless `keep` or
 * the link is lost), then DISASSOC and, for the only session, TERMINATE;
 * an inherited association is left to the parent. With `keep` the record
 * stays, marked closed; otherwise it is freed and *conn is null. Nothing
 * for a null record. */
void ZRcgc_disconnect(ZR_CGC_CONN **conn, int32_t keep);

/* DISASSOC of the association, then TERMINATE when the record is the
 * process's only session. */
void ZRcc3_discon_service(ZR_CGC_CONN *conn);

/* Hands the association to a child: saves the inherited-connection text
 * (association, database, level, buffer size, attribute flag and client text)
 * and writes the saved name into `name` (ZR_CGC_SAVED_NAME_SIZE bytes), which
 * the child gets as "-X" and the name. 0; or 1 with nothing saved after
 * E_LC0001_SERVICE_FAILED "GCA_SAVE", or after local error
 * E_LC0012_INHERITED_TEXT when the database name holds ',', '=', '(' or ')',
 * which the text cannot carry. */
int32_t ZRcgc_save(ZR_CGC_CONN *conn, const char *database, char *name);

/* In the parent, once the child has ended: takes back a hand-over the
 * child never restored (it did not start, or ended first), so its file is
 * deleted. Either way the association is closed on exec again, so later
 * programs the parent starts do not inherit it. 0 when there was a
 * hand-over to take back, 1 when there was none. */
int32_t ZRcgc_take_back(const char *name);

/* In the child: restores the saved association and reads its text into the
 * record (level 61 and the library's size + 1024 as buffer size unless the
 * text says otherwise) and the database name into `target`
 * (ZR_CGC_TARGET_SIZE bytes). 0, or 1 after E_LC0001_SERVICE_FAILED
 * "GCA_RESTORE" or E_LC0012_INHERITED_TEXT for a text that cannot be read. */
int32_t ZRcc2_connect_restore(ZR_CGC_CONN *conn, const char *saved_name, int32_t library_size,
                              char *target);

/* ---- The writer ------------------------------------------------------------ */

/* Kinds of part (ZRcgc_put_msg). */
#define ZR_PUT_TEXT     0   /* query text */
#define ZR_PUT_QUERY_ID 1   /* a GCA_ID, at db_data */
#define ZR_PUT_VALUE    2   /* a data value */
#define ZR_PUT_RAW      3   /* the value's bytes */
#define ZR_PUT_COUNTED  4   /* a 4-byte length, then the value's bytes */

/* Opens a message of `type` in `language`; a query-text message starts with
 * the GCA_Q_DATA head carrying `modifier`. Nothing for a null or closed
 * connection. */
void ZRcgc_init_msg(ZR_CGC_CONN *conn, int32_t type, int32_t language, int32_t modifier);

/* Adds a part of a kind; with `marker` a query id or value in a query-text
 * message first puts its marker into the text. Nothing for a null or closed
 * connection. */
void ZRcgc_put_msg(ZR_CGC_CONN *conn, int32_t marker, int32_t kind, DB_DATA_VALUE *value);

/* Appends the value's bytes to the query-text area; a full area goes out as
 * one query-text value when more text comes. */
void ZRcc1_put_qry(ZR_CGC_CONN *conn, DB_DATA_VALUE *value);

/* Writes a data value: its 12-byte head, then its bytes; `described` writes
 * char, c and byte as counted varying values. */
void ZRcc2_put_gcv(ZR_CGC_CONN *conn, int32_t described, DB_DATA_VALUE *value);

/* Puts `length` bytes into the send buffers: `whole` keeps them in one
 * buffer, else they fill each buffer and go on in the next. 0, or 1 when a
 * send failed or a whole part is longer than a buffer (E_LC0030_SEND_FAILED).
 */
int32_t ZRcc3_put_bytes(ZR_CGC_CONN *conn, int32_t whole, int32_t length, const void *bytes);

/* Ends the message: the last query text, then the last buffer with end of
 * message. */
void ZRcgc_end_msg(ZR_CGC_CONN *conn);

/* Sends the filled buffer (GCA_ATTENTION on the second send block): 0, or 1
 * after E_LC0031_SEND_LOST or E_LC0030_SEND_FAILED, the link lost (operation
 * 7 unless connecting, once per link) and the results complete. A link lost
 * already is not sent on. The buffer is empty afterwards. */
int32_t ZRcc1_send(ZR_CGC_CONN *conn, int32_t end_of_message);

/* Interrupts the statement: GCA_ATTENTION with the interrupt kind, then
 * reads until GCA_IACK or a lost link; clears the COPY flag. */
void ZRcgc_break(ZR_CGC_CONN *conn, int32_t interrupt_kind);

/* COPY steps. The acknowledgement and the response do nothing for a null
 * connection; write_data and write_read_poll then give 1, read_data 27. */
void ZRcgcp1_write_ack(ZR_CGC_CONN *conn, int32_t value);
void ZRcgcp2_write_response(ZR_CGC_CONN *conn, const GCA_RE_DATA *response);
/* Sends the `length` bytes the caller put into the data area (nothing for
 * 0), and gives the data area back in `area` (db_data and db_length). */
int32_t ZRcgcp3_write_data(ZR_CGC_CONN *conn, int32_t end_of_message, int32_t length,
                           DB_DATA_VALUE *area);
/* Polls for an interrupt from the server: 32 when none; after one, the
 * status of the response that follows the acknowledgement (a new message of
 * `type` opened first when that status is 32); 1 on another message. */
int32_t ZRcgcp4_write_read_poll(ZR_CGC_CONN *conn, int32_t type);
/* The next GCA_CDATA buffer into `data` (db_data, db_length) and its type;
 * GCA_RESPONSE (27) with no data at the response or when the results are
 * complete. */
int32_t ZRcgcp5_read_data(ZR_CGC_CONN *conn, DB_DATA_VALUE *data);

/* ---- The reader -------------------------------------------------------------- */

/* Value kind of ZRcgc_get_value: varying values of a row arrive compressed. */
#define ZR_GET_COMPRESSED 5

/* Receives buffers of `channel` with the time-out (milliseconds; -1 waits)
 * and handles them until one is for the caller or the results are complete;
 * a time-out leaves the received type 0. */
void ZRcc3_read_buffer(ZR_CGC_CONN *conn, int32_t timeout_ms, int32_t channel);

/* One step of reading results up to a message of `type`; callers loop while
 * it returns 1. `wait` reads on quietly past other messages; without it any
 * message but `type`, GCA_ERROR, GCA_EVENT and GCA_RESPONSE is a fault. */
int32_t ZRcgc_read_results(ZR_CGC_CONN *conn, int32_t wait, int32_t type);

/* The bytes left in the current message of `type`, reading on as needed: 0
 * at the end, -1 when errors ended it. */
int32_t ZRcgc_more_data(ZR_CGC_CONN *conn, int32_t type);

/* Reads one value of db_length bytes into db_data from messages of `type`:
 * the bytes read (the full length of a compressed value), or -1 when errors
 * came on the way. */
int32_t ZRcgc_get_value(ZR_CGC_CONN *conn, int32_t type, int32_t kind, DB_DATA_VALUE *value);

/* The byte mover under ZRcgc_get_value: `size` bytes into `destination`;
 * `variable_mode` 1 (-1 nullable) reads a compressed varying value. */
int32_t ZRcc1_read_bytes(ZR_CGC_CONN *conn, int32_t type, int32_t variable_mode, int32_t size,
                         char *destination);

/* Reads the error list of the current message and raises each element. */
void ZRcc2_read_error(ZR_CGC_CONN *conn);

/* Waits up to the time-out for a database event: 0 when one came or
 * nothing came, 1 on error. */
int32_t ZRcgc_event_read(ZR_CGC_CONN *conn, int32_t timeout_ms);

/* Raises a fault with up to four argument texts: operation 5 (generic
 * 31000) when `local` is nonzero, else operation 4 (generic 37000); the
 * results are complete afterwards. */
void ZRcc1_util_error(ZR_CGC_CONN *conn, int32_t local, int32_t number, int32_t count,
                      const char *a1, const char *a2, const char *a3, const char *a4);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
