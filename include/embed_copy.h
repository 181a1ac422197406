/* The COPY client of the embedded run time: the control block of one copy
 * and the map of its file columns, and the routines that move whole tables
 * between the server and a file or the program's copy handler. */
#ifndef EMBED_COPY_H
#define EMBED_COPY_H

#include <stdint.h>
#include <stdio.h>

#include "adf.h"
#include "embed_session.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define ZR_CP_NAME_SIZE 66        /* 64 bytes of name as sent, a terminator and a spare */
#define ZR_CP_MAX_COLUMNS 1200
#define ZR_CP_MAX_NAME 261        /* bytes of a file or log name with its NUL */
#define ZR_CP_MAX_WIDTH 32767     /* the widest fixed field or null value */
#define ZR_CP_PROGRAM_ROW 4098    /* the most of one variable row or field */
#define ZR_CP_END_OF_INPUT 9900   /* the input (or the server's data) ended */

/* Status bits of the copy (cp_status). */
#define ZR_CPS_ARITH     0x2      /* an arithmetic exception hit the current conversion */
#define ZR_CPS_AS_SENT   0x10     /* varying widths are taken as sent */
#define ZR_CPS_VARIABLE  0x20     /* some column has variable width */
#define ZR_CPS_PROGRAM   0x80     /* rows go to or come from the copy handler */
#define ZR_CPS_KEEP_ROWS 0x400    /* COPY FROM keeps the rows sent when it fails */
#define ZR_CPS_CONTINUE  0x800    /* no error limit */

#define ZR_CP_INTO 0
#define ZR_CP_FROM 1

#define ZR_CP_BIN_FILE 3
#define ZR_CP_TXT_FILE 4
#define ZR_CP_VAR_FILE 5

/* One file column. */
typedef struct ZR_CP_MAP {
    int32_t  cp_rowlen;       /* file width; -1 variable */
    int32_t  cp_fieldlen;     /* width in the current row */
    int32_t  cp_tuplen;       /* length of the table column */
    int32_t  cp_attrmap;      /* index of the table column */
    int32_t  cp_attroffset;   /* its offset in the tuple */
    int16_t  cp_rowtype;      /* file datatype; -1 a dummy column */
    int16_t  cp_rowprec;
    int16_t  cp_tuptype;      /* table datatype (0 for a dummy) */
    int16_t  cp_tupprec;
    int32_t  cp_cvid;         /* conversion instance; -1 none */
    int32_t  cp_cvlen;
    int32_t  cp_cvprec;
    int32_t  cp_withnull;
    int16_t  cp_nultype;
    int32_t  cp_nullen;
    int16_t  cp_nulprec;
    char    *cp_nuldata;      /* owned */
    int32_t  cp_valchk;
    int32_t  cp_isdelim;      /* 0 none, 1 cp_delim, -1 any of tab, comma, newline */
    int32_t  cp_l_delim;
    ADF_FN_BLOCK cp_adf_fnblk;   /* the conversion */
    char     cp_name[ZR_CP_NAME_SIZE];
    char     cp_delim[2];
} ZR_CP_MAP;

/* The data message in use: its buffer, size and the offset used. */
typedef struct ZR_CP_DATA {
    char   *dp_buffer;
    int32_t dp_size;
    int32_t dp_offset;
} ZR_CP_DATA;

/* The control block of one copy (copy_blk). */
typedef struct ZR_CP_STRUCT {
    int32_t  cp_status;
    int32_t  cp_direction;
    int32_t  cp_row_length;
    int32_t  cp_tup_length;
    int32_t  cp_num_domains;
    int32_t  cp_rowcount;
    int32_t  cp_truncated;
    int32_t  cp_blanked;
    int32_t  cp_warnings;
    int32_t  cp_badrows;
    int32_t  cp_logged;
    int32_t  cp_maxerrs;
    int32_t  cp_rbuf_size;
    char    *cp_filename;     /* owned */
    FILE    *cp_file;
    char    *cp_logname;      /* owned, null when no log */
    FILE    *cp_logfile;
    ZR_CP_MAP *cp_copy_map;   /* cp_num_domains entries, owned */
    char    *cp_rowbuf;       /* owned */
    char    *cp_tupbuf;       /* owned */
    char    *cp_zerotup;      /* the default tuple, owned */
    int32_t *cp_buffer;       /* attribute offsets during set-up, owned */
    int32_t  cp_sync_frequency;
    int32_t  cp_convert;
    int32_t  cp_format;
    int32_t  cp_tupcopy;
    int32_t  cp_varrows;
    int32_t  cp_pending;
    int32_t  cp_failed;
    int32_t  cp_stopped;
    int32_t  cp_continue;
    int32_t  cp_rowlog;
    int32_t  cp_program;
    int32_t  cp_filetype;
    int32_t  cp_prog_pos;     /* program read position */
    int32_t  cp_prog_fill;    /* and fill */
    char     cp_prog_buf[ZR_CP_PROGRAM_ROW + 2];
    int32_t  cp_log_created;  /* the log file did not exist before this copy */
} ZR_CP_STRUCT;

/* The whole copy: 0 when it succeeded, 1 when it failed. */
int32_t ZRcopy(int32_t type, ZR_COPY_HANDLER handler);

int32_t ZRcpinit(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, int32_t type);
void ZRcpendcopy(ZR_CP_STRUCT *cb, ZR_CP_DATA *data);
void ZRcpabort(ZR_CP_STRUCT *cb);
void ZRcpcleanup(ZR_CP_STRUCT *cb);
int32_t ZRcp_handler(struct EX_ARGS *args);
int32_t ZRcpfopen(ZR_CP_STRUCT *cb);
int32_t ZRcpfclose(ZR_CP_STRUCT *cb);
int32_t ZRcplgopen(ZR_CP_STRUCT *cb);
int32_t ZRcplgrow(ZR_CP_STRUCT *cb, const char *row);
int32_t ZRcplgclose(ZR_CP_STRUCT *cb);
int32_t ZRcpdbread(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **tuple);
void ZRcpinto_init(ZR_CP_STRUCT *cb, char *tuple, char **row);
int32_t ZRcpfrom_init(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **tuple, char **row);
int32_t ZRcpdbwrite(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char *tuple);
int32_t ZRcpdbflush(ZR_CP_STRUCT *cb, ZR_CP_DATA *data);

int32_t ZRcprowformat(ZR_CP_STRUCT *cb, char *tuple, char *row);
int32_t ZRcptupformat(ZR_CP_STRUCT *cb, char *row, char *tuple);
int32_t ZRcpgetrow(ZR_CP_STRUCT *cb, char **row, ZR_COPY_HANDLER handler);
int32_t ZRCPgcGetCol(ZR_CP_STRUCT *cb, char **position, char **end, int32_t column, char **row);
int32_t ZRcpgetbytes(ZR_CP_STRUCT *cb, char *destination, int32_t count, int32_t column,
                     int32_t at_row_start);
int32_t ZRcpgetch(ZR_CP_STRUCT *cb, char *destination, int32_t column, int32_t at_row_start);
int32_t ZRcpputrow(ZR_CP_STRUCT *cb, char *row, ZR_COPY_HANDLER handler);
int32_t ZRcp_isnull(const ZR_CP_MAP *column, const char *field);
int32_t ZRCPvcValCheck(DB_DATA_VALUE *value, ZR_CP_MAP *column, ZR_CP_STRUCT *cb);

int32_t ZRcpdbgdump(ZR_CP_STRUCT *cb, const char *file_name);

/* A copy of a table with long columns: the rest of the transfer, each long
 * value streamed through a data handler run; COPY INTO chooses the
 * formatted path by cp_format, COPY FROM by cp_convert. 9900 at the end of
 * the data (at once for a program copy, which moves no long objects), 1
 * after reporting a failure. */
int32_t ZRCPbrBlobRead(ZR_CP_STRUCT *cb, ZR_CP_DATA *data);
int32_t ZRCPbwBlobWrite(ZR_CP_STRUCT *cb, ZR_CP_DATA *data);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
