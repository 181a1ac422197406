/* The relational client API library, libzrapi: a handle-based, asynchronous
 * interface to the database server. A caller fills a parameter block and
 * passes it to an entry; the entry either finishes at once or leaves the
 * block's completion flag 0 until ZRapi_wait finishes it. Errors of a call
 * are read back one by one through ZRapi_getErrorInfo on the block's error
 * handle. The SQL bridge driver is the caller; it binds the 26 entries by
 * name when it is loaded. */
#ifndef CLIENTAPI_ZRAPI_H
#define CLIENTAPI_ZRAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Statuses ------------------------------------------------------------ */

#define ZRAPI_ST_SUCCESS           0
#define ZRAPI_ST_NO_MORE_ERRORS    1   /* ZRapi_getErrorInfo: the last error was returned */
#define ZRAPI_ST_WARNING           2
#define ZRAPI_ST_NO_DATA           3   /* ZRapi_getColumns: no row is left */
#define ZRAPI_ST_ERROR             4   /* the server or the library reported errors */
#define ZRAPI_ST_FAILURE           5   /* the association failed; it is no longer usable */
#define ZRAPI_ST_NOT_INITIALIZED   6   /* a call before ZRapi_initialize */
#define ZRAPI_ST_INVALID_HANDLE    7   /* a handle the library does not hold */
#define ZRAPI_ST_OUT_OF_MEMORY     8
#define ZRAPI_ST_NOT_SUPPORTED     9   /* an entry or a conversion the library does not do */
#define ZRAPI_ST_INVALID_PARAMETER 10  /* a field of the block is out of range; also a wait
                                          with no call to finish */

/* ---- Values ------------------------------------------------------------- */

/* Datatypes the library describes and converts. Values of every one of
 * them convert into text; text converts into char, varchar, integer and
 * float. */
#define ZRAPI_TYPE_DATE    3
#define ZRAPI_TYPE_MONEY   5
#define ZRAPI_TYPE_DECIMAL 10
#define ZRAPI_TYPE_CHAR    20
#define ZRAPI_TYPE_VARCHAR 21
#define ZRAPI_TYPE_BYTE    23
#define ZRAPI_TYPE_VARBYTE 24
#define ZRAPI_TYPE_INTEGER 30
#define ZRAPI_TYPE_FLOAT   31
#define ZRAPI_TYPE_C       32
#define ZRAPI_TYPE_TEXT    37

/* A result column: its datatype without the sign of nullability, the
 * nullable flag, its length without the null byte (a varchar's includes its
 * 2-byte count), and its name, which lives as long as the statement. */
typedef struct ZRAPI_DESCRIPTOR {
    int16_t  datatype;
    int32_t  nullable;
    int16_t  length;
    int16_t  precision;     /* as the server sent it */
    int16_t  scale;
    int16_t  column_type;   /* 0: a column of a result */
    char    *name;
} ZRAPI_DESCRIPTOR;

/* One value: null flag, length in bytes (a varchar's count included; 0 for
 * a null), and the bytes. */
typedef struct ZRAPI_DATAVALUE {
    int32_t  null_flag;
    int16_t  length;
    void    *value;
} ZRAPI_DATAVALUE;

/* ---- Parameter blocks ---------------------------------------------------- */

/* The common part of every block of an entry that may finish later. The
 * library sets the completion flag, the status and, when the call has
 * errors to read, the error handle. */
typedef struct ZRAPI_GENPARM {
    void   (*callback)(void *argument, void *block);   /* not called: 0 */
    void    *callback_argument;
    int32_t  completed;
    int32_t  status;
    void    *error_handle;
} ZRAPI_GENPARM;

typedef struct ZRAPI_INITPARM {
    int32_t timeout;   /* -1 */
    int32_t version;   /* 1 */
    int32_t status;    /* out */
} ZRAPI_INITPARM;

typedef struct ZRAPI_TERMPARM {
    int32_t status;    /* out */
} ZRAPI_TERMPARM;

/* Parameter ids of ZRapi_setConnectParam. */
#define ZRAPI_CP_DEFAULT 19   /* no parameter: makes the connection handle only */

typedef struct ZRAPI_SETCONPRMPARM {
    ZRAPI_GENPARM common;
    void        *connection_handle;   /* in: 0 for a new one; out */
    int32_t      parameter_id;
    void        *value;
} ZRAPI_SETCONPRMPARM;

/* Connects the handle to `target`, "[node::]database". The server is the
 * direct address in ZR_DBMS_SERVER when that is set, else the target's node
 * (commsvc's node file). The user and password are sent when given; the
 * library's copy of the password is wiped once it is sent. */
typedef struct ZRAPI_CONNPARM {
    ZRAPI_GENPARM common;
    const char  *target;
    const char  *user;
    const char  *password;
    int32_t      timeout;             /* -1 */
    void        *connection_handle;   /* in, from ZRapi_setConnectParam */
    void        *transaction_handle;  /* out: the session's transaction, which the
                                         server begins with the first statement */
    int32_t      protocol_level;      /* out: the level agreed with the server */
    int32_t      buffer_size;         /* out: the server's advised buffer size */
} ZRAPI_CONNPARM;

typedef struct ZRAPI_DISCONNPARM {
    ZRAPI_GENPARM common;
    void        *connection_handle;
} ZRAPI_DISCONNPARM;

typedef struct ZRAPI_COMMITPARM {
    ZRAPI_GENPARM common;
    void        *transaction_handle;
} ZRAPI_COMMITPARM;

typedef struct ZRAPI_ROLLBACKPARM {
    ZRAPI_GENPARM common;
    void        *transaction_handle;
    void        *save_point;          /* 0: the whole transaction */
} ZRAPI_ROLLBACKPARM;

/* Query types. */
#define ZRAPI_QT_QUERY 0

/* Sends the text; the statement is open until the server's response is
 * read. The transaction handle comes back non-zero while the server shows a
 * transaction open; while the result is still to be read it stays as given. */
typedef struct ZRAPI_QUERYPARM {
    ZRAPI_GENPARM common;
    void        *connection_handle;
    int32_t      query_type;
    const char  *query_text;
    int32_t      parameters;          /* 0: no parameters follow */
    void        *transaction_handle;  /* in and out */
    void        *statement_handle;    /* out */
} ZRAPI_QUERYPARM;

/* Flags of ZRapi_getQueryInfo: the response's status bits. */
#define ZRAPI_GQF_FAIL                 0x0001
#define ZRAPI_GQF_ALL_UPDATED          0x0002
#define ZRAPI_GQF_NULLS_REMOVED        0x0004
#define ZRAPI_GQF_UNKNOWN_REPEAT_QUERY 0x0008
#define ZRAPI_GQF_END_OF_DATA          0x0010
#define ZRAPI_GQF_CONTINUE             0x0020
#define ZRAPI_GQF_INVALID_STATEMENT    0x0040
#define ZRAPI_GQF_TRANSACTION_INACTIVE 0x0080
#define ZRAPI_GQF_OBJECT_KEY           0x0100
#define ZRAPI_GQF_TABLE_KEY            0x0200
#define ZRAPI_GQF_NEW_EFFECTIVE_USER   0x0400
#define ZRAPI_GQF_FLUSH_QUERY_ID       0x0800
#define ZRAPI_GQF_ILLEGAL_XACT_STMT    0x1000

/* Mask bits: which of the further outputs hold a value. */
#define ZRAPI_GQ_ROW_COUNT        0x01
#define ZRAPI_GQ_CURSOR           0x02   /* the result is read-only */
#define ZRAPI_GQ_PROCEDURE_RET    0x04
#define ZRAPI_GQ_PROCEDURE_ID     0x08
#define ZRAPI_GQ_REPEAT_QUERY_ID  0x10
#define ZRAPI_GQ_TABLE_KEY        0x20
#define ZRAPI_GQ_OBJECT_KEY       0x40

/* What the response said; flags and mask 0 until it has been read. */
typedef struct ZRAPI_GETQINFOPARM {
    ZRAPI_GENPARM common;
    void        *statement_handle;
    int32_t      flags;               /* out */
    int32_t      mask;                /* out */
    int32_t      row_count;           /* out */
    int32_t      readonly;            /* out */
    int32_t      procedure_return;    /* out */
    void        *procedure_handle;    /* out */
    int32_t      repeat_query_id;     /* out */
} ZRAPI_GETQINFOPARM;

/* The statement's result columns; count 0 when it has no rows to give. The
 * descriptors live as long as the statement. */
typedef struct ZRAPI_GETDESCRPARM {
    ZRAPI_GENPARM     common;
    void             *statement_handle;
    int16_t           column_count;   /* out */
    ZRAPI_DESCRIPTOR *descriptors;    /* out */
} ZRAPI_GETDESCRPARM;

/* Rows into `values`, row by row, column_count values each. The values
 * point into the library's storage until the next call on the statement.
 * Status ZRAPI_ST_NO_DATA when no row was left. */
typedef struct ZRAPI_GETCOLPARM {
    ZRAPI_GENPARM    common;
    void            *statement_handle;
    int16_t          row_count;       /* rows asked for, 1 or more */
    int16_t          column_count;    /* the statement's column count */
    ZRAPI_DATAVALUE *values;          /* row_count x column_count entries */
    int16_t          rows_returned;   /* out */
    int16_t          more_segments;   /* out: 0 (no long values) */
} ZRAPI_GETCOLPARM;

/* Close and cancel end the statement, interrupting the server when its
 * result is unfinished; the handle is then no longer valid. */
typedef struct ZRAPI_CLOSEPARM {
    ZRAPI_GENPARM common;
    void        *statement_handle;
} ZRAPI_CLOSEPARM;

typedef struct ZRAPI_CANCELPARM {
    ZRAPI_GENPARM common;
    void        *statement_handle;
} ZRAPI_CANCELPARM;

/* Finishes the oldest call that is still to finish. */
typedef struct ZRAPI_WAITPARM {
    int32_t timeout;   /* -1 */
    int32_t status;    /* out */
} ZRAPI_WAITPARM;

/* Error types. */
#define ZRAPI_GE_ERROR   1
#define ZRAPI_GE_WARNING 2
#define ZRAPI_GE_MESSAGE 3

/* The next error of the last call on a handle; status ZRAPI_ST_NO_MORE_ERRORS
 * after the last. The text lives until the next call on the handle. */
typedef struct ZRAPI_GETEINFOPARM {
    void       *error_handle;
    int32_t     type;            /* out */
    char        sqlstate[6];     /* out: five characters and a NUL */
    int32_t     native_code;     /* out: the server's local error number */
    const char *message;         /* out */
    int32_t     message_length;  /* out: bytes of the text, without its NUL */
    int32_t     generic_error;   /* out: the generic error of the SQLSTATE */
    int32_t     status;          /* out */
} ZRAPI_GETEINFOPARM;

/* Converts a value between char, varchar, integer (1, 2, 4, 8 bytes) and
 * float (4, 8 bytes) through its text: integers in decimal, floats in the
 * shortest form that reads back, char padded with blanks to the destination
 * length, longer text cut. The destination's length is set. A null stays
 * null. Text that is no number, a number out of range and other types give
 * ZRAPI_ST_ERROR. */
typedef struct ZRAPI_FORMATPARM {
    ZRAPI_DESCRIPTOR source_descriptor;
    ZRAPI_DATAVALUE  source_value;
    ZRAPI_DESCRIPTOR destination_descriptor;
    ZRAPI_DATAVALUE  destination_value;
    int32_t          status;     /* out */
} ZRAPI_FORMATPARM;

/* ---- Entries --------------------------------------------------------------
 * Query, fetch, commit, rollback, close and cancel return with the
 * completion flag 0 and finish in ZRapi_wait; the others finish at once. */

void ZRapi_initialize(ZRAPI_INITPARM *block);
void ZRapi_terminate(ZRAPI_TERMPARM *block);
void ZRapi_setConnectParam(ZRAPI_SETCONPRMPARM *block);
void ZRapi_connect(ZRAPI_CONNPARM *block);
void ZRapi_disconnect(ZRAPI_DISCONNPARM *block);
void ZRapi_commit(ZRAPI_COMMITPARM *block);
void ZRapi_rollback(ZRAPI_ROLLBACKPARM *block);
void ZRapi_query(ZRAPI_QUERYPARM *block);
void ZRapi_getQueryInfo(ZRAPI_GETQINFOPARM *block);
void ZRapi_getDescriptor(ZRAPI_GETDESCRPARM *block);
void ZRapi_getColumns(ZRAPI_GETCOLPARM *block);
void ZRapi_close(ZRAPI_CLOSEPARM *block);
void ZRapi_cancel(ZRAPI_CANCELPARM *block);
void ZRapi_wait(ZRAPI_WAITPARM *block);
void ZRapi_getErrorInfo(ZRAPI_GETEINFOPARM *block);
void ZRapi_convertData(ZRAPI_FORMATPARM *block);

/* Entries the library does not provide: each finishes at once with
 * ZRAPI_ST_NOT_SUPPORTED in the common part of its block. */
void ZRapi_catchEvent(ZRAPI_GENPARM *block);
void ZRapi_getCopyMap(ZRAPI_GENPARM *block);
void ZRapi_modifyConnect(ZRAPI_GENPARM *block);
void ZRapi_prepareCommit(ZRAPI_GENPARM *block);
void ZRapi_putColumns(ZRAPI_GENPARM *block);
void ZRapi_putParms(ZRAPI_GENPARM *block);
void ZRapi_registerXID(ZRAPI_GENPARM *block);
void ZRapi_releaseXID(ZRAPI_GENPARM *block);
void ZRapi_savePoint(ZRAPI_GENPARM *block);
void ZRapi_setDescriptor(ZRAPI_GENPARM *block);

#ifdef __cplusplus
}
#endif

#endif
