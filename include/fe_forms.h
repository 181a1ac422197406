/* The in-memory form (libformsrt): a FRAME with its updatable fields,
 * display-only fields and trim; simple fields and table fields built from a
 * header, a type part and value parts; the flag words that hold each
 * field's and cell's state; and the form layer's routines that create and
 * complete these records, find fields by name, walk fields, rows and cells,
 * set and read the state bits, format values into display text, clear
 * fields, change display formats and report numbered forms errors; and
 * the validation-check and derivation languages: their parsers, check
 * trees and their evaluation, derivation trees with their DERIVE links,
 * compiled forms and evaluation, and the derivation trace.
 *
 * The form layer answers 1 for success and 0 for failure, except FDdbvget
 * and FDfmtget (0 for success) and FDparse (0 for success). Names are
 * stored lower case and found case-blind. Everything built for a form lives
 * in its memory tag and is freed with it; nothing is freed one by one. */
#ifndef FE_FORMS_H
#define FE_FORMS_H

#include <stdint.h>
#include <stdio.h>

#include "adf.h"
#include "adf_tables.h"
#include "ade.h"
#include "fe_formats.h"
#include "fe_form_languages.h"
#include "fe_images.h"
#include "fe_memory.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct EX_ARGS;

/* ------------------------------------------------------------------ */
/* Sizes, kinds and special numbers.                                   */

#define FD_NAME_MAX      32   /* characters of a form, field or column name */
#define FD_NAME_SIZE     36   /* bytes of a stored name */
#define FD_FRAME_VERSION 9    /* the version FDnewfrm gives a frame */
#define FD_ERROR_TEXT_SIZE 2000   /* the last error's laid-out text */

/* Kind word of a FIELD entry. FD_COLUMN only names a column in a format
 * change (ZRFDfssFmtStructSetup). */
#define FD_REGULAR 0
#define FD_TABLE   1
#define FD_COLUMN  2

/* Rows a table traversal visits: every display row, the used rows (0 to
 * the last used row), or row 0 only (any other value). */
#define FD_ROWS_FIRST 0
#define FD_ROWS_ALL   2
#define FD_ROWS_USED  3

/* Special row numbers of the table-field operations. */
#define FD_ROW_CURRENT (-3)   /* the current row */
#define FD_ROW_LAST    (-2)   /* the last display row */
#define FD_ROW_FIRST   (-1)   /* the first display row */

/* Scroll states of a table field. */
#define FD_TBL_IDLE         1
#define FD_TBL_DOWN_PENDING 2
#define FD_TBL_UP_PENDING   3
#define FD_TBL_FILLING      5
#define FD_TBL_JUST_RESET   6

/* Query operators of a field (floper). */
#define FD_OP_NONE 0
#define FD_OP_EQ   1
#define FD_OP_NE   2
#define FD_OP_LT   3
#define FD_OP_GT   4
#define FD_OP_LE   5
#define FD_OP_GE   6

/* ------------------------------------------------------------------ */
/* Flag words.                                                         */

/* frmflags of a FRAME. */
#define FD_FRM_BORDER          0x1          /* bordered form */
#define FD_FRM_TRIM_EVERY_BUILD 0x2         /* the trim is drawn on every build */
#define FD_FRM_REDISPLAY       0x4          /* the form needs redisplay */
#define FD_FRM_RANGES          0x20         /* query ranges are on */
#define FD_FRM_SCROLLING_ON    0x40         /* scrolling display of scrollable fields is on */
#define FD_FRM_POPUP           0x80         /* pop-up form */
#define FD_FRM_SCROLLING_OFF   0x100        /* scrollable fields whose scrolling display is off */
#define FD_FRM_REBUILD         0x200        /* the screen image must be rebuilt */
#define FD_FRM_AGGREGATES      0x400        /* column aggregates must be reprocessed */
#define FD_FRM_NARROW          0x800        /* narrow form */
#define FD_FRM_WIDE            0x1000       /* wide form */
#define FD_FRM_ATTRS_CHANGED   0x4000       /* display attributes changed */
#define FD_FRM_SCROLL_PENDING  0x10000      /* a scroll command is pending */
#define FD_FRM_BUILT           0x40000      /* built at run time; its own tag is in frtag2 */
#define FD_FRM_MANDATORY_CHECK 0x800000     /* the field editor checks a mandatory field it leaves */
#define FD_FRM_REBUILD_BEFORE_REFRESH 0x80000  /* rebuilt before the next field refresh */
#define FD_FRM_WIDENED         0x40000000   /* widened for attribute bytes */

/* Flag word of a TRIM item (with the display bits of fields). */
#define FD_TRIM_BOX        0x1         /* a box: its text holds height and width */
#define FD_TRIM_HOTSPOT    0x2
#define FD_TRIM_BOX_HIDDEN 0x1000000   /* a box that is not drawn */

/* fldflags of a simple field or a column. */
#define FD_FLD_BOXED           0x1          /* simple field: boxed */
#define FD_COL_DISPLAY_ONLY    0x1          /* column: never entered, never validated on leaving */
#define FD_FLD_REVERSE_AT_ALLOC 0x2         /* gets FD_FLD_REVERSE when its values are allocated */
#define FD_FLD_QUERY_ONLY      0x4          /* entered only for defaults or query */
#define FD_FLD_KEEP_WITHOUT_DEFAULT 0x8     /* simple field: no default leaves the display alone */
#define FD_FLD_MANDATORY       0x10         /* an empty or null value is refused */
#define FD_FLD_LOWER_CASE      0x40
#define FD_FLD_UPPER_CASE      0x80
#define FD_FLD_REVERSE         0x100
#define FD_FLD_BLINK           0x200
#define FD_FLD_UNDERLINE       0x400
#define FD_FLD_INTENSITY       0x800
#define FD_FLD_VIDEO           0xF00        /* the four video bits */
#define FD_FLD_NO_AUTOTAB      0x1000
#define FD_FLD_NO_ECHO         0x2000
#define FD_FLD_COLOUR(n)       (0x8000 << (n))   /* colour n, 1 to 7 */
#define FD_FLD_COLOURS         0x7F0000
#define FD_FLD_INVISIBLE       0x1000000
#define FD_FLD_RIGHT_TO_LEFT   0x2000000
/* The three state bits, in fldflags and in a cell's flag word alike. */
#define FD_WAITING             0x08000000   /* display text not yet converted into the value */
#define FD_CHANGED             0x10000000   /* changed by the user */
#define FD_VALID               0x20000000   /* the value has been validated */
#define FD_STATE_BITS          0x38000000
#define FD_FLD_ALWAYS_VALIDATE 0x80000000u  /* validate even when valid */

/* fldflags of a table field's own header. */
#define FD_TBL_NO_VISIBLE_COLUMN 0x8
#define FD_TBL_NO_ROW_LINES      0x20         /* rows are not separated by a line */
#define FD_TBL_QUERY             0x100        /* table mode query (reverse video on a field) */
#define FD_TBL_READ              0x200
#define FD_TBL_UPDATE            0x400
#define FD_TBL_FILL              0x800
#define FD_TBL_MODES             0xF00
#define FD_TBL_NO_TITLES         0x4000
#define FD_TBL_TOPLESS           0x8000
#define FD_TBL_CROSSES           0x800000
#define FD_TBL_INVISIBLE         0x1000000
#define FD_TBL_NO_SEPARATORS     0x4000000
#define FD_TBL_HIGHLIGHT         0x40000000   /* the current row is highlighted */

/* fld2flags. */
#define FD_FLD2_EDIT_MASK       0x2      /* an edit mask applies to the display text */
#define FD_FLD2_MASK_REQUESTED  0x4      /* input masking requested */
#define FD_FLD2_SCROLLING       0x40     /* scrolling display on: the value has a scroll buffer */
#define FD_FLD2_SCROLLABLE      0x100    /* scrollable, scrolling display off */
#define FD_FLD2_DISPLAY_ONLY    0x200    /* display-only at run time */
#define FD_FLD2_DERIVED         0x800    /* the value comes from a formula */
#define FD_FLD2_GUARD           0x1000   /* transient guard of the derivation code */
#define FD_FLD2_FEEDS_AGGREGATE 0x2000

/* A cell's flag word: the three state bits above, and two sets of
 * display attributes. Set 1 moves with the values when rows shift, set 2
 * and FD_CELL_HIGHLIGHT stay with the display row. */
#define FD_CELL_SET1_COLOUR(n)  (0x1 << (n))     /* colour n, 1 to 7 */
#define FD_CELL_SET1_COLOURS    0xFE
#define FD_CELL_SET1_REVERSE    0x100
#define FD_CELL_SET1_BLINK      0x200
#define FD_CELL_SET1_UNDERLINE  0x400
#define FD_CELL_SET1_INTENSITY  0x800
#define FD_CELL_SET1            0xFFE
#define FD_CELL_SET2_COLOUR(n)  (0x800 << (n))   /* colour n, 1 to 7 */
#define FD_CELL_SET2_COLOURS    0x7F000
#define FD_CELL_SET2_REVERSE    0x80000
#define FD_CELL_SET2_BLINK      0x100000
#define FD_CELL_SET2_UNDERLINE  0x200000
#define FD_CELL_SET2_INTENSITY  0x400000
#define FD_CELL_SET2            0x7FF000
#define FD_CELL_FAKE_ROW        0x800000     /* first cell: a row without a data-set record */
#define FD_CELL_ROW_CHANGED     0x1000000    /* first cell: the row was changed */
#define FD_CELL_QUERY_EMPTY     0x4000000    /* query mode: the cell's query text is empty */
#define FD_CELL_HIGHLIGHT       0x40000000   /* part of the highlighted current row */

/* ------------------------------------------------------------------ */
/* Messages of the form layer (facility 0xB5) and of its services      */
/* (facility 0x37). The arguments follow each number.                 */

#define E_FD1F41_NO_FORM            0xB51F41   /* form name */
#define E_FD1F47_FIELD_NOT_READY    0xB51F47   /* form, field */
#define E_FD1F48_BAD_FORMAT_TEXT    0xB51F48   /* form, field */
#define E_FD1F4C_TABLE_NOT_READY    0xB51F4C   /* form, table field */
#define E_FD1F4D_COLUMN_NOT_READY   0xB51F4D   /* form */
#define E_FD1F52_FORMAT_NOT_PARSED  0xB51F52   /* form, format text */
#define E_FD1F53_FIELD_DATATYPE     0xB51F53   /* field, datatype */
#define E_FD1F54_COLUMN_DATATYPE    0xB51F54   /* table field, column, datatype */
#define E_FD1FB8_TABLE_WITHOUT_FORM 0xB51FB8   /* table field */
#define E_FD1FBF_NOT_FORMATTED      0xB51FBF   /* field */
#define E_FD1FC0_NOT_CURRENT_FORM   0xB51FC0   /* form */
#define E_FD1FC1_BAD_DISPLAY_KIND   0xB51FC1   /* form */
#define E_FD1FEA_FORMAT_DATATYPE    0xB51FEA   /* format, field, datatype class */
#define E_FD1FEB_FORMAT_TOO_LARGE   0xB51FEB   /* format, field, lines, columns */
#define E_FD1FED_RIGHT_TO_LEFT      0xB51FED   /* field */
#define E_FD1FEE_REVERSED_FORMAT    0xB51FEE   /* field */
#define E_FD1FEF_VALUES_NOT_TAKEN   0xB51FEF   /* field */
#define E_FD1FF0_SCROLLING_JUSTIFY  0xB51FF0   /* field */
#define E_FD2012_NO_FIELD           0xB52012   /* field */
#define E_FD2041_NO_COLUMN          0xB52041   /* table field, column */
#define E_FD2102_OLD_LAYOUT         0xB52102   /* form */
#define E_FD2008_NO_SUCH_FIELD      0xB52008   /* field */
#define E_FD200C_TABLE_NOT_SIMPLE   0xB5200C   /* field */
#define E_FD21CA_MANDATORY          0xB521CA
#define E_FD21CB_NOT_INTEGER        0xB521CB
#define E_FD21CC_NOT_FLOAT          0xB521CC
#define E_FD21CD_NOT_CONVERTED      0xB521CD
#define E_FD21CE_OVERFLOW           0xB521CE
#define E_FD21CF_UNDERFLOW          0xB521CF
#define E_FD21D0_DEFAULT_TOO_LONG   0xB521D0   /* field */
#define E_FD21D1_OPERATOR_NO_ROOM   0xB521D1   /* operator, field */
#define E_FD21FC_NO_SINK            0xB521FC
#define E_FD21FD_NOT_QUERY_TEXT     0xB521FD
#define E_FD2267_DERIVED            0xB52267   /* field */
#define E_FD226E_MANDATORY_LEAVING  0xB5226E

#define E_FQ0001_NOT_SHOWN          0x370001   /* field */
#define E_FQ0014_NO_COLUMNS         0x370014   /* table field */
#define E_FQ0015_NO_ROWS            0x370015   /* table field */
#define E_FQ0022_TABLE_UNKNOWN      0x370022   /* (system error) */
#define E_FQ0023_ROW_TABLE_UNKNOWN  0x370023   /* (system error) */
#define E_FQ0024_SCROLL_FORMAT      0x370024   /* format, new format (fatal) */
#define E_FQ0028_NOT_MEASURED       0x370028   /* format, field */
/* Errors in a query text. */
#define E_FQ0017_EMPTY_GROUP        0x370017
#define E_FQ0018_CLOSE_OUTSIDE      0x370018
#define E_FQ0019_CONNECTOR_FIRST    0x370019
#define E_FQ001A_BAD_VALUE          0x37001A
#define E_FQ001B_NO_EMPTY_VALUE     0x37001B
#define E_FQ001C_CLOSE_EXPECTED     0x37001C
#define E_FQ001D_MORE_TEXT          0x37001D
#define E_FQ001E_CLOSE_AFTER        0x37001E
#define E_FQ0020_OPEN_QUOTE         0x370020
#define E_FQ0021_NULL_OPERATOR      0x370021
#define E_FQ0025_NO_VALUE           0x370025
#define E_FQ0026_WILDCARD_OPERATOR  0x370026
#define E_FQ0027_NO_ESCAPE          0x370027   /* the escape character */
/* The descriptions of a field in front of a field's error. */
#define FQ_TEXT_FIELD               0x10370002
#define FQ_TEXT_TITLED_FIELD        0x10370003   /* title, name */
#define FQ_TEXT_NAMED_FIELD         0x10370004   /* name */
/* The qualification had nothing to qualify. */
#define FQ_NOTHING_TO_QUALIFY       0x860004
#define FQ_CLASS_NUMERIC            0x370029   /* the names of the datatype classes */
#define FQ_CLASS_CHARACTER          0x37002A
#define FQ_CLASS_DATE               0x37002B

/* ------------------------------------------------------------------ */
/* Records.                                                            */

struct FIELD;
struct TRIM;
struct DERIVE;

/* A form. */
typedef struct FRAME {
    int32_t  frlayout;        /* 0 in the current layout; else an older one */
    int32_t  frversion;       /* form version */
    char     frname[FD_NAME_SIZE];
    struct FIELD **frfld;     /* the updatable fields */
    int32_t  frfldno;
    struct FIELD **frnsfld;   /* the display-only fields */
    int32_t  frnsno;
    struct TRIM **frtrim;     /* the trim */
    int32_t  frtrimno;
    void    *frscr;           /* screen images of the terminal layer */
    void    *unscr;
    void    *untwo;
    int32_t  frtag2;          /* second memory tag: query ranges, or a built form's own tag */
    void    *frranges;        /* query-range list while ranges are set up */
    int32_t  frintrp;         /* activation code of the form */
    int32_t  frmaxx;          /* columns */
    int32_t  frmaxy;          /* lines */
    int32_t  frposx;
    int32_t  frposy;
    int32_t  frmode;          /* 2 editable, 4 read-only */
    int32_t  frchange;        /* 1 after the user changed a field */
    int32_t  frnumber;        /* the current field at the end of the last pass */
    int32_t  frcurfld;        /* 0..frfldno-1 updatable, -(k+1) display-only k, else none */
    char    *frcurnm;         /* name of the current field */
    int32_t  frmflags;        /* FD_FRM_ bits */
    int32_t  fr2flags;        /* second flag word, passed on by the terminal layer */
    int32_t  frreserved1;
    void    *frres2;          /* run-time extension of an added form */
    int32_t  frreserved2;
    int32_t  frscrtype;       /* the screen the form was laid out for */
    int32_t  frscrmaxx;
    int32_t  frscrmaxy;
    int32_t  frscrdpix;
    int32_t  frscrdpiy;
    int32_t  frtag;           /* the memory tag of the form (low 16 bits) */
} FRAME;

/* One entry of a frame's field arrays: the kind and the field's record,
 * which lies right behind the entry in the same allocation. */
typedef struct FIELD {
    int32_t fltag;            /* FD_REGULAR or FD_TABLE (FD_COLUMN: see above) */
    union {
        struct SIMPLEFLD *flregfld;
        struct TABLEFLD  *fltblfld;
        struct TFCOLUMN  *flcolfld;
    } fld_var;
} FIELD;

/* A constant text or box of a form. */
typedef struct TRIM {
    int32_t trmx;             /* column */
    int32_t trmy;             /* line */
    int32_t trmflags;         /* FD_TRIM_ bits and the display bits of fields */
    int32_t trm2flags;
    int32_t trmfont;
    int32_t trmptsz;
    char   *trmstr;           /* the text */
} TRIM;

/* The header of a field or column. */
typedef struct FLDHEAD {
    char    fldname[FD_NAME_SIZE];
    int32_t flseq;            /* index in frfld, or the column number */
    int32_t flscr;            /* reserved */
    char   *fltitle;
    int32_t fltitx;           /* title column and line */
    int32_t fltity;
    int32_t flposx;           /* position and size of the whole field */
    int32_t flposy;
    int32_t flmaxx;
    int32_t flmaxy;
    int32_t flintrp;          /* activation code on leaving */
    int32_t fldflags;         /* FD_FLD_ (or FD_TBL_) bits and the state bits */
    int32_t fld2flags;        /* FD_FLD2_ bits */
    int32_t flchksum;         /* exclusive-or of the name's characters */
    int32_t flptsz;           /* point size */
    int32_t flentact;         /* activation code on entry, 0 none */
    int32_t flreserved1;
    int32_t flreserved2;
    struct DERIVE *fldrv;     /* derivation record, or null */
    int32_t flreserved3;
} FLDHEAD;

/* The type part of a field or column. */
typedef struct FLDTYPEINFO {
    char   *fldefault;        /* default text */
    int32_t fllength;         /* internal length */
    int32_t flprec;           /* precision */
    int32_t flwidth;          /* display width over all lines */
    int32_t fldatax;          /* column of the data area in the field */
    int32_t fldataln;         /* characters per line of the data area */
    int32_t fldatatype;       /* negative: nullable */
    int32_t floper;           /* query operator, FD_OP_ */
    char   *flvalstr;         /* validation check, or a derived field's formula */
    char   *flvalmsg;         /* message when the check fails */
    void   *flvalchk;         /* the parsed check */
    char   *flfmtstr;         /* display-format text */
    FMT    *flfmt;            /* the parsed format, null until built */
    struct FDFMTLIST *flfmtlist;   /* formats not in use, after a format change */
} FLDTYPEINFO;

/* The scroll record of a field with scrolling display on. */
typedef struct SCROLLFLD {
    char *left;               /* the first byte of the scroll buffer */
    char *right;              /* its last byte */
    char *scr_start;          /* the first byte shown (right to left: the highest) */
    char *cur_pos;            /* the byte under the cursor */
    FMT  *scr_fmt;            /* the format that fills the whole buffer, null until built */
} SCROLLFLD;

/* The value part of a field or table cell. */
typedef struct FLDVALUE {
    DB_DATA_VALUE *fldata;    /* the internal value */
    DB_DATA_VALUE *fldisp;    /* the display text: longtext, a 16-bit count and the characters */
    char          *flbufr;    /* the display characters */
    SCROLLFLD     *flscroll;  /* scroll record, or null */
    int32_t        fldatay;   /* line of the data area (a cell: its row's line) */
} FLDVALUE;

typedef struct SIMPLEFLD {
    FLDHEAD     flhdr;
    FLDTYPEINFO fltype;
    FLDVALUE    flval;
} SIMPLEFLD;

typedef struct TFCOLUMN {
    FLDHEAD     flhdr;
    FLDTYPEINFO fltype;
} TFCOLUMN;

/* A table field: rows by columns; the cell of a row and column is element
 * row * tfcols + column of the value and flag arrays. */
typedef struct TABLEFLD {
    FLDHEAD    tfhdr;
    int32_t    tfdowncode;    /* returned moving down past the last used row */
    int32_t    tfupcode;      /* returned moving up past the first row */
    int32_t    tfthirdcode;
    int32_t    tffillcode;    /* returned row by row while filling */
    int32_t    tfstate;       /* scroll state, FD_TBL_IDLE .. FD_TBL_JUST_RESET */
    int32_t    tflastcmd;     /* the command that left a cell with its activation code */
    int32_t    tfrows;        /* display rows */
    int32_t    tfcurrow;
    int32_t    tfcols;        /* columns */
    int32_t    tfcurcol;
    int32_t    tfstart;       /* first screen line of the rows */
    int32_t    tfrowlines;    /* lines per row */
    int32_t    tflastrow;     /* last used display row, 0 when none */
    TFCOLUMN **tfflds;        /* the columns */
    FLDVALUE  *tfvalues;      /* the cell values */
    int32_t    tfreserved2;
    int32_t    tfreserved3;
    int32_t   *tfflags;       /* the cell flag words */
    int32_t    tfreserved4[3];
} TABLEFLD;

/* The derivation record of a field or column and its links. */
typedef struct DRVREL {
    FIELD         *fld;       /* the simple field, or the table field of a column */
    int32_t        colno;     /* -1 for a simple field, else the column number */
    struct DRVREL *next;
} DRVREL;

typedef struct DERIVE {
    DRVREL          *srclist;   /* what the formula reads */
    DRVREL          *deplist;   /* the fields whose formulas read this one */
    struct AGGINFO  *agginfo;
    uint32_t         drvflags;
} DERIVE;

/* The formats of a field that are not in use, kept after a change of
 * format; the lines and columns are those of the field's first format. */
typedef struct FDFMTENTRY {
    int32_t            fe_width;       /* lines x columns */
    int32_t            fe_datawidth;   /* columns */
    char              *fe_fmtstr;
    FMT               *fe_fmt;
    struct FDFMTENTRY *fe_next;
} FDFMTENTRY;

typedef struct FDFMTLIST {
    int32_t     fl_lines;
    int32_t     fl_columns;
    FDFMTENTRY *fl_first;
} FDFMTLIST;

/* ------------------------------------------------------------------ */
/* Globals of libformsrtdata.                                          */

extern FRAME  *frcurfrm;    /* the frame currently displayed, or null */
extern int32_t vl_syntax;   /* syntax-only parsing of checks and derivations */

/* ------------------------------------------------------------------ */
/* Creating records. Each allocates under the current memory tag; a    */
/* failed allocation of a frame, its arrays or trim is the fatal       */
/* memory error naming the routine.                                    */

/* A zeroed frame named `name` (cut to 32 characters) of version 9. */
FRAME *FDnewfrm(const char *name);

/* The three arrays of entry pointers from frfldno, frnsno and frtrimno,
 * zeroed; a count of 0 or less leaves its array null. 1. */
int32_t FDfralloc(FRAME *frame);

/* A zeroed trim item with a copy of `text` at line and column. */
TRIM *FDnewtrim(const char *text, int32_t line, int32_t column);

/* A field entry of `kind` (FD_REGULAR, else a table field) and its zeroed
 * record in one block, the name copied cut to 32 characters and flseq =
 * sequence. On a failed allocation the error is printed on standard error
 * and the result is null. */
FIELD *FDnewfld(const char *name, int32_t sequence, int32_t kind);

/* A zeroed column, as FDnewfld. */
TFCOLUMN *FDnewcol(const char *name, int32_t sequence);

/* ------------------------------------------------------------------ */
/* Lookup and accessors.                                               */

/* The exclusive-or of a name's characters as unsigned bytes (0 for an
 * empty or null name). */
int32_t ZRFDcncCreateNameChecksum(const char *name);

/* How FDfind reaches the header of one element of its array. */
typedef FLDHEAD *(*FD_HEADER_OF)(void *element);

/* The first of `count` elements whose stored checksum and name equal the
 * lower-cased `name`; null when none, for a name longer than 32
 * characters, a null array or a count of 0 or less. */
void *FDfind(void **array, const char *name, int32_t count, FD_HEADER_OF header_of);

/* FDfind's accessors: the entry's record (its header), the column itself. */
FLDHEAD *ZRFDgfhGetFldHdr(void *entry);
FLDHEAD *ZRFDgchGetColHdr(void *column);

char *FDGFName(FIELD *entry);
char *FDGCName(TFCOLUMN *column);

/* A field by name: the updatable fields first (*nonseq = 0), then the
 * display-only fields (*nonseq = 1, also when none is found). */
FIELD *FDfndfld(FRAME *frame, const char *name, int32_t *nonseq);

/* A column of the table field by name, or null. */
TFCOLUMN *FDfndcol(TABLEFLD *table, const char *name);

/* frfld[index] for mode 1, else frnsfld[index]; null for an index outside
 * the array. */
FIELD *FDfldofmd(FRAME *frame, int32_t index, int32_t mode);

/* The name of updatable field `index` ("" when there is none). */
char *FDgetname(FRAME *frame, int32_t index);

/* *header = the entry's record; the result is its flseq for an updatable
 * field, else its index among the display-only fields (frnsno when it is
 * not there). */
int32_t FDgtfldno(int32_t updatable, FRAME *frame, FIELD *entry, FLDHEAD **header);

/* The index of the updatable entry whose record is `table`, or -1. */
int32_t FDcmptbl(FRAME *frame, TABLEFLD *table);

/* The frame that holds the table field (the traversal frame first, then
 * frcurfrm) and the table's index there; *frame null when neither does. */
void FDftbl(TABLEFLD *table, FRAME **frame, int32_t *index);

/* 1 when the frame's current field is the table field. */
int32_t FDactive(FRAME *frame, TABLEFLD *table);

int32_t FDtblcount(TABLEFLD *table);   /* display rows */
int32_t FDrownum(TABLEFLD *table);     /* current row */

/* The header, type part and value part of an entry; for a table field
 * those of its current column and of the cell of its current row and
 * column (null when these lie outside the table). */
FLDHEAD *FDgethdr(FIELD *entry);
FLDTYPEINFO *FDgettype(FIELD *entry);
FLDVALUE *FDgetval(FIELD *entry);

/* The frame's current field (frcurfld): its name (FDfldname: of the
 * updatable field only), datatype (a table field: its display rows),
 * length (a table field: its up code), check text and format text ("" or
 * -1 when there is no current field); FDfrmchg is frchange (0 for a null
 * frame). For a table field the check and format are its current
 * column's. */
char *FDfldnm(FRAME *frame);
char *FDfldname(FRAME *frame);
int32_t FDfldtype(FRAME *frame);
int32_t FDfldlen(FRAME *frame);
char *FDfldval(FRAME *frame);
char *FDfldfmt(FRAME *frame);
int32_t FDfrmchg(FRAME *frame);

/* ------------------------------------------------------------------ */
/* Traversals. The traversal frame, the list mode (1 the updatable     */
/* fields, else the display-only ones) and the mark of a table         */
/* traversal are process-wide: a routine that changes the traversal    */
/* frame puts the previous one back before it returns.                 */

/* Each sets its setting and returns the previous one. */
FRAME *FDFTsetiofrm(FRAME *frame);
FRAME *FDFTgetiofrm(void);
int32_t FDFTsmode(int32_t mode);
int32_t FDsetparse(int32_t value);   /* vl_syntax */

/* A field-level callback: nonzero to go on. For a simple field the table
 * flag, column and row are 0. */
typedef int32_t (*FD_FIELD_CALLBACK)(FRAME *frame, int32_t index, int32_t mode, int32_t table,
                                     int32_t column, int32_t row);

/* A structure-level callback: nonzero to go on. For a cell the header and
 * type part are its column's. */
typedef int32_t (*FD_PARTS_CALLBACK)(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value);

/* Field `index` of the traversal frame and list mode: a simple field once,
 * a table field for every cell of the rows of `rows` (FD_ROWS_), its
 * current row and column kept. 0 at the first callback giving 0, or for
 * no such field. */
int32_t FDfldtrv(int32_t index, FD_FIELD_CALLBACK callback, int32_t rows);

/* Every cell of the rows of `rows`, current row by current row; the last
 * row of a run given to FDnodata that is empty has its waiting cells set
 * empty instead. A 0 leaves the current row and column on the failing
 * cell; a complete run puts the current row back. A table field in no
 * frame is a fatal system error. */
int32_t FDtbltrv(TABLEFLD *table, FD_FIELD_CALLBACK callback, int32_t rows);

/* Every column of one row, as current column; a 0 leaves the current
 * column on it, a complete run puts it back. */
int32_t FDrowtrv(TABLEFLD *table, int32_t row, FD_FIELD_CALLBACK callback);

/* One cell (a null column: the current one); 0 for a column outside the
 * table. A table field in no frame ends the process (E_FD1FB8, -1). */
int32_t FDcoltrv(TABLEFLD *table, int32_t row, TFCOLUMN *column, FD_FIELD_CALLBACK callback);

/* The structure-level counterparts: an entry, a simple field, the rows
 * of a table field, one row, one cell, and the cells of a row that wait
 * for conversion. */
int32_t FDsfldtrv(FIELD *entry, FD_PARTS_CALLBACK callback, int32_t rows);
int32_t FDsregtrv(SIMPLEFLD *field, FD_PARTS_CALLBACK callback);
int32_t FDstbltrv(TABLEFLD *table, FD_PARTS_CALLBACK callback, int32_t rows);
int32_t FDsrowtrv(TABLEFLD *table, int32_t row, FD_PARTS_CALLBACK callback);
int32_t FDscoltrv(TABLEFLD *table, int32_t row, TFCOLUMN *column, FD_PARTS_CALLBACK callback);
int32_t ZRFDlrtLastRowTrv(TABLEFLD *table, int32_t row, FD_PARTS_CALLBACK callback);

/* ------------------------------------------------------------------ */
/* Table-field rows.                                                   */

/* The display row a row number names (FD_ROW_ numbers mapped). */
int32_t FDchgtbrow(TABLEFLD *table, int32_t row);

/* Maps *row and answers whether it is a display row; 0 for a null table. */
int32_t FDtblOK(TABLEFLD *table, int32_t *row);

/* 1 when every column that is not derived shows empty text in the row. */
int32_t FDemptyrow(TABLEFLD *table, int32_t row);

/* ------------------------------------------------------------------ */
/* State bits, scrolling display and cell attributes.                  */

/* Callbacks on the flag word of a field or cell, each answering 1:
 * ZRFDccb clears the changed bit (the waiting bit after
 * FDschgbit(..., 1)); ZRFDscb sets it (sets waiting and clears valid
 * instead); ZRFDmiMarkInvalid clears the valid bit. */
int32_t ZRFDccb(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                int32_t row);
int32_t ZRFDscb(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                int32_t row);
int32_t ZRFDmiMarkInvalid(FRAME *frame, int32_t index, int32_t mode, int32_t table,
                          int32_t column, int32_t row);

/* Over every field and cell of the frame: which bit (0 changed, 1
 * waiting) set or cleared; the valid bit cleared. Each returns the
 * previous traversal frame. */
FRAME *FDschgbit(FRAME *frame, int32_t set, int32_t which);
FRAME *ZRFDcvbClearValidBit(FRAME *frame);

/* The changed bit of an entry's header (FDgethdr): read, set or cleared. */
int32_t ZRFDgcb(FIELD *entry);
FLDHEAD *ZRFDfscb(FIELD *entry, int32_t set);

/* Clears the three state bits of the named field's header; null when
 * there is no such field. */
FLDHEAD *ZRFDfccb(FRAME *frame, const char *name);

/* A cell's three state bits into *bits (the row mapped); 0 for an unknown
 * column or a row outside the table. */
int32_t ZRFDgccb(TABLEFLD *table, int32_t row, const char *column, int32_t *bits);

/* Clears a cell's three state bits (the row as given). */
void ZRFDtccb(TABLEFLD *table, int32_t row, const char *column);

/* Sets (set nonzero) or clears `bits` of a cell's flag word; 0 for an
 * unknown column or a row outside the table. */
int32_t ZRFDtscb(TABLEFLD *table, int32_t row, const char *column, int32_t bits, int32_t set);

/* Turns the scrolling display of the updatable scrollable fields and
 * columns on or off, when the frame's flags say it is off or on. */
FRAME *ZRFDsfsSetFieldScrolling(FRAME *frame, int32_t on);

/* Sets (on) or clears display attributes of a cell: `attributes` in the
 * bits of fldflags (video 0xF00, colours), into the cell's set 1 or set 2;
 * a colour replaces the set's old one. With `redisplay` the cell is shown
 * again. An unknown column reports E_FD2041. */
void ZRFDscaSetCellAttr(FRAME *frame, TABLEFLD *table, const char *column, int32_t row,
                        int32_t attributes, int32_t on, int32_t first_set, int32_t redisplay);

/* ------------------------------------------------------------------ */
/* Value parts, formats and completion.                                */

/* The display buffer size (count included) and scroll buffer size of a
 * field or column. */
void ZRFDdsDbufSize(FLDHEAD *header, FLDTYPEINFO *type, int32_t *display, int32_t *scroll);

/* A simple field's values (the data value empty, the display empty);
 * with allocate 0 only its datatype is checked and its checksum set.
 * 0 for a table field or a datatype the forms do not handle
 * (E_FD1F53). */
int32_t FDflalloc(FIELD *entry);
int32_t FDwflalloc(FIELD *entry, int32_t allocate);

/* The column, cell value and cell flag arrays of a table field; 0 for no
 * columns (E_FQ0014) or no rows (E_FQ0015) on standard error. */
int32_t FDtblalloc(TABLEFLD *table);
int32_t FDwtblalloc(TABLEFLD *table);

/* A column's cells (lines set; with allocate their values and display
 * texts, empty). 0 for a datatype the forms do not handle (E_FD1F54) or a
 * column outside the table. */
int32_t FDcolalloc(TABLEFLD *table, TFCOLUMN *column);
int32_t FDwcolalloc(TABLEFLD *table, TFCOLUMN *column, int32_t allocate);

/* Parses a field's or column's format text into its format; 1 without a
 * text. A text that does not parse reports E_FD1F52 and gives 0. */
int32_t FDcrfmt(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value);

/* Sets FD_FLD2_EDIT_MASK when input masking applies to the field. 1. */
int32_t ZRFDemask(FLDHEAD *header, FLDTYPEINFO *type);

/* Completes one field: values, formats and edit masks. */
int32_t FDcrfld(FRAME *frame, FIELD *entry);

/* Completes a loaded frame: converted when in the older layout, every
 * field completed, checks and derivations parsed, frmode 2. *frame may
 * come back as a new record. */
int32_t FDcrfrm(FRAME **frame);

/* Gives a simple field a new display format and the datatype it implies;
 * its width becomes the format's columns. 0 when the field is unknown or
 * the format does not parse or fit the field. */
int32_t FDchgfmt(FRAME *frame, const char *field, const char *format);

/* ------------------------------------------------------------------ */
/* Values, display text and clearing.                                  */

/* A named field's (or cell's) data value and format: 0 done, 1 failed
 * (an unknown field E_FD2012, column E_FD2041; a row outside the table
 * silently). */
int32_t FDdbvget(FRAME *frame, const char *field, const char *column, int32_t row,
                 DB_DATA_VALUE **value);
int32_t FDfmtget(FRAME *frame, const char *field, const char *column, int32_t row, FMT **format);

/* Formats a named field's or cell's value into its display text; a cell
 * past the last used row makes that row the last used one. */
int32_t FDdispupd(FRAME *frame, const char *field, const char *column, int32_t row);

/* Formats the value of a field or cell into its display text. */
int32_t FDfieldval(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                   int32_t row);
int32_t FDputdata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row);

/* The value into the display text under the field's format (one line, or
 * folded lines run together), trailing blanks removed, then shown. 0 when
 * there is no format (E_FD1FBF) or formatting fails (E_FQ0001); a numeric
 * template that cannot hold the value keeps the text produced. */
int32_t FDdatafmt(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row, FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value);

/* Clears a field or cell: empty display, changed and valid off, waiting
 * on; the value is kept until the next conversion. Shown again. 1. */
int32_t FDclr(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
              int32_t row);
int32_t FDersfld(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                 int32_t row);

/* Sets the data value empty. 1. */
int32_t FDdat(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value);

/* Clears one simple field and re-derives its dependents; a derived
 * updatable field reports E_FD2267 and stays as it is. */
void FDfldclr(FRAME *frame, int32_t mode, int32_t index);

/* Clears every field and display row of the frame; frcurfld becomes 0. */
int32_t FDclrflds(FRAME *frame);

/* ------------------------------------------------------------------ */
/* Error reporter and field extras.                                    */

/* Reports message `msgid` with `nargs` argument pointers (strings, or
 * pointers to 32-bit integers): keeps its low 16 bits and its laid-out
 * text, offers it to the application's error function, and unless that
 * takes it prints it. */
void ZRFDerror(int32_t msgid, int32_t nargs, ...);

/* Sets the last error number (low 16 bits); 0 also empties the text. */
void ZRFDsterr(int32_t number);
int32_t ZRFDgterr(void);
char *ZRFDgetGetErrorText(void);

/* Executes a statement at once (nothing for a null or empty text). */
void ZRFDesiExecSqlImm(const char *statement);

/* 1 when a database event is waiting for the session, else 0. */
int32_t ZRFDaeAlerterEvent(void);

/* Changes a field's (table null) or column's (entry {FD_COLUMN, column})
 * display format, keeping the formats not in use: 1 done, 0 refused after
 * its report. A new format may not be larger than the field's first. */
int32_t ZRFDfssFmtStructSetup(FRAME *frame, TABLEFLD *table, const char *format, FIELD *entry);

/* Takes the values in under the format in use, exchanges it with the
 * entry's and shows the values again: 0 done, 1 failed (E_FD1FEF). */
int32_t ZRFDcffChgFldFmt(FDFMTENTRY *entry, FRAME *frame, TABLEFLD *table, FIELD *field);

/* A simple field shrinks (or grows) by the difference of the sizes. */
void ZRFDshsSetHdrSize(int32_t old_lines, int32_t old_columns, int32_t new_lines,
                       int32_t new_columns, FIELD *entry);

/* The routine on a field, or on every used row of a column: 1, or 0 at
 * the first 0. */
int32_t ZRFDfctFldColTraverse(FRAME *frame, TABLEFLD *table, int32_t number, int32_t updatable,
                              FD_FIELD_CALLBACK routine, int32_t column);

/* Lays the visible columns of a table field out again. */
TABLEFLD *ZRFDtvcTblVisibilityChg(TABLEFLD *table);
void ZRFDmcvMakeColsVisible(FRAME *frame);
void ZRFDdvcDetermineVisCols(TABLEFLD *table);

/* *format = the format that fills the scroll buffer (the letters of
 * `fmtstr` and the buffer's width), built once under `tag`. */
void ZRFDssfSetScrollFmt(const char *fmtstr, FE_TAG tag, SCROLLFLD *scroll, FMT **format);

/* ------------------------------------------------------------------ */
/* Validation checks and derivation formulas.                          */
/*                                                                     */
/* A field's or column's flvalstr holds a validation check, or, when   */
/* its header has FD_FLD2_DERIVED, a formula. FDparse turns each into  */
/* a tree hung on flvalchk: a check tree (VL_NODE) or a derivation     */
/* tree (DRVNODE) with DERIVE links between sources and dependents.    */
/* Everything is allocated under the tag current while the form is     */
/* completed. A parse error is reported, then raised as FD_PARSE_ERROR */
/* from any depth, and ends that field's parse.                         */

#define FD_PARSE_ERROR 0x10A09   /* the exception that ends a field's parse */
#define FD_PARSE_MESSAGE_SIZE 1000   /* the parse message buffer */

/* Kinds of a check-tree node. */
#define VL_UNARY    1
#define VL_BINARY   2
#define VL_CONSTANT 3
#define VL_FIELD    4
#define VL_INLIST   5
#define VL_RESERVED 6   /* never built; evaluating it fails */
#define VL_COLUMN   7

/* Classes of a constant node (unary, binary and in-list nodes: 1). */
#define VL_CLASS_BOOLEAN 1
#define VL_CLASS_STRING  2   /* double-quoted, pattern-encoded */
#define VL_CLASS_INTEGER 3
#define VL_CLASS_FLOAT   4
#define VL_CLASS_PATTERN 6   /* single-quoted, for like */
#define VL_CLASS_DECIMAL 7

/* Operator codes of the check language. */
#define VL_OP_AND       1
#define VL_OP_OR        2
#define VL_OP_NOT       3
#define VL_OP_EQ        4
#define VL_OP_NE        5   /* "!=" and "<>" */
#define VL_OP_LT        6
#define VL_OP_LE        7
#define VL_OP_GT        8
#define VL_OP_GE        9
#define VL_OP_MINUS     11
#define VL_OP_ISNULL    12
#define VL_OP_ISNOTNULL 13
#define VL_OP_LIKE      14

/* Truth values of a check: a check passes unless it is false. */
#define VL_FALSE   0
#define VL_TRUE    1
#define VL_UNKNOWN 2

#define VL_LIST_FROM_DATABASE 0x1   /* vl_lflags: loaded from a column */

#define VL_NAME_MAX       32    /* bytes of a name */
#define VL_STRING_MAX     255   /* bytes between a string's quotes */
#define VL_DELIMITED_MAX  259   /* bytes of a delimited name, quotes included */
#define VL_NUMBER_MAX     255   /* characters of a numeric constant */
#define VL_STACK_DEPTH    150   /* states and values of a parse */

/* The 8-byte semantic value of a token or grammar symbol. */
typedef union ZRFV_VALUE {
    int32_t              i4;        /* an integer, or an operator code */
    double               f8;        /* a float */
    char                *name;      /* an allocated name */
    unsigned char       *string;    /* an allocated counted string: 16-bit count, bytes */
    DB_DATA_VALUE       *decimal;   /* the scanner's decimal value */
    struct VL_NODE      *check;     /* a check-tree node */
    struct VL_LIST      *list;      /* a list of constants */
    struct DRVNODE      *node;      /* a derivation-tree node */
} ZRFV_VALUE;

/* A coercion of an operand into the type its comparison takes; the
 * target's data receives the coerced operand at each evaluation. */
typedef struct VL_COERCION {
    int16_t        vc_fiid;
    DB_DATA_VALUE *vc_target;
} VL_COERCION;

/* A node of a check tree. */
typedef struct VL_NODE {
    int32_t vl_kind;              /* VL_UNARY .. VL_COLUMN */
    int32_t vl_class;             /* VL_CLASS_; 0 for field and column nodes */
    int16_t vl_fiid;              /* a comparison's function instance */
    struct VL_NODE *vl_left;      /* binary: left; in-list: the tested operand;
                                     column: its table field's node */
    union {
        struct VL_NODE *node;     /* binary: right; unary: the operand */
        struct VL_LIST *list;     /* in-list: the list */
        VL_COERCION    *coercion; /* field and column: the coercion, or null */
    } vl_right;
    union {
        int32_t        oper;      /* unary and binary: VL_OP_ */
        DB_DATA_VALUE  value;     /* constant: its value, data of its own */
        FIELD         *field;     /* field: the entry */
        int32_t        column;    /* column: the column number */
    } vl_payload;
} VL_NODE;

/* One element of a list of constants or of a column's values. */
typedef struct VL_ELEMENT {
    struct VL_ELEMENT *vle_next;
    DB_DATA_VALUE      vle_value;
    int16_t            vle_eqfiid;    /* "=" between the operand and this element; -1 none */
    DB_DATA_VALUE     *vle_target;    /* the operand coerced for this element, or null */
    int16_t            vle_cfiid;     /* that coercion */
} VL_ELEMENT;

typedef struct VL_LIST {
    VL_ELEMENT *vl_first;
    int32_t     vl_lclass;            /* class of the first element */
    int32_t     vl_lflags;            /* VL_LIST_FROM_DATABASE */
} VL_LIST;

/* Node types of a derivation tree. */
#define DRV_ICONST  0
#define DRV_FCONST  1
#define DRV_SCONST  2
#define DRV_PLUS    3
#define DRV_MINUS   4
#define DRV_MULT    5
#define DRV_DIV     6
#define DRV_EXP     7
#define DRV_UMINUS  8
#define DRV_MAX     9
#define DRV_MIN     10
#define DRV_AVG     11
#define DRV_SUM     12
#define DRV_COUNT   13
#define DRV_FIELD   14   /* a simple field */
#define DRV_COLUMN  15   /* a column of the current row */
#define DRV_DCONST  16

/* drvflags of a DERIVE. */
#define DRV_CONSTANT       0x1   /* reads only constants and constant derivations */
#define DRV_CONST_COMPUTED 0x2   /* the constant's value stands in the root */
#define DRV_AGGREGATES     0x4   /* the formula uses a column aggregate */
#define DRV_CURRENT_ROW    0x8   /* the formula reads columns of the current row */

#define AGG_CURRENT 0x1          /* aggflags: the results are current */

/* The first value slot's base in a compiled formula: slot k is base k + 8. */
#define DRV_FIRST_BASE 8

/* A node of a derivation tree; its result is allocated at parse time. */
typedef struct DRVNODE {
    int32_t         type;        /* DRV_ICONST .. DRV_DCONST */
    FIELD          *fld;         /* the simple field, or the table field */
    int32_t         colno;       /* the column, -1 for a simple field */
    DB_DATA_VALUE  *result;
    DB_DATA_VALUE  *cresult;     /* the value coerced for the parent, or null */
    ADI_FI_ENTRY   *fdesc;       /* operators: their instance */
    struct DRVNODE *left;
    struct DRVNODE *right;
    FLDHEAD        *agghdr;      /* aggregates: the aggregated column */
    int32_t         workspace;   /* aggregates: work-area bytes; -1 elsewhere */
    int16_t         fid;         /* aggregates: their instance */
    struct ADE_EXCB *drv_excb;   /* root: the compiled form, or null */
    int32_t         res_inx;     /* value slot of result */
    int32_t         cres_inx;    /* value slot of cresult */
    int16_t         coer_fid;    /* coercion from result to cresult */
} DRVNODE;

/* One aggregate kind over one column, shared by every formula using it. */
typedef struct AGGWORK {
    int32_t          reserved;
    DB_DATA_VALUE    result;
    ADF_AG_WORK      work;
    struct ADE_EXCB *excb;       /* the compiled aggregate */
} AGGWORK;

/* The aggregates computed over a column. */
typedef struct AGGINFO {
    uint32_t aggflags;           /* AGG_CURRENT */
    AGGWORK *cntagg;
    AGGWORK *maxagg;
    AGGWORK *minagg;
    AGGWORK *sumagg;
    AGGWORK *avgagg;
} AGGINFO;

/* Globals of libformsrtdata: the parse context. */
extern char          *vl_buffer;       /* the read position in the text */
extern FRAME         *vl_curfrm;       /* the frame being parsed */
extern FLDHEAD       *vl_curhdr;       /* the header being parsed */
extern FLDTYPEINFO   *vl_curtype;      /* its type part */
extern FLDHEAD       *ZRFVflhdr;       /* the header whose check is parsed */
extern int32_t        ZRFVxref;        /* 1: the check names another field */
extern char          *Lastok;          /* the text of the last token */
extern char           ZRFVfloat_str[240];   /* the text of the last decimal or float */
extern int32_t        vl_help;         /* 1 while no parse error is pending */
extern void          *vl_curval;       /* kept for outside callers */
extern int32_t        FDparscol;       /* the column being parsed */
extern FIELD         *ZRFVcfCurFld;    /* the entry being derived (a table field for a column) */
extern int32_t        ZRFVocOnlyCnst;  /* 1 while the formula names no field */
extern int32_t        ZRFVorcOprCnt;   /* operator nodes built */
extern int32_t        ZRFVodcOpdCnt;   /* value slots handed out */
extern void          *ZRFVddpDebugPrint;   /* non-null: the derivation trace is on */
extern int32_t        ZRFVcvConstVal;  /* 1 during constant evaluation */
extern DB_DATA_VALUE *ZRFVdc1DbvConst; /* the first scratch value of constant evaluation */
extern DB_DATA_VALUE *ZRFVdc2DbvConst; /* the second */
extern const int16_t  ZRFVdTokens[21]; /* the token numbers of the formula scanner */

/* The parsers' state (libformsrt): the look-ahead (-2 when none), the
 * syntax errors counted, the error flags the reporters set, the value of
 * the token just scanned, the kept values, and copies of each parser's
 * tables (the parsers read their own). */
extern int32_t    ZRFVvchar, ZRFVvnerrs, ZRFVverrflag;
extern ZRFV_VALUE ZRFVvlval, ZRFVvval, ZRFVvv[VL_STACK_DEPTH];
extern int16_t    ZRFVvexca[], ZRFVvact[], ZRFVvpact[], ZRFVvpgo[], ZRFVvr1[], ZRFVvr2[],
                  ZRFVvck[], ZRFVv1def[];
extern int32_t    ZRFVdchar, ZRFVdnerrs, ZRFVdeflag;
extern ZRFV_VALUE ZRFVdlval, ZRFVdval, ZRFVdv[VL_STACK_DEPTH];
extern int16_t    ZRFVdexca[], ZRFVdact[], ZRFVdpact[], ZRFVdpgo[], ZRFVdr1[], ZRFVdr2[],
                  ZRFVdck[], ZRFVd1def[];

/* The check scanner and parser. ZRFVvinit points the scanner at the
 * type part's text (1), or, short of any argument, at an empty text
 * (0). ZRFVvpParse hangs the tree on flvalchk and returns 0; every error
 * is raised. ZRFVvlex returns the next token, its value in ZRFVvlval. */
int32_t ZRFVvinit(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type);
int32_t ZRFVvpParse(void);
int32_t ZRFVvlex(void);
/* The class of the byte at p: 1 name start, 2 digit, 3 operator, 4 white
 * space, 5 any other. */
int32_t vl_chtype(const char *p);
/* The read position, advanced by one byte (never past the text's end). */
char *ZRFVgcGetChar(void);
/* A string, single-quoted pattern or delimited name whose opening quote
 * was read: the token (vl_delim: the allocated name, quotes kept). */
int32_t vl_string(void);
int32_t vl_vchstr(void);
char *vl_delim(void);
/* The token of a scanned string (single: a like pattern, else encoded
 * for pattern matching). */
int32_t vl_strcnv(const char *text, int32_t length, int32_t single);
/* Negates the decimal constant scanned last into `value` (the check
 * language's error when from_check, else the formula language's). */
void ZRFVndNegateDecimal(DB_DATA_VALUE *value, int32_t from_check);
/* With `on`, a double quote opens a delimited name instead of a string. */
void ZRFVsdsScanDelimString(int32_t on);
/* The parser's syntax-error report ("PARSER" and the text). */
void ZRFVveError(const char *text);

/* Check trees, built by the grammar's actions; each error is reported
 * and raised. `value` is the address of a token's value. */
VL_NODE *vl_maketree(ZRFV_VALUE *value, int32_t kind, int32_t class_, VL_NODE *left,
                     void *right);
VL_NODE *vl_mkattrtree(const char *name, int32_t kind, FIELD **entry_out);
VL_NODE *vl_mkcoltree(const char *table_name, const char *column_name);
/* The header of a table field's column by name, or null. */
FLDHEAD *vl_coltree(const char *column_name, FIELD *entry);
VL_LIST *vl_mklist(int32_t class_);
void vl_addlist(ZRFV_VALUE *value, int32_t class_);
/* The values of a database column, or null in a syntax-only parse. */
VL_LIST *vl_getlist(const char *table, const char *column, const char *owner);
/* Sets up a comparison of the two values (a list element's when
 * `element` is given): 1, or 0 after a report. */
int32_t vl_docoerce(DB_DATA_VALUE *left_value, DB_DATA_VALUE *right_value, VL_NODE *left_node,
                    VL_NODE *right_node, VL_NODE *op_node, VL_ELEMENT *element);
int32_t vl_lscoerce(VL_NODE *operand_node, VL_LIST *list);
/* The datatype's text of a value ("varchar(20)") into out
 * (AFE_TYPE_TEXT_SIZE bytes). */
void vl_typstr(const DB_DATA_VALUE *value, char *out);

/* Evaluation of a check. vl_evalfld: 1 when the value passes (or there
 * is no check), 0 when it fails (E_FD2199 or E_FD2198) or cannot be
 * evaluated. The others return 1 when evaluated, 0 when not; a truth
 * value or a value descriptor comes back through `result`. */
int32_t vl_evalfld(FLDTYPEINFO *type);
int32_t vl_evtree(void *result, VL_NODE *node);
int32_t vl_comp(VL_NODE *node, int32_t op, void *left, void *right);
int32_t vl_getval(VL_NODE *node, DB_DATA_VALUE *field_value, DB_DATA_VALUE *result);
int32_t vl_chklist(int32_t *result, DB_DATA_VALUE *value, VL_LIST *list);
/* The handler around each field's parse: FD_PARSE_ERROR unwinds to it. */
int32_t vl_except(struct EX_ARGS *signal);

/* The parse driver: 0 done, 1 after a report (frcurfld names the
 * failing field). */
int32_t FDparse(FRAME *frame);
void FDprstbl(FRAME *frame, FIELD *entry, TABLEFLD *table);
void FDprsreg(FRAME *frame, FIELD *entry, SIMPLEFLD *field);
void FDprsfld(FRAME *frame, FIELD *entry, FLDHEAD *header, FLDTYPEINFO *type);
/* The reporters: the parse message laid out, reported through ZRFDerror,
 * the parser's error flag set and the parse error raised. vl_par_error
 * reports E_FD206C with `format` and its text arguments; the others
 * report `code` with `count` argument pointers. */
void vl_par_error(const char *caller, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void vl_nopar_error(int32_t code, int32_t count, ...);
void ZRFVdpError(int32_t code, int32_t count, ...);
char *FDpar_str(void);
void ZRFVdsmDrvSetMsg(const char *text);
/* The marker that the parse loaded lists from the database. */
void ZRFDsgvSetGetlistVar(intptr_t value);
void *ZRFDggvGetGetlistVar(void);
/* With syntax-only parsing, parse errors are passed over. */
void ZRFDieIgnoreErrs(int32_t value);

/* The formula scanner and parser, as the check's. ZRFVdinit also starts
 * the trace of the formula. */
int32_t ZRFVdinit(FRAME *frame, FIELD *entry, FLDHEAD *header, FLDTYPEINFO *type);
int32_t ZRFVdpParse(void);
int32_t ZRFVdlex(void);
/* 1 name start, 2 digit, 3 operator, 4 the blank, 5 any other. */
int32_t ZRFVctCharType(const char *p);
int32_t ZRFVdsDrvString(void);
int32_t ZRFVdscDrvStrCnv(const char *text, int32_t length);
/* Reports a formula error after the form and the field: `count`
 * argument pointers follow. */
void ZRFVdeErr(int32_t code, int32_t count, ...);
void ZRFVdError(const char *text);
/* The form as formula errors name it. */
char *ZRFVdfnDrvFrmName(void);
/* Switches the derivation trace on (non-null) or off; returns p. */
void *ZRFVddfDeriveDbgFlg(void *p);

/* Derivation trees. */
DRVNODE *ZRFVmnMakeNode(int32_t type, ZRFV_VALUE *value, const char *name1, const char *name2);
DRVNODE *ZRFVmsMathSetup(int32_t op, DRVNODE *left, DRVNODE *right);
void ZRFVasAggSetup(DRVNODE *aggnode, const char *tablefield, const char *column);
void ZRFVcdChkDerive(DRVNODE *root);

/* Links, constant derivations and cycles. */
void ZRFVbsBuildSupport(DRVNODE *root);
void ZRFVsdsSetDeriveSource(DERIVE *derive, DRVNODE *node);
void ZRFVcpConstProp(FRAME *frame);
void ZRFVccConstChk(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type);
int32_t ZRFVdccDrvCircChk(FRAME *frame);
int32_t ZRFVdcdDrvChkDep(FLDHEAD *header);
int32_t ZRFVdrDrvReset(FRAME *frame);

/* The compiled form. */
void ZRFVcmnCompMathNode(DRVNODE *node);
void ZRFVcanCompAggNode(DRVNODE *aggnode, AGGWORK *aggwork, DB_DATA_VALUE *column);
DB_STATUS ZRFVcaiCallAdeInst(ADF_CB *cb, int16_t instance, int32_t segment, int32_t count,
                             ADE_CX_OPERAND *operands, int32_t *mask, int32_t *bad_operand);

/* Evaluation of a derived field or cell into target (null: computed
 * only): 0 done, 1 failed after a report (or quietly while aggregates are
 * off). */
int32_t ZRFVedEvalDerive(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type, DB_DATA_VALUE *target);
int32_t ZRFVfdeFastDrvEval(FRAME *frame, DRVNODE *root, FLDHEAD *header, DB_DATA_VALUE **value);
int32_t ZRFVddeDoDeriveEval(FRAME *frame, DRVNODE *node, FLDHEAD *header, DB_DATA_VALUE **value);
void ZRFVfcFindCol(FRAME *frame, DRVNODE *node);
int32_t ZRFVadfxhdlr(struct EX_ARGS *exception);

/* Column aggregates: 0 done, 1 failed. */
int32_t ZRFVcaCalcAgg(FRAME *frame, DRVNODE *node, FLDHEAD *header, AGGINFO *agginfo);
int32_t ZRFVeaEvalAgg(FRAME *frame, DRVNODE *node);

/* The derivation trace, written to "zrprtfrs.log" while it is on. */
void ZRFVdtDrvTrace(FRAME *frame, FIELD *entry, FLDHEAD *header, FLDTYPEINFO *type);
void ZRFVdtpDrvTracePrint(const char *text);
void ZRFVddDbgDump(DERIVE *derive);
void ZRFVdnDumpNode(DRVNODE *node);

/* ------------------------------------------------------------------ */
/* Routines of the form layer and of the terminal layer that it calls. */
/* Until the display code exists FTsetda and FTmarkfield show          */
/* nothing.                                                             */

/* Redisplays a field or cell from its value: the workstation's result,
 * 0 when there is none. */
int32_t FTfldupd(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row);
/* Applies display attributes to a field or cell on the screen. */
void FTsetda(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
             int32_t row, int32_t attributes);
/* Marks a field (a table field with column -1: all of it) changed. */
void FTmarkfield(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row);
/* Kept for callers: 1 when flag is 0, else 0. */
int32_t FTnewfrm(int32_t flag);
/* Blanks a scroll buffer and puts its start and cursor at its logical
 * start (the last byte for a right-to-left field). */
void ZRFTcsfClrScrollFld(SCROLLFLD *scroll, int32_t right_to_left);

/* ------------------------------------------------------------------ */
/* The display entry of the forms statements.                          */

/* Display kinds of FDinitsp. */
#define FD_DISPLAY_UPDATE 1   /* current values */
#define FD_DISPLAY_FILL   2   /* defaults */
#define FD_DISPLAY_QUERY  3   /* cleared for a query */

/* Starts a display of `frame` (it becomes frcurfrm, its current field 0):
 * the screen cleared when `clear` is set, the fields prepared for the
 * kind. 1, or 0 after E_FD1FC1 for an unknown kind. */
int32_t FDinitsp(FRAME *frame, int32_t clear, int32_t kind);
/* Fills a field or cell with its default text and redisplays it; the
 * part of a default that does not fit is reported (E_FD21D0) and left
 * out. A field without a default and with FD_FLD_KEEP_WITHOUT_DEFAULT is
 * left alone. FDaddinit gives 1. */
int32_t FDaddinit(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row);
void FDaddns(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row);
/* The kind of the display prepared last (0 before the first). */
int32_t FDcurdisp(void);
/* The current frame and display kind, saved around a nested display and
 * made current again; both give the kind. */
int32_t FDgetprev(FRAME **frame, int32_t *kind);
int32_t FDrstfrm(FRAME *frame, int32_t kind);
/* One pass of input on frcurfrm with the statements' activation options
 * and event record: the code that ended it, the field's entry activation
 * code (event word 11 set) before the pass when the cursor first lands on
 * the field, FRS_EV_MENU_KEY without a field to enter, or -1 after
 * E_FD1FC0 for another frame. */
struct FRS_CB;
int32_t FDputfrm(FRAME *frame, struct FRS_CB *control);
/* Redraws frcurfrm whole on its first enterable field: 1, or 0 after
 * E_FD1FC0 for another frame. */
int32_t FDredisp(FRAME *frame);

/* ------------------------------------------------------------------ */
/* Column aggregates and keeping derived fields current.               */

/* Invalidates a column's aggregate cache: mode 1 also those of every
 * column derived from it, down its dependents; mode 2 first those of its
 * sources, transitively, then as mode 1; mode 3 its own only. Other modes
 * and a header without a derivation record do nothing. */
void ZRFViaInvalidateAgg(FLDHEAD *column, int32_t mode);
void ZRFVliaLocInvalAgg(FLDHEAD *column, int32_t mode);

/* Brings a field (column -1) or a cell of the frame's derivation row up
 * to date, its sources first: 1 invalid, 2 unchanged, 3 derived or
 * validated now. */
int32_t ZRFDgdvGetDeriveVal(FRAME *frame, FIELD *entry, int32_t column);
/* Re-derives what depends on a field or cell: nonzero when a dependent
 * was left invalid. */
int32_t ZRFDsdvSetDeriveVal(FRAME *frame, FIELD *entry, int32_t column);
/* Marks a field or cell invalid and clears its display (a data-set row
 * not displayed: the bit only). */
void ZRFDidfInvalidDeriveFld(FRAME *frame, FIELD *entry, int32_t column);
/* Marks a field or cell valid and formats its value into its display. */
void ZRFDudfUpdateDeriveFld(FRAME *frame, FIELD *entry, int32_t column);
/* Validates a field or cell that is not derived, also a cell of a
 * data-set row that is not displayed: 1 valid, 0 not. */
int32_t ZRFDvsfValidateSrcFld(FRAME *frame, FIELD *entry, int32_t column);
/* Invalidates the caches of a table field's columns that feed aggregates
 * and flags the frame (FD_FRM_AGGREGATES). */
void ZRFDiaaInvalidAllAggs(FRAME *frame, TABLEFLD *table);
/* Re-derives the updatable fields that use aggregates when the frame is
 * flagged and not in query mode, hiding the form layer's messages. */
void ZRFDpadProcessAggDeps(FRAME *frame);
/* While on, a guarded field is derived all the same; returns on. */
int32_t ZRFDdsgDoSpecialGDV(int32_t on);
/* The error function of batch re-derivations: 0, the message is hidden. */
int32_t ZRFDdecDerErrCatcher(int32_t *error);

/* ------------------------------------------------------------------ */
/* Validation.                                                         */

#define FD_TITLE_SIZE     56     /* bytes of ZRFDftFldTitle */
#define FD_CONVERT_SIZE   4098   /* the conversion buffer's first size */

/* Globals of libformsrtdata: the title and name of the field being
 * validated; the conversion buffer (grown to the longest value); the
 * global options of the forms statements (their check bits, FRS_GL_CHECK_
 * of forms_control.h); the switch that lets FDrightcol move on without
 * validating. */
extern char ZRFDftFldTitle[FD_TITLE_SIZE];
extern char ZRFDfinFldInternalName[FD_NAME_SIZE];
extern char *ZRFDcdCvtData;
extern struct FRS_GLCB *ZRFDglcb;
extern int32_t FDvalvzk;

struct FRS_CB;
struct FRS_EVCB;

/* Converts a waiting field's or cell's display text into its value,
 * requires a mandatory value, evaluates its check and (with reformat)
 * formats the value back: 1 valid, 0 not after its report. A refused
 * text leaves the value and the state bits as they were. */
int32_t ZRFDvfValidateFld(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                          int32_t row, int32_t reformat);
/* Validates a field or cell and keeps what is derived from it current:
 * 1 valid, 0 not. FDnodata is the same; table traversals treat an empty
 * last row given to it specially. */
int32_t FDgetdata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row);
int32_t FDnodata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                 int32_t row);
/* The terminal layer's validation of an updatable field or cell it
 * leaves: 1 valid, 0 refused; *changed 1 when a dependent was left
 * invalid. A table field in query mode has its query text checked. */
int32_t FDvalidate(FRAME *frame, int32_t index, int32_t table, int32_t column, int32_t row,
                   int32_t *changed);
/* Reports a field's error: message `msgid` with a description of the
 * field and `count` (0 or 1) more arguments. */
void ZRFDfdeFldDataError(int32_t msgid, int32_t count, char *argument);
/* The handler around a conversion: overflows report E_FD21CE, underflow
 * E_FD21CF, and the conversion ends failed; others are passed on. */
int32_t FDadfxhdlr(struct EX_ARGS *exception);
/* Validates the current field or cell when the command of the control
 * block's event record asks for it: its activation code when the exit
 * activation applies, 0, or -1 when the value is refused. */
int32_t FDavchk(FRAME *frame, struct FRS_CB *control, int32_t query);
/* Validates a named simple field and hands out its value: 1, or 0 after
 * E_FD2008 (no such field), E_FD200C (a table field) or a refusal. */
int32_t FDgetfld(FRAME *frame, const char *name, DB_DATA_VALUE **value);
/* Hands out a cell's value, validated first when `validate` is set: 1 or
 * 0 (E_FD2041 for an unknown column). */
int32_t FDgetcol(int32_t validate, TABLEFLD *table, int32_t row, const char *column,
                 DB_DATA_VALUE **value);
/* Whole-form, query, field, row and cell checks: 1 passed, 0 not, the
 * failing field made current. */
int32_t FDchkfrm(FRAME *frame);
int32_t FDchkqry(FRAME *frame);
int32_t FDckffld(FRAME *frame, const char *name);
int32_t FDckqfld(FRAME *frame, const char *name);
int32_t FDckrow(TABLEFLD *table, int32_t row);
int32_t FDckcol(TABLEFLD *table, int32_t row, const char *column);

/* ------------------------------------------------------------------ */
/* Table-field cursor moves and row shifts.                            */

/* Resets a table field: every display row cleared and emptied, the mode
 * bits (FD_TBL_MODES) and the four codes stored, scroll state 6, the
 * current and last used rows and current column 0. 1. */
int32_t FDtblput(TABLEFLD *table, int32_t modes, int32_t down, int32_t up, int32_t third,
                 int32_t fill);
/* Settles the scroll state of updatable field index: a code for the
 * forms statements to scroll, or 0. */
int32_t FDfixstate(FRAME *frame, int32_t index);
/* Cursor moves by count rows or columns, validating what is left: the
 * down or up code when the data set must scroll, else 0. */
int32_t FDdownrow(TABLEFLD *table, int32_t count);
int32_t FDuprow(TABLEFLD *table, int32_t count);
int32_t FDrightcol(TABLEFLD *table, int32_t count);
/* Gives up the last used row. 1. */
int32_t FDlastrow(TABLEFLD *table);
/* Shifts display rows from `from` towards `to` (mapped): 1, or 0 for a
 * row outside the table. FDcopyup steps +1 when to >= from, else -1;
 * FDcopydown steps -1. The to row keeps its contents. */
int32_t FDcopytab(TABLEFLD *table, int32_t from, int32_t to);
void FDcopyup(TABLEFLD *table, int32_t from, int32_t to);
void FDcopydown(TABLEFLD *table, int32_t from, int32_t to);
void FDtblget(TABLEFLD *table);
void FDcopyrow(TABLEFLD *table);
/* Clears a row or one cell (null column: the current one): 1, or 0 for
 * a row outside the table or an unknown column. A derived column cannot
 * be cleared by FDclrcol (E_FD2267, 1). */
int32_t FDclrrow(TABLEFLD *table, int32_t row);
int32_t FDclrcol(TABLEFLD *table, int32_t row, const char *column);
/* The next FDclrrow also clears derived columns. */
void ZRFDndcNoDeriveClr(void);
/* While nonzero, FDclrrow keeps the text of columns with an edit mask. */
int32_t ZRFDscoSetCROpt(int32_t value);
/* Sets FDvalvzk; returns the value. */
int32_t FDvzkval(int32_t value);

/* ------------------------------------------------------------------ */
/* The current field.                                                  */

/* The first enterable updatable field from *index on, cyclically: its
 * index (also in *index), or -1 with *index and frcurfld 0. */
int32_t FDstart(FRAME *frame, int32_t *index);
/* Settles the current table field's row and column before a move. */
void FDtfsgfix(FRAME *frame, int32_t index);
/* The current field by exact name, or a column of a table field: 1, or 0
 * when there is none. */
int32_t FDgotofld(FRAME *frame, const char *name);
int32_t FDgotocol(FRAME *frame, TABLEFLD *table, const char *column);
/* Moves as the event record's command would for a statement: the new
 * current field. */
int32_t FDgotonext(FRAME *frame, struct FRS_EVCB *event);
/* Moves by a command from *index by count: a row move's code, or 0 with
 * frcurfld set. */
int32_t FDmove(int32_t command, FRAME *frame, int32_t *index, int32_t count);
/* Whether the picked position of the event record (words 13-15) may
 * take the cursor: 1 or 0. */
int32_t ZRFDgcGotoChk(FRAME *frame, struct FRS_EVCB *event);
/* The inquirable number of the event record's command (0 unknown). */
int32_t FDlastcmd(struct FRS_EVCB *event);
/* The pending scroll code: set (returning it), and taken (reset to 0). */
int32_t FDsetscroll(int32_t code);
int32_t FDchkscroll(void);

/* ------------------------------------------------------------------ */
/* Query operators and query values.                                   */

/* Separates a leading operator (FD_OP_) from a field's or cell's query
 * text into floper and, while the conversion switch is on, converts the
 * rest into the value; the text is the same afterwards. 1, or 0 when the
 * operand cannot be converted. */
int32_t FDqrydata(FRAME *frame, int32_t index, int32_t updatable, int32_t table, int32_t column,
                  int32_t row);
/* The conversion switch of FDqrydata (on at the start). */
void FDqrytest(int32_t on);
/* A named simple field with its query text checked, or null (E_FD2008,
 * E_FD200C, or a refused text); its value and its operator. FDqryop
 * answers 0 only for a null out argument. */
SIMPLEFLD *FDqryfdop(FRAME *frame, const char *name);
int32_t FDqryfld(FRAME *frame, const char *name, DB_DATA_VALUE **value);
int32_t FDqryop(FRAME *frame, const char *name, int32_t *oper);
/* Code 0 clears the field or cell; 1-6 put the operator's text in front
 * of its display text, taking its room from blanks the text ends or
 * begins with; other codes give 0, as does an operator the text has no
 * room for (reported as E_FD21D1, the text unchanged). */
int32_t FDputoper(int32_t code, FRAME *frame, int32_t index, int32_t mode, int32_t table,
                  int32_t column, int32_t row);
/* The raw display text of a simple field or of row 0 of a table field's
 * column: put 0 copies it into text (which holds the display width and a
 * NUL) and gives its end; put 1 writes text (cut to the display width)
 * and shows the field, giving text back. */
char *FDvzkraw(FRAME *frame, FIELD *entry, int32_t column, char *text, int32_t put);
/* Stores a value of the column's datatype and length into a cell and
 * shows it: the formatting result, or 0. */
int32_t FDputcol(TABLEFLD *table, int32_t row, const char *column, DB_DATA_VALUE *value);
/* The keystroke recovery file, opened and closed. */
void FDrcvalloc(const char *name);
void FDrcvclose(int32_t remove);
/* A query operator for a named field or cell (0 done, 1 failed); a
 * cell's operator read after its query text is checked (1 or 0); an
 * operator put into a cell (FDputoper's result, or 0). */
int32_t FDsetoper(FRAME *frame, const char *field, const char *column, int32_t row, int32_t oper);
int32_t FDcolop(TABLEFLD *table, int32_t row, const char *column, int32_t *oper);
int32_t FDinsqcol(TABLEFLD *table, int32_t row, const char *column, int32_t oper, int32_t given,
                  int32_t column_number);

/* ------------------------------------------------------------------ */
/* Query qualification.                                                */

/* One piece of a qualification handed to a sink. */
#define FD_QP_TEXT     1   /* qp_pointer: a NUL-terminated text */
#define FD_QP_PATTERN  2   /* qp_pointer: a DB_DATA_VALUE, a DRAL pattern */
#define FD_QP_VALUE    4   /* qp_pointer: a DB_DATA_VALUE */

typedef struct QUALPIECE {
    void *qp_pointer;
    char  qp_unused[3];
    char  qp_kind;          /* FD_QP_ */
} QUALPIECE;

/* A sink: nonzero ends the qualification with that status. */
typedef int32_t (*FD_QUALIFY_SINK)(void *user_argument, QUALPIECE *piece);

/* Checks the query text (a longtext value) of a field (and column) and,
 * with a sink, hands its qualification to fn piece by piece, the
 * comparisons named prefix "." attribute, in the DRAL (1) or SQL (2, or 3
 * with escape clauses) dialect; single takes the text as one value.
 * 0, 1 after a reported error (or a text ending in a connector),
 * FQ_NOTHING_TO_QUALIFY, E_FD21FD, E_FD21FC, or another status of a
 * look-up, a conversion or the sink. */
int32_t FDrngchk(FRAME *frame, const char *field, const char *column, DB_DATA_VALUE *text,
                 int32_t with_sink, const char *prefix, const char *attribute, int32_t single,
                 int32_t dialect, const char *first_piece, FD_QUALIFY_SINK fn, void *user_argument);
/* Sends text to the sink as one text piece: the sink's status. */
int32_t ZRFDrcsRangeCheckSuffix(const char *text, FD_QUALIFY_SINK fn, void *user_argument);

/* ------------------------------------------------------------------ */
/* The older frame layout: compiled frames of an older form compiler,   */
/* static data of the application. An older frame begins with its name  */
/* (a nonzero first byte). Words the conversion does not read are kept  */
/* as reserved members so that the records keep their order.            */

#define FD_OLD_NAME_SIZE 16

/* Datatype codes of an older type part. */
#define FD_OLD_INTEGER   1
#define FD_OLD_FLOAT     2
#define FD_OLD_CHARACTER 3

/* The header of an older field, table field or column. */
typedef struct OLDFLDHEAD {
    char    ofname[FD_OLD_NAME_SIZE];
    int32_t ofseq;
    int32_t ofreserved1;
    char   *oftitle;
    int32_t oftitx;
    int32_t oftity;
    int32_t ofposx;
    int32_t ofposy;
    int32_t ofmaxx;
    int32_t ofmaxy;
    int32_t ofreserved2;
    int32_t offlags;
} OLDFLDHEAD;

/* The type part of an older simple field or column. */
typedef struct OLDTYPEINFO {
    char   *ofdefault;
    int32_t oflength;
    int32_t ofwidth;          /* display width */
    int32_t ofdatax;
    int32_t ofdataln;         /* data width */
    int32_t ofdatatype;       /* FD_OLD_ code */
    int32_t ofreserved1;
    char   *ofvalstr;
    char   *ofvalmsg;
    int32_t ofreserved2;
    char   *offmtstr;
} OLDTYPEINFO;

typedef struct OLDFLDVALUE {
    int32_t ofreserved[4];
    int32_t ofdatay;          /* data line */
} OLDFLDVALUE;

typedef struct OLDREGFLD {
    OLDFLDHEAD  ofhdr;
    OLDTYPEINFO oftype;
    OLDFLDVALUE ofval;
} OLDREGFLD;

typedef struct OLDTFCOLUMN {
    OLDFLDHEAD  ofhdr;
    OLDTYPEINFO oftype;
} OLDTFCOLUMN;

typedef struct OLDTBLFLD {
    OLDFLDHEAD    ofhdr;
    int32_t       ofreserved1[6];
    int32_t       ofrows;     /* display rows */
    int32_t       ofreserved2;
    int32_t       ofcols;
    int32_t       ofreserved3;
    int32_t       ofstart;    /* first screen line of the rows */
    int32_t       ofrowlines; /* lines per row */
    int32_t       ofreserved4;
    OLDTFCOLUMN **offlds;
} OLDTBLFLD;

/* An entry of an older frame's field arrays. */
typedef struct OLDFIELD {
    int32_t oftag;            /* FD_REGULAR or FD_TABLE */
    union {
        OLDREGFLD *ofregfld;
        OLDTBLFLD *oftblfld;
    } of_var;
} OLDFIELD;

typedef struct OLDTRIM {
    int32_t otrmx;            /* column */
    int32_t otrmy;            /* line */
    char   *otrmstr;
} OLDTRIM;

typedef struct OLDFRAME {
    char       ofrname[FD_OLD_NAME_SIZE];
    OLDFIELD **ofrfld;        /* the updatable fields */
    int32_t    ofrfldno;
    OLDFIELD **ofrnsfld;      /* the display-only fields */
    int32_t    ofrnsno;
    OLDTRIM  **ofrtrim;
    int32_t    ofrtrimno;
    int32_t    ofrreserved1[8];
    int32_t    ofrmaxx;       /* width */
    int32_t    ofrmaxy;       /* height */
    int32_t    ofrposx;
    int32_t    ofrposy;
    int32_t    ofrreserved2[5];
    int32_t    ofrmflags;
} OLDFRAME;

/* A frame of the current layout built from an older one (passed as the
 * FRAME whose first byte is not 0), under the current tag; null when a
 * record cannot be built, when memory ran out, or for a field without a
 * name or body (a partly converted frame stays in the tag). */
FRAME *FDcvto60(FRAME *older);
/* One field entry of the new frame from an older one, or null. */
FIELD *FD60fldbld(FRAME *frame, OLDFIELD *older);
/* One trim item. */
TRIM *FD60trmbld(OLDTRIM *older);
/* Header, type part (1, or 0 when a format copy cannot be made) and
 * value part copied into the new records. */
void FD60hdrcp(OLDFLDHEAD *older, FLDHEAD *header);
int32_t FD60tycp(OLDTYPEINFO *older, FLDTYPEINFO *type);
void FD60valcp(OLDFLDVALUE *older, FLDVALUE *value);

/* ------------------------------------------------------------------ */
/* Test dumps, record prints and the fatal-exception handler.          */

/* Exceptions that end a forms program (FDhandler). */
#define FD_EX_ACCESS_FAULT     0x10A67
#define FD_EX_BUS_FAULT        0x10A03
#define FD_EX_KILLED           0x10A04
#define FD_EX_END_OF_INPUT     (-1)
#define FD_EX_ARITHMETIC       0x10A66
#define FD_EX_ARITHMETIC_OTHER 0x10A65

#define E_FQ000E_FATAL_END     0x37000E   /* the program ends after a fatal exception */
#define E_FQ000F_ACCESS_FAULT  0x37000F
#define E_FQ0010_BUS_FAULT     0x370010
#define E_FQ0011_KILLED        0x370011
#define E_FQ0012_END_OF_INPUT  0x370012
#define E_FQ0013_ARITHMETIC    0x370013

/* The screen-dump file of the test tools and the test communication file
 * of the forms statements' test set-up (libformsrtdata); null when none. */
extern FILE *fddmpfile;
extern FILE *ZRFDcommfile;

/* Makes a non-null file the screen-dump file. */
void FDdmpinit(FILE *file);
/* The screen-dump file, also into *file. */
FILE *FDvfrbfdmp(FILE **file);
/* A printf message (formatted into at most 2,004 bytes) written as a
 * newline, "%%", a blank and the text into each file that is open. */
void FDdmpmsg(const char *format, ...) __attribute__((format(printf, 1, 2)));
/* The screen image into each file that is open. */
void FDdmpcur(void);
/* A frame, a field entry (a table field: its address only) and a trim item
 * printed member by member on the standard output. */
void FDfrmdmp(FRAME *frame);
void FDflddmp(FIELD *entry);
void FDtrmdmp(TRIM *trim);
/* An exception handler for the outermost frame of a forms program: for the
 * fatal exceptions above the terminal is closed (or, with the forms not
 * active, E_FQ000E printed), the exception's message printed, the database
 * session ended and the process ended with status 1. Any other exception
 * is passed on (EX_RESIGNAL). */
int32_t FDhandler(struct EX_ARGS *exception);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
