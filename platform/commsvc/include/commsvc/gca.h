/* The communication library: one entry, ZRGCa_call, that carries framed
 * messages between a client and a server process over loopback TCP or a Unix
 * socket. Declares the service codes, one parameter block per service, the
 * status numbers, the frame layout on the wire, the node file and the files
 * that hand an association to a child program. The embedded run time and
 * the stand-in server are its callers. */
#ifndef COMMSVC_GCA_H
#define COMMSVC_GCA_H

#include <stdint.h>

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Service codes ---------------------------------------------------- */

#define GCA_INITIATE   1    /* start the library; gives its per-buffer size */
#define GCA_TERMINATE  2    /* free the library's state, closing what it holds */
#define GCA_REQUEST    3    /* client: open an association to a partner */
#define GCA_LISTEN     4    /* server: accept one association */
#define GCA_SAVE       5    /* hand an association to a child program */
#define GCA_RESTORE    6    /* take over an association handed by the parent */
#define GCA_FORMAT     7    /* locate the data area of a send buffer */
#define GCA_SEND       8    /* send one frame */
#define GCA_RECEIVE    9    /* receive one frame into a buffer */
#define GCA_INTERPRET 10    /* read the frame header in a received buffer */
#define GCA_REGISTER  11    /* server: listen at a loopback address */
#define GCA_DISASSOC  12    /* close an association */
#define GCA_RQRESP    13    /* server: answer an association request */
#define GCA_ATTRIBS   14    /* the association's attribute flags */
                            /* 15 is no service */
#define GCA_HOLD      16    /* hold an association's output, or write what is held */

/* ---- Statuses ----------------------------------------------------------
 * A call returns 0 or its failing status, which is also stored in the
 * block's head and in *status; the head's system error then carries the
 * operating system's errno and the address or file concerned, when there is
 * one. The message files hold a text for each status. */

#define GC_ASSOC_FAIL       0xC0001  /* the partner is gone (end of file, EPIPE, ECONNRESET), or
                                        the association is unusable after a framing fault */
#define GC_TIME_OUT         0xC0020  /* nothing arrived within the time-out */
#define GC_PURGED           0xC0027  /* a receive to be repeated; never produced here */
#define GC_BAD_SERVICE      0xC0101  /* no such service code */
#define GC_BAD_BLOCK        0xC0102  /* no block, or a field of it out of range */
#define GC_NOT_SYNC         0xC0103  /* only synchronous calls without completion routine */
#define GC_NOT_INITIATED    0xC0104  /* a service before INITIATE or after TERMINATE */
#define GC_BAD_ASSOC        0xC0105  /* the id names no association the library holds */
#define GC_BAD_ADDRESS      0xC0106  /* an address in no form the library knows */
#define GC_NOT_LOOPBACK     0xC0107  /* an address that is not on this machine's loopback */
#define GC_UNKNOWN_NODE     0xC0108  /* the node is not in the node file (or there is none) */
#define GC_CONNECT_FAIL     0xC0109  /* nobody accepts at the partner's address */
#define GC_REFUSED          0xC010A  /* the partner refused the association */
#define GC_PROTOCOL         0xC010B  /* a frame broke the framing rules, or the partner sent more
                                        than RECEIVE keeps for the other channel; the association
                                        is unusable */
#define GC_BUFFER_TOO_SMALL 0xC010C  /* a buffer too small for the frame header, or a frame longer
                                        than the receive buffer (the association is then unusable) */
#define GC_LISTEN_FAIL      0xC010D  /* cannot listen at that address, or already listening */
#define GC_NOT_REGISTERED   0xC010E  /* LISTEN before REGISTER */
#define GC_SAVE_FAIL        0xC010F  /* the hand-over file cannot be written */
#define GC_RESTORE_FAIL     0xC0110  /* the saved name names no usable hand-over file */
#define GC_SOCKET_FAIL      0xC0111  /* any other failing socket call (errno in the head) */
#define GC_NO_MEMORY        0xC0112  /* the library ran out of memory */
#define GC_INTERNAL         0xC0113  /* an unexpected failure inside the library */

/* ---- Frames on the wire ------------------------------------------------
 * Every message travels as one or more frames: a 16-byte header of four
 * little-endian u32 {data length, message type, flags, zero} and then the
 * data. A buffer handed to FORMAT or RECEIVE keeps the header's room at its
 * start, so its data area begins GCA_FRAME_HEADER_SIZE bytes in. */

#define GCA_FRAME_HEADER_SIZE 16
#define GCA_FRAME_END_OF_MESSAGE 0x1u     /* the last frame of a message */
#define GCA_FRAME_EXPEDITED      0x2u     /* sent ahead of normal frames: channel 1 */
#define GCA_FRAME_MAX_DATA  0x1000000     /* the longest frame data the library takes */

/* Message types sent expedited: the protocol's interrupt (GCA_ATTENTION),
 * and the server's interrupt of a client's copy (GCA_NP_INTERRUPT). */
#define GCA_FRAME_EXPEDITED_TYPE 19
#define GCA_FRAME_EXPEDITED_SERVER_TYPE 33

/* Message types of the library's own association exchange, outside the
 * protocol's numbers. The client's peer-info frame carries u32 level, u32
 * request flags, then counted texts (u32 length, bytes, no NUL): partner,
 * user, the password only with GCA_RQ_PASSWORD, the remote user and remote
 * password only with GCA_RQ_REMOTE. The answer is i32 status (0 accepts),
 * i32 agreed level, i32 advised buffer size. Both are single frames. */
#define GCA_PEER_INFO_TYPE 0x7F01
#define GCA_ANSWER_TYPE    0x7F02
#define GCA_ANSWER_SIZE    12

/* RECEIVE channels. */
#define GCA_CHANNEL_NORMAL    0   /* normal frames, in order */
#define GCA_CHANNEL_EXPEDITED 1   /* expedited frames only */
#define GCA_CHANNEL_EITHER    2   /* an expedited frame that has come (as a poll of
                                     that channel finds it, the socket looked at again
                                     only when the last look did not find it empty),
                                     else the next normal one; RECEIVE then sets
                                     `channel` to the frame's */

/* What an association keeps of the frames that arrive for the channel not
 * being received: at most GCA_KEPT_EXPEDITED_MAX expedited frames, and at
 * most GCA_KEPT_BYTES_MAX bytes of kept frames of either channel, each
 * counted as it came (header and data). No real exchange comes near either
 * while a RECEIVE waits (a client that sends interrupts faster than its
 * server acknowledges them may have some thousands kept there); a partner
 * that sends more then makes the association unusable (GC_PROTOCOL). A
 * RECEIVE whose time is up (a poll with time-out 0 while the partner
 * streams long data on the other channel, say) leaves such a frame unread
 * and times out (GC_TIME_OUT). */
#define GCA_KEPT_EXPEDITED_MAX 65536
#define GCA_KEPT_BYTES_MAX     0x4000000   /* 64 MiB */

/* ---- Addresses and the node file ---------------------------------------
 * A direct address is "127.0.0.1:port" (any 127.x.y.z), "[::1]:port" or the
 * absolute path of a Unix socket. Any other partner name is
 * [node::]database[/class]: the node is looked up, case-insensitively, in the
 * node file <ZR_INSTALLATION>/GCA_NODE_FILE, whose lines are "node address"
 * (a direct address), '#' comment lines and blank lines; the first matching
 * line wins. A partner without a node, or with an empty one, uses the line of
 * GCA_LOCAL_NODE. The whole partner name goes to the server. */

#define GCA_NODE_FILE  "files/commsvc/nodes"
#define GCA_LOCAL_NODE "(local)"
#define GCA_ADDRESS_SIZE 128          /* room for an address with its NUL */

/* ---- Hand-over to a child ----------------------------------------------
 * SAVE writes the file <dir>/<name>, mode 0600, where <dir> is
 * $TMPDIR/commsvc-<effective uid> (TMPDIR when absolute, else /tmp), a
 * directory of mode 0700 owned by the user, and <name> is 32 random
 * lower-case hex digits. The file holds i32 association, u32 text length
 * (with its NUL) and the text, little-endian. */

#define GCA_SAVE_DIRECTORY_PREFIX "commsvc-"
#define GCA_SAVE_NAME_SIZE 33          /* the name and its NUL */
#define GCA_SAVE_TEXT_MAX  4096        /* the longest text, NUL included */

/* ---- Parameter blocks --------------------------------------------------
 * Each block starts with this head; the library clears it at each call:
 * status, intern and errnum 0, moreinfo the empty text. */
typedef struct GCA_HEAD {
    int32_t     status;   /* out: 0 or the call's status */
    CL_ERR_DESC syserr;   /* out: errnum and moreinfo of a failure (intern holds the status) */
} GCA_HEAD;

/* INITIATE. The mode words, datatype block and completion routines are taken
 * and not used: every call of this library is synchronous. */
typedef struct GCA_INITIATE_BLOCK {
    GCA_HEAD head;
    int32_t  level;              /* in: protocol level the caller speaks */
    int32_t  flags;              /* in: the caller's mode flags */
    int32_t  modifiers;          /* in: a further mode word */
    void    *adf_cb;             /* in: the caller's datatype session block */
    void   (*completion[2])(void *);   /* in: completion routines of asynchronous calls */
    int32_t  header_size;        /* out: GCA_FRAME_HEADER_SIZE */
} GCA_INITIATE_BLOCK;

typedef struct GCA_TERMINATE_BLOCK {
    GCA_HEAD head;
} GCA_TERMINATE_BLOCK;

/* REQUEST flags. */
#define GCA_RQ_DIRECT   0x1    /* the partner is a direct address */
#define GCA_RQ_REMOTE   0x10   /* send the remote user and password */
#define GCA_RQ_PASSWORD 0x40   /* send the password */
#define GCA_RQ_MANAGEMENT 0x1000   /* the association carries one management request */

/* Longest text of the peer info, with its NUL: longer texts fail the
 * REQUEST with GC_BAD_BLOCK. */
#define GCA_PEER_TEXT_SIZE 512

/* REQUEST: connects, sends the peer info, waits for the answer. The library
 * wipes its copies of the passwords once they are sent. A null text is sent
 * empty. The time-out bounds the whole exchange. */
typedef struct GCA_REQUEST_BLOCK {
    GCA_HEAD    head;
    const char *partner;          /* in: direct address or [node::]database[/class] */
    const char *user;             /* in */
    const char *password;         /* in: sent only with GCA_RQ_PASSWORD */
    const char *remote_user;      /* in: sent only with GCA_RQ_REMOTE */
    const char *remote_password;  /* in: sent only with GCA_RQ_REMOTE */
    int32_t     flags;            /* in: GCA_RQ_ bits */
    int32_t     level;            /* in: protocol level asked for */
    int32_t     assoc_id;         /* out: the association (its socket) */
    int32_t     buffer_size;      /* out: the partner's advised buffer size */
    int32_t     agreed_level;     /* out: the level the partner agreed */
} GCA_REQUEST_BLOCK;

/* REGISTER: the process's one listening address, until TERMINATE. A TCP
 * listener binds with SO_REUSEADDR, so a server restarted at its port is not
 * held up by the closed connections of the one before. With the flag
 * GCA_RG_MANAGEMENT and no address the listener is a Unix socket
 * GCA_MANAGEMENT_SOCKET_PREFIX<pid> in a private directory (mode 0700, of
 * this user): $XDG_RUNTIME_DIR/GCA_MANAGEMENT_DIRECTORY when XDG_RUNTIME_DIR
 * is absolute, else /tmp/GCA_MANAGEMENT_DIRECTORY-<effective uid>. The server
 * class, the other flags and the served objects are taken and not used. */
#define GCA_RG_MANAGEMENT 0x2000000
#define GCA_MANAGEMENT_DIRECTORY "zr"
#define GCA_MANAGEMENT_SOCKET_PREFIX "mgmt-"

typedef struct GCA_REGISTER_BLOCK {
    GCA_HEAD     head;
    const char  *server_class;    /* in */
    int32_t      flags;           /* in */
    int32_t      object_count;    /* in: entries of objects */
    const char **objects;         /* in: served object names */
    const char  *listen_on;       /* in: null or "" for 127.0.0.1 at a free port; a loopback
                                     address "127.x.y.z:port" or "[::1]:port", port 0 for a
                                     free one; or the absolute path of a Unix socket to create */
    char         address[GCA_ADDRESS_SIZE];   /* out: the direct address clients request */
} GCA_REGISTER_BLOCK;

/* ---- Management requests -----------------------------------------------
 * A client whose REQUEST carries GCA_RQ_MANAGEMENT is answered by a LISTEN
 * that has a completion routine: LISTEN accepts the association itself and
 * then takes one frame GCA_MO_REQUEST_TYPE of at most GCA_MO_REQUEST_MAX
 * bytes within GCA_MO_REQUEST_TIMEOUT_MS of its accept (or LISTEN's
 * time-out when shorter, also from the accept, however little of LISTEN's own
 * time is left): u32 operation (GCA_MO_GET or GCA_MO_SET), then three
 * counted values (u32 length, bytes): the object's class id, the instance,
 * and the bytes to write (empty for a get). The class id and instance are
 * at most GCA_MO_NAME_MAX bytes. LISTEN runs the request through the
 * management objects (MOget, or MOset with the writer's group: the highest
 * when the peer's user id, from the Unix socket's credentials, is this
 * process's or root's, group 0 for another user, none without an identity)
 * and sends the answer frame GCA_MO_ANSWER_TYPE: i32 status, then the
 * value read as a counted text. A request whose fields do not fit its
 * frame, or of an unknown operation, is answered with GC_BAD_BLOCK. A
 * client that sends nothing in time, more than the limit, or something
 * else than a request frame is dropped and LISTEN goes on waiting. */
#define GCA_MO_REQUEST_TYPE 0x7F03
#define GCA_MO_ANSWER_TYPE  0x7F04
#define GCA_MO_GET 1
#define GCA_MO_SET 2
#define GCA_MO_REQUEST_MAX 4096
#define GCA_MO_NAME_MAX 255
#define GCA_MO_VALUE_MAX 1024          /* room for the value a get reads */
#define GCA_MO_REQUEST_TIMEOUT_MS 10000

/* LISTEN: gives one association at the registered address with its peer
 * info; the caller answers it with RQRESP. With a completion routine,
 * LISTEN answers a management request itself (above), and calls the
 * routine with the block before it returns; its outputs then tell what the
 * request did. Every client that connects is
 * accepted at once and waits, without holding up the others, until its
 * peer info has come whole: the first to complete is given. The time-out
 * bounds the wait for a client, and each client has it again from its
 * accept for its peer info, while which the call goes on; a client that
 * runs out of it, or sends anything else, is closed. At most
 * GCA_LISTEN_WAITING_MAX clients wait; more are closed at once. One call
 * at a time does the work: a second waits its turn within its time-out.
 * Absent texts are empty. */
#define GCA_LISTEN_WAITING_MAX 256
typedef struct GCA_LISTEN_BLOCK {
    GCA_HEAD head;
    int32_t  assoc_id;                              /* out */
    int32_t  level;                                 /* out: the level the client asked for */
    int32_t  flags;                                 /* out: the client's GCA_RQ_ flags */
    char     partner[GCA_PEER_TEXT_SIZE];           /* out */
    char     user[GCA_PEER_TEXT_SIZE];              /* out */
    char     password[GCA_PEER_TEXT_SIZE];          /* out */
    char     remote_user[GCA_PEER_TEXT_SIZE];       /* out */
    char     remote_password[GCA_PEER_TEXT_SIZE];   /* out */
    int32_t  peer_uid;        /* out: the peer's user id, -1 when it has none (TCP) */
    int32_t  management;      /* out: 1 when LISTEN answered a management request */
    int32_t  mo_operation;    /*   out: its operation, */
    int32_t  mo_status;       /*   the status it was answered with, */
    char     mo_class[GCA_MO_NAME_MAX + 1];   /* and its object's class id */
} GCA_LISTEN_BLOCK;

/* RQRESP: sends the answer to a listened association's request. After a
 * refusal the server disassociates. */
typedef struct GCA_RQRESP_BLOCK {
    GCA_HEAD head;
    int32_t  assoc_id;       /* in */
    int32_t  answer;         /* in: 0 accepts; any other value refuses */
    int32_t  level;          /* in: the agreed level */
    int32_t  buffer_size;    /* in: the advised buffer size, 0 or more */
} GCA_RQRESP_BLOCK;

/* SAVE: clears close-on-exec on the association, so it stays open across
 * exec, and writes the hand-over file. The association stays usable. */
typedef struct GCA_SAVE_BLOCK {
    GCA_HEAD    head;
    int32_t     assoc_id;     /* in */
    const char *text;         /* in: the text for the child */
    int32_t     text_length;  /* in: with its NUL, 1 to GCA_SAVE_TEXT_MAX */
    char       *name;         /* in: a buffer of name_size bytes; out: the saved name */
    int32_t     name_size;    /* in: at least GCA_SAVE_NAME_SIZE */
} GCA_SAVE_BLOCK;

/* RESTORE: checks that the hand-over file is a regular file of this user,
 * reads and deletes it, and takes the association over (close-on-exec again;
 * a child that hands it on SAVEs it anew). In the process that saved it, it
 * gives back the association that process holds, so a parent takes back a
 * hand-over its child never used; there the association is close-on-exec
 * again even when the child used the hand-over up and RESTORE fails. */
typedef struct GCA_RESTORE_BLOCK {
    GCA_HEAD    head;
    const char *name;         /* in: the saved name */
    int32_t     assoc_id;     /* out */
    char       *text;         /* out: the text, from malloc; the caller frees it */
    int32_t     text_length;  /* out: with its NUL */
} GCA_RESTORE_BLOCK;

/* FORMAT: the data area of a send buffer. */
typedef struct GCA_FORMAT_BLOCK {
    GCA_HEAD head;
    void    *buffer;        /* in */
    int32_t  buffer_size;   /* in: more than GCA_FRAME_HEADER_SIZE */
    void    *data_area;     /* out: buffer + GCA_FRAME_HEADER_SIZE */
    int32_t  data_size;     /* out: buffer_size - GCA_FRAME_HEADER_SIZE */
} GCA_FORMAT_BLOCK;

/* SEND: one frame, expedited for GCA_FRAME_EXPEDITED_TYPE. Waits until the
 * whole frame is written, whatever the time-out. */
typedef struct GCA_SEND_BLOCK {
    GCA_HEAD    head;
    int32_t     assoc_id;         /* in */
    int32_t     message_type;     /* in */
    const void *data;             /* in: the data (any memory, usually FORMAT's area) */
    int32_t     data_length;      /* in: 0 to GCA_FRAME_MAX_DATA */
    int32_t     end_of_message;   /* in: nonzero on the message's last frame */
    void       *row_descriptor;   /* in: not read */
} GCA_SEND_BLOCK;

/* RECEIVE: the next frame of the channel, header and data, into the buffer.
 * Frames of the other channel that arrive meanwhile are kept for it, within
 * the bounds above; a frame's storage grows as its data arrives, not when
 * its header claims the length. The library wipes its copies of a frame
 * before it frees them (a frame may carry a password). Time-out
 * -1 waits, 0 polls, n waits n milliseconds; nothing in time gives
 * GC_TIME_OUT, and a frame begun is kept for the next call. */
typedef struct GCA_RECEIVE_BLOCK {
    GCA_HEAD head;
    int32_t  assoc_id;         /* in */
    int32_t  channel;          /* in: GCA_CHANNEL_NORMAL, GCA_CHANNEL_EXPEDITED or
                                  GCA_CHANNEL_EITHER (out: the frame's channel) */
    void    *buffer;           /* in: receives header and data */
    int32_t  buffer_size;      /* in: more than GCA_FRAME_HEADER_SIZE */
    void    *row_descriptor;   /* in: not read */
} GCA_RECEIVE_BLOCK;

/* INTERPRET: the header of a buffer that RECEIVE filled. */
typedef struct GCA_INTERPRET_BLOCK {
    GCA_HEAD head;
    void    *buffer;          /* in */
    int32_t  message_type;    /* out */
    void    *data;            /* out: buffer + GCA_FRAME_HEADER_SIZE */
    int32_t  data_length;     /* out */
    int32_t  end_of_data;     /* out: 1 on the message's last frame, else 0 */
} GCA_INTERPRET_BLOCK;

typedef struct GCA_DISASSOC_BLOCK {
    GCA_HEAD head;
    int32_t  assoc_id;        /* in */
} GCA_DISASSOC_BLOCK;

/* ATTRIBS: no attribute is defined; the flags are 0. */
typedef struct GCA_ATTRIBS_BLOCK {
    GCA_HEAD head;
    int32_t  assoc_id;        /* in */
    int32_t  flags;           /* out */
} GCA_ATTRIBS_BLOCK;

/* HOLD: while an association's output is held, SEND adds each frame to
 * what is held instead of writing it, and what is held is written in one
 * call when the hold ends, or with the frame that would take it past
 * GCA_HELD_BYTES_MAX. So an answer of several messages reaches the partner
 * in one piece. The caller writes what is held before it waits for the
 * partner: ending the hold, or with GCA_HOLD_WRITE holding on, so that the
 * next answer is held without another call. A write that fails ends the
 * hold; what was held is lost with the association, as a failed SEND's
 * frame is. */
#define GCA_HELD_BYTES_MAX 65536
#define GCA_HOLD_WRITE 2
typedef struct GCA_HOLD_BLOCK {
    GCA_HEAD head;
    int32_t  assoc_id;        /* in */
    int32_t  held;            /* in: 0 writes what is held and ends the hold; GCA_HOLD_WRITE
                                 writes it and holds on; any other value holds */
} GCA_HOLD_BLOCK;

/* Runs `service` on `block`. Calls are synchronous: `sync` must be 1 and
 * `completion` null, but for LISTEN, which takes a completion routine and
 * calls it before it returns (then `sync` may be 0 or 1). `timeout_ms` is used by REQUEST, LISTEN and RECEIVE
 * (-1, or any negative value, waits). Returns 0 or the failing status, which
 * is also stored in *status (when not null) and in the block's head (when
 * there is a block). Services other than INITIATE need an INITIATE first.
 * Calls on different associations may run in different threads. */
int ZRGCa_call(int service, void *block, int sync, void (*completion)(void *), int timeout_ms,
               int *status);

#ifdef __cplusplus
}
#endif

#endif
