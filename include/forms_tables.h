/* Table-field data sets: the rows a table field holds beyond the few its
 * display rows show. Each initialised table field (TBSTRUCT,
 * forms_control.h) has a data set, a doubly linked list of rows of one
 * fixed size, a window of which is shown; deleted rows wait on a list of
 * their own for the unload loop, unused rows on a free list, and all rows
 * live under one memory tag of the data set's pool so that emptying frees
 * them at once. In-memory records only: they never leave the process.
 *
 * A row's data is a byte area laid out by the row descriptor: for each
 * displayed column its value (padded for its datatype at 4-byte steps), a
 * 4-byte query-operator word and a 4-byte cell flag word; the declared
 * hidden columns follow. Values, operator words and flag words are read and
 * written with memcpy, never through a cast pointer. */
#ifndef FORMS_TABLES_H
#define FORMS_TABLES_H

#include <stdint.h>

#include "adf.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "forms_control.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Row states; the unload loop and the hidden column "_state" show these
 * numbers. */
#define TB_ROW_FAKE      (-1)   /* the placeholder row of an empty fill or query table */
#define TB_ROW_UNDEFINED 0
#define TB_ROW_NEW       1
#define TB_ROW_UNCHANGED 2
#define TB_ROW_CHANGED   3
#define TB_ROW_DELETED   4

/* Bits of a row's cell flag word besides the state bits (FD_STATE_BITS):
 * the cell's stored display attributes in the row coding (colour n as
 * 1 << n, video 0x100-0x800) and the window cell's empty-query flag. */
#define TB_CELL_ATTRIBUTES 0xFFE
#define TB_CELL_EMPTY      0x1000

/* Kinds of a column. */
#define TB_COL_DISPLAYED 0
#define TB_COL_HIDDEN    1

/* One column of a row. */
typedef struct TBCOLDESC {
    char    *cd_name;
    int32_t  cd_value;          /* offset of the value in a row's data */
    int32_t  cd_oper;           /* offset of the query-operator word; 0 for a hidden column */
    int32_t  cd_flags;          /* offset of the cell flag word; 0 for a hidden column */
    int16_t  cd_kind;           /* TB_COL_... */
    DB_DATA_VALUE cd_dbv;       /* length, datatype, precision; the data pointer is aimed
                                   at a row's value before each use */
    struct TBCOLDESC *cd_next;  /* null for the last */
} TBCOLDESC;

/* The layout of a table field's rows. */
typedef struct TBROWDESC {
    int32_t    rd_display_size;  /* bytes of the displayed columns' part */
    int32_t    rd_size;          /* bytes of a row: that part and the hidden columns */
    int32_t    rd_columns;       /* displayed columns */
    TBCOLDESC *rd_columndesc;    /* rd_columns entries, in column order */
    TBCOLDESC *rd_hidden;        /* hidden columns, newest first */
    FE_TAG     rd_hidden_tag;    /* their memory, 0 until the first is declared */
} TBROWDESC;

/* One row: the header, and its data right behind it in the same block. */
typedef struct TBROW {
    struct TBROW *rw_prev;   /* null for the first (and on the free and deleted lists) */
    struct TBROW *rw_next;
    int16_t       rw_state;  /* TB_ROW_... */
    char         *rw_data;
} TBROW;

/* Where rows come from. */
typedef struct TBPOOL {
    int32_t  tp_size;     /* bytes of the scratch row buffer */
    char    *tp_buffer;   /* the scratch row buffer, for outside callers */
    TBROW   *tp_free;     /* rows no longer in use (state 0) */
    FE_TAG   tp_tag;      /* every row is allocated under it */
} TBPOOL;

/* A table field's rows. */
typedef struct TBDATASET {
    TBROW     *ds_first;
    TBROW     *ds_last;
    TBROW     *ds_top;       /* shown in the first display row */
    TBROW     *ds_bottom;    /* shown in the last used display row */
    TBROW     *ds_current;   /* the row the last statement, load or unload step addressed */
    TBROW     *ds_deleted;   /* deleted by the program (state 4), newest first */
    TBROWDESC *ds_rowdesc;
    TBPOOL    *ds_pool;
    int32_t    ds_count;     /* rows from first to last, fake ones included */
} TBDATASET;

/* The table of the current table-field statement (libformsrtdata). */
extern TBSTRUCT *ZRcurtbl;

/* 1 while a column value of the row being loaded, inserted or put has been
 * set since the row began (libformsrtdata). */
extern int32_t ZRTBccvChgdColVals;

/* The common start of every table-field statement: selects the form for
 * field I/O (null: the current form) and returns the named table field's
 * record, or null after reporting the error. */
TBSTRUCT *ZRtstart(const char *table, const char *form);

/* The column of that exact name, displayed columns first; null when there
 * is none or the table has no data set. */
TBCOLDESC *ZRcdget(TBSTRUCT *table, const char *name);

/* Builds the row descriptor of a table field's displayed columns; null
 * when a padding computation fails. */
TBROWDESC *ZRrdget(TBSTRUCT *table);

/* Sizes the pool's scratch row buffer to the total row size. 1. */
int32_t ZRds_init(TBDATASET *dataset);

/* Takes a row (from the free list or new), gives it `state`, fills it with
 * empty values and links it between `after` and `before` (either may be
 * null). The row count is not changed. 1. */
int32_t ZRdsinsert(TBSTRUCT *table, TBDATASET *dataset, TBROW *after, TBROW *before, int32_t state);

/* Fills one row's data with the empty values of its columns, derived
 * columns evaluated where they can be; the status of the last empty-value
 * call (0 on success). */
DB_STATUS ZRdsempt(FRAME *frame, TBSTRUCT *table, TBROWDESC *rowdesc, char *data);

/* Puts a row on the free list (null is ignored). */
void ZRt_rfree(TBDATASET *dataset, TBROW *row);

/* Deletes a row already unlinked: an unchanged or changed row is kept on
 * the deleted list with state 4, any other goes to the free list. 1. */
int32_t ZRt_rdel(TBDATASET *dataset, TBROW *row);

/* Empties a data set: every row's memory freed at once; the descriptor,
 * the pool and its tag stay. 1. */
int32_t ZRfree_ds(TBDATASET *dataset);

/* Moves every deleted row to the free list: 1, or 0 after E_FD2059 (no
 * data set) or E_FD205A (the table is being unloaded). */
int32_t ZRTBptPurgeTable(TBSTRUCT *table);

/* Appends a fake row to the named table field of the current form and
 * makes it the last window row. 1, or 0 after E_FD203A (no data set). */
int32_t ZRFT_fake(const char *table);

/* Writes the values shown in a display row (from 0, or FD_ROW_FIRST,
 * FD_ROW_LAST, FD_ROW_CURRENT) back into its data-set row and updates the
 * row's state. */
void ZRretrow(TBSTRUCT *table, int32_t display_row, TBROW *row);

/* Hook slot 14: 1 when the table field's current display row shows the
 * last row of its data set. */
int32_t ZRTBldrLastDsRow(TABLEFLD *descriptor);

/* Hook slot 15: the data set's row count and the position (from 0) of the
 * row under the current display row; 0 and 0 without a data set. */
void ZRTBdsrDSRecords(TABLEFLD *descriptor, int32_t *count, int32_t *position);

/* 1 when the current table's current row has the empty flag for the
 * column, else 0 (E_FD2041 for a column it does not have). */
int32_t ZRTBcieColIsEmpty(const char *column);

/* The row statements' own entries beside the calls of generated code:
 * the put and get without an indicator, the query qualification of a
 * column of the selected row (the further arguments go to FDrngchk
 * unchanged; its result, or 1 on an error), cursor positioning on a
 * display row (from 1) and column (0 done, 1 otherwise), and the clear
 * of a whole table field and its data set (1). */
int ZRtcolset(const char *column, int by_address, int host_type, int length, const void *value);
int ZRtcolret(int by_address, int host_type, int length, void *address, const char *column);
int ZRtqrycol(const char *column, const char *prefix, const char *attribute, int32_t dialect,
              const char *first_piece, FD_QUALIFY_SINK builder, void *user_argument);
int ZRrowset(const char *form, const char *table, int row, const char *column);
int32_t ZRTBtclr(TBSTRUCT *table, FRAME *frame);

/* Loading, unloading and scrolling, which the row statements call: the
 * table being unloaded (null when none) and the record number of its
 * current row; the internal-error report; a data-set row shown in a
 * display row (numbered as for ZRretrow); the window moved one row
 * through the data set (direction 0 toward the end, 1 toward the start);
 * a fake row appended and shown; the display rows of a table field
 * without a data set scrolled; and the scroll to a record (-1 the last). */
TBSTRUCT *ZRunldstate(void);
int32_t ZRrec_num(void);
void ZRtbug(const char *text);
int32_t ZRdisprow(TBSTRUCT *table, int32_t display_row, TBROW *row);
int32_t ZRscr_ds(TBSTRUCT *table, int32_t direction);
int32_t ZRscr_fake(TBSTRUCT *table, TBDATASET *dataset);
int32_t ZRscr_tb(TBSTRUCT *table, int32_t direction, int32_t in);
int32_t ZRscr_scan(TBSTRUCT *table, int32_t record);

/* The unload loop's refused inner start: the inner ZRtunend then leaves
 * the outer loop running. */
void ZRnesterr(void);

/* The display loop's input pass moves to the next row whose value in the
 * current column starts with `key` (case ignored), wrapping to the first
 * rows; the bell when none does. */
void ZRTBscfSingleChrFind(FRAME *frame, int32_t key);

/* The data-set row under the cursor of the current form's current table
 * field, or null. */
TBROW *ZRTBgdcGetDsCur(void);

/* Column activations: entry 1 declares the entry activation, 0 the exit
 * activation of one column or of every column ("all"); 1, or 0 after
 * E_FD203B or E_FD2041 (a derived column stores its code after E_FD226A).
 * ZRactclm declares an exit activation. */
int ZRactclm(const char *table, const char *column, int code);

/* A table field made invisible or visible: 0 done, 1 when the form or
 * the table field is not found. ZRutinvis is their look-up: the frame,
 * the field's entry and whether the form is the current one. */
int ZRtfinvis(const char *form, const char *table);
int ZRtfvis(const char *form, const char *table);
int32_t ZRutinvis(const char *form, const char *table, FRAME **frame, FIELD **entry, int32_t *current);

/* Display attributes of a cell, `bits` as in a field's flag word (video
 * 0x100-0x800, colour n as 0x10000 << (n-1)): set (on 1) or cleared, and
 * inquired into *result; the change bit of a cell set or cleared, and
 * inquired (*result 1 when set). Row 0 means the current row; inside an
 * unload loop of the table no row number may be given and the loop's
 * current row is meant. Each returns 0 when done and 1 after an error. */
int32_t ZRTBscaSetCellAttr(const char *form, const char *table, const char *column, int32_t row, int32_t bits,
                           int32_t on, int32_t now);
int32_t ZRTBicaInqCellAttr(const char *form, const char *table, const char *column, int32_t row,
                           int32_t *result);
int32_t ZRTBscb(const char *form, const char *table, const char *column, int32_t row, int32_t on);
int32_t ZRTBicb(const char *form, const char *table, const char *column, int32_t row, int32_t *result);

/* Attributes of a cell of the row being loaded or inserted: 1, or 0 after
 * E_FD2024 (no data set) or E_FD2041. */
int ZRtsetattr(const char *column, int32_t bits, int32_t on);

/* The number of display rows of a shown table field set to `rows`;
 * returns it. */
int32_t ZRTBatsAdjustTfSize(FRAME *frame, TBSTRUCT *table, TABLEFLD *descriptor, int32_t rows);

/* The mode of a table field changed while its form is shown: 1, or 0
 * after E_FD226D when the table field does not validate for read mode. */
int32_t ZRTBdsmDynSetMode(TBSTRUCT *table, int32_t mode, FRAME *frame);

/* The find command on a table field: the record number (from 1) of the
 * first row after the current one whose cell in the column matches the
 * value, wrapping after the last row; -1 when none matches or on an error,
 * which is reported. The target is {form, table field, column}, a null or
 * empty name meaning the current one; without a value the user is asked
 * (wildcards allowed, "." repeats the last search). Unless `return_only`
 * is set the row is scrolled into view and the cursor put on it. */
int32_t ZRFRfind_row(const char *const target[3], DB_DATA_VALUE *value, int32_t return_only);
/* ZRFRfind_row on the names, asking the user, the cursor moved. */
int32_t ZRfind_row(const char *form, const char *table, const char *column);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
