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

/* ---- Set-up, end and clean-up ------------------------------------------- */

/* Reads the copy map of message `type` (GCA_C_INTO or GCA_C_FROM) into the
 * control block, checks it against the COPY statement the session sent, and
 * derives the file row's layout, conversions and buffers: 0, 1 when the
 * failure is already reported, or the message to report
 * (E_CO0022_BAD_MAP, E_CO0037_NO_MEMORY). */
int32_t ZRcpinit(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, int32_t type);

/* Ends a copy that ran: reports blanked and truncated values and bad or
 * logged rows, sends COPY FROM's last data and its response (or interrupts
 * the server when rows are not to be kept), reads the server's response and
 * the rows it stored (E_CO003F_FEWER_STORED, E_CO0029_ENDED_EARLY), reports
 * the warnings (E_CO0028_ENDED_WITH_MESSAGES) and frees the block. A lost
 * link only frees the block. */
void ZRcpendcopy(ZR_CP_STRUCT *cb, ZR_CP_DATA *data);

/* Ends a copy that could not start: frees the block, answers the server
 * with a failed response and reads its response. */
void ZRcpabort(ZR_CP_STRUCT *cb);

/* Closes the file and the log and frees everything the block owns; the
 * pointers are null afterwards, so it may run twice. */
void ZRcpcleanup(ZR_CP_STRUCT *cb);

/* The exception handler around a running copy: an arithmetic exception in a
 * conversion is settled by the datatype facility's handler as an error and
 * marks the block (ZR_CPS_ARITH), and the conversion continues; any other
 * exception is declared to the copy, which ends. */
int32_t ZRcp_handler(struct EX_ARGS *args);

/* ---- The file and the log ------------------------------------------------ */

/* Opens the copy's file, for writing in its file type (COPY INTO) or for
 * reading (COPY FROM): 0, or 1 after E_CO0006_INTO_OPEN or
 * E_CO0005_FROM_OPEN with the name. */
int32_t ZRcpfopen(ZR_CP_STRUCT *cb);

/* Closes the file: 0, or 1 after E_CO0031_FILE_CLOSE. */
int32_t ZRcpfclose(ZR_CP_STRUCT *cb);

/* Opens the log of bad rows for writing (rows of the file for COPY FROM,
 * tuples for COPY INTO), noting whether this copy creates it: 0, or 1 after
 * E_CO0036_LOG_OPEN. */
int32_t ZRcplgopen(ZR_CP_STRUCT *cb);

/* Writes a bad row to the log and counts it: 0, or 1 after
 * E_CO002F_LOG_WRITE. */
int32_t ZRcplgrow(ZR_CP_STRUCT *cb, const char *row);

/* Closes the log; an empty log that this copy created is removed: 0, or 1
 * after E_CO0030_LOG_CLOSE. */
int32_t ZRcplgclose(ZR_CP_STRUCT *cb);

/* ---- Tuples to and from the server ----------------------------------------- */

/* The next tuple of COPY INTO's data: where it lies in the message when it
 * is there whole and uncompressed, else built in the tuple buffer (varying
 * values widened to their columns): 0, ZR_CP_END_OF_INPUT when the server's
 * data ended before the tuple, or 1 when it ended inside one, the link was
 * lost or a varying value's count does not fit its column
 * (E_CO0022_BAD_MAP). */
int32_t ZRcpdbread(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **tuple);

/* The row COPY INTO builds from a tuple: the tuple itself when no column
 * converts, else the row buffer (allocated on first use; E_CO0038_NO_ROW_MEMORY
 * reported when it cannot be). */
void ZRcpinto_init(ZR_CP_STRUCT *cb, char *tuple, char **row);

/* Where COPY FROM builds its next tuple and row, a data message opened
 * first when none is pending: 0, or 1 when the message cannot be opened. */
int32_t ZRcpfrom_init(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **tuple, char **row);

/* Adds a tuple to COPY FROM's data message, sent when full (a tuple larger
 * than the message goes in pieces): 0, or 1 when a send failed. */
int32_t ZRcpdbwrite(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char *tuple);

/* Sends the pending data message as the last of its piece: 0, or 1 when the
 * send failed. Nothing pending: 0. */
int32_t ZRcpdbflush(ZR_CP_STRUCT *cb, ZR_CP_DATA *data);

/* ---- Rows of the file ------------------------------------------------------- */

/* COPY INTO: the tuple's values as the file's row, column by column: 0, or
 * 1 after the column's failure was reported; a variable row's length is
 * set. */
int32_t ZRcprowformat(ZR_CP_STRUCT *cb, char *tuple, char *row);

/* COPY FROM: the file row's fields converted into the tuple, which starts
 * from the empty tuple when columns convert: 0, or 1 after the column's
 * failure was reported. */
int32_t ZRcptupformat(ZR_CP_STRUCT *cb, char *row, char *tuple);

/* Reads the next row from the file or the copy handler (a variable row
 * field by field): 0, ZR_CP_END_OF_INPUT at the end of the input, or 1
 * after E_CO0024_SHORT_ROW or E_CO003C_HANDLER_READ. */
int32_t ZRcpgetrow(ZR_CP_STRUCT *cb, char **row, ZR_COPY_HANDLER handler);

/* Reads field `column` of a variable row at *position, growing the row
 * buffer (and moving *row, *position and *end) when it might not fit: 0,
 * ZR_CP_END_OF_INPUT at the end of the input before the row's first field,
 * or 1 after reporting (E_CO0038_NO_ROW_MEMORY, E_CO0040_END_IN_ROW). */
int32_t ZRCPgcGetCol(ZR_CP_STRUCT *cb, char **position, char **end, int32_t column, char **row);

/* Reads `count` bytes of field `column` from the copy handler's row or the
 * file: 0, ZR_CP_END_OF_INPUT when the input ends before the first byte of a
 * row (`at_row_start` set, column 0), or 1 after E_CO0040_END_IN_ROW. */
int32_t ZRcpgetbytes(ZR_CP_STRUCT *cb, char *destination, int32_t count, int32_t column,
                     int32_t at_row_start);

/* ZRcpgetbytes of one byte. */
int32_t ZRcpgetch(ZR_CP_STRUCT *cb, char *destination, int32_t column, int32_t at_row_start);

/* Writes a row to the file or the copy handler: 0, or 1 after
 * E_CO003B_FILE_WRITE or E_CO003D_HANDLER_WRITE. */
int32_t ZRcpputrow(ZR_CP_STRUCT *cb, char *row, ZR_COPY_HANDLER handler);

/* 1 when `field` holds the column's null text (WITH NULL), as the field
 * type writes it (a counted field with its five-digit count), else 0. */
int32_t ZRcp_isnull(const ZR_CP_MAP *column, const char *field);

/* Checks a value read from the file for its table column: 0 when it is a
 * value of its type (a c column's non-printing characters become blanks,
 * counted as blanked), else 1 after E_CO0032_BAD_CHARACTERS or
 * E_CO0023_VALUE_CHECK. */
int32_t ZRCPvcValCheck(DB_DATA_VALUE *value, ZR_CP_MAP *column, ZR_CP_STRUCT *cb);

/* Appends the COPY statement, the control block and its map to the text
 * file `file_name` (ZR_COPY_DBG_DUMP): 0, or 1 when the file cannot be
 * opened. */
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
