/* qlink, the object database's SQL layer: the context records it hands to
 * an SQL driver and the two calls a driver makes back. qlink loads a driver,
 * passes a context to each driver entry, and the driver fetches the records
 * of that context with getContext and reports errors with setErrorInfo.
 *
 * Contracts between qlink and a driver:
 * - qlink frees a connection's error text with free(); the driver allocates
 *   it with malloc().
 * - Each output column value of a row buffer has storage of its column's
 *   descriptor length.
 * - The buffer given to stmtZRConvertDataToString holds at least the
 *   column's descriptor length and QL_CONVERT_BUFFER_SIZE bytes: a value's
 *   text is no longer than its bytes, or than 32 characters for a number,
 *   a date or money. */
#ifndef QLINK_QLINK_H
#define QLINK_QLINK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Record kinds of getContext. */
#define QL_KIND_ENVIRONMENT 1
#define QL_KIND_CONNECTION  2
#define QL_KIND_STATEMENT   3
#define QL_KIND_ROW_BUFFER  4

#define QL_SQLSTATE_SIZE       6    /* five characters and a NUL */
#define QL_CONVERT_BUFFER_SIZE 33   /* beyond a column's length: 32 characters and a NUL */

/* A result column as the driver describes it. */
typedef struct QL_DESCRIPTOR {
    int16_t  datatype;
    int32_t  nullable;
    int16_t  length;
    int16_t  precision;
    int16_t  scale;
    int16_t  column_type;
    char    *name;
} QL_DESCRIPTOR;

/* One column value: null flag, length in bytes, the bytes. */
typedef struct QL_VALUE {
    int32_t  null_flag;
    int16_t  length;
    void    *data;
} QL_VALUE;

typedef struct QL_ENVIRONMENT {
    const char *driver_path;          /* qlink's: the driver it loaded */
} QL_ENVIRONMENT;

typedef struct QL_CONNECTION {
    QL_ENVIRONMENT *environment;      /* qlink's: the environment it belongs to */
    const char *database;
    const char *user;                 /* null or empty: none */
    const char *password;             /* null or empty: none */
    void       *connection_handle;    /* the driver's */
    void       *transaction_handle;   /* the driver's */
    int32_t     number;               /* qlink's: the connection's number */
    int32_t     error_code;           /* of the last call: 0 or the code */
    int32_t     error_class;          /* 10008 error, 10009 warning, 10010 message, 10011 other */
    char        sqlstate[QL_SQLSTATE_SIZE];
    char       *error_text;           /* malloc()ed by the driver, freed by qlink */
} QL_CONNECTION;

typedef struct QL_STATEMENT {
    int32_t        number;            /* qlink's: the statement's number */
    int32_t        query_type;        /* qlink's: the type passed to stmtZRQuery */
    const char    *query_text;
    void          *statement_handle;  /* the driver's */
    int16_t        column_count;
    QL_DESCRIPTOR *descriptors;       /* the driver's, column_count entries */
    int32_t        row_count;
    int32_t        rows_fetched;      /* qlink's */
    struct QL_ROW_BUFFER *row_buffer; /* qlink's: the statement's row buffer */
    QL_CONNECTION *connection;
} QL_STATEMENT;

typedef struct QL_ROW_BUFFER {
    int32_t        column_count;      /* qlink's: entries of the arrays */
    QL_VALUE      *values;            /* output values, each with its own storage */
    QL_VALUE      *api_values;        /* the values the driver's library fills */
    unsigned char *storage;           /* qlink's: the output values' storage */
    int32_t        storage_size;      /* qlink's */
    int32_t        fetch_flag;        /* set to 0 after a fetch */
    int32_t       *column_flags;      /* one per column, set to 0 after a fetch */
    QL_STATEMENT  *statement;
} QL_ROW_BUFFER;

/* What qlink passes to a driver entry: the records of one use. A record
 * that does not belong to the use is null. An error hook, when set, is told
 * of every setErrorInfo call. */
typedef struct QL_CONTEXT {
    QL_ENVIRONMENT *environment;
    QL_CONNECTION  *connection;
    QL_STATEMENT   *statement;
    QL_ROW_BUFFER  *row_buffer;
    void          (*error_hook)(void *argument, int32_t code, const char *text);
    void           *hook_argument;
} QL_CONTEXT;

/* The record of `kind` of the context, or null. */
void *getContext(void *context, int32_t kind);

/* Records an error of the context for qlink; returns `code`. The severity
 * and native code are 0 from the SQL bridge. */
int32_t setErrorInfo(void *context, int32_t severity, int32_t code, int32_t native_code,
                     const char *text);

#ifdef __cplusplus
}
#endif

#endif
