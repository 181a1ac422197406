/* INQUIRE_FRS and SET_FRS: the attribute table that says which objects
 * take each attribute code and what value kind it carries, the selection
 * the attribute calls work on, the older name-driven interface's tables,
 * and the per-object handlers the attribute calls dispatch to. The tables
 * and globals are libformsrtdata's; the routines libformsrt's. In-memory
 * records only. */
#ifndef FORMS_INQUIRE_H
#define FORMS_INQUIRE_H

#include <stdint.h>

#include "fe_forms.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define FRS_OBJECT_COUNT    8    /* object codes 0 .. 7 */
#define FRS_ATTRIBUTE_COUNT 70   /* attribute codes 0 .. 69 */

/* One row of the attribute table, indexed by attribute code. */
typedef struct FSI_INFO {
    int32_t  fsi_name;       /* message number of the text naming the attribute */
    uint16_t fsi_flags;      /* FSI_SET, FSI_INQUIRE, FSI_OBJECT(object) */
    int16_t  fsi_set_kind;   /* FSI_KIND_...: what the set handler reads */
    int16_t  fsi_inq_kind;   /* what the inquire handler writes */
    int16_t  fsi_code;       /* the handler code (RT_H_...) */
} FSI_INFO;

#define FSI_SET            0x1
#define FSI_INQUIRE        0x2
#define FSI_OBJECT(object) (0x4 << (object))

/* Value kinds: a 4-byte integer (1 or 2), or a string: at most
 * FSI_SET_TEXT characters handed to a set handler, at most FSI_INQ_TEXT
 * written by an inquire handler (each with its terminator). */
#define FSI_KIND_INTEGER   1
#define FSI_KIND_INTEGER2  2
#define FSI_KIND_CHARACTER 3
#define FSI_SET_TEXT       255
#define FSI_INQ_TEXT       2000

extern const FSI_INFO ZRfsiinfo[FRS_ATTRIBUTE_COUNT];

/* Handler codes: what the per-object handlers switch on. */
#define RT_H_NAME          1    /* the forms system: terminal */
#define RT_H_NUMBER        2    /* the forms system: errorno */
#define RT_H_LENGTH        3
#define RT_H_TYPE          4
#define RT_H_FORMAT        5
#define RT_H_VALID         6
#define RT_H_TABLE         7
#define RT_H_MODE          8
#define RT_H_FIELD         9
#define RT_H_CHANGE        11
#define RT_H_TABLE_NAME    21
#define RT_H_ROWNO         22
#define RT_H_MAXROW        23
#define RT_H_LASTROW       24
#define RT_H_MAXCOL        25
#define RT_H_COLUMN        26
#define RT_H_DATAROWS      27
#define RT_H_VALIDATE_NEXT      40
#define RT_H_VALIDATE_PREVIOUS  41
#define RT_H_VALIDATE_MENU      42
#define RT_H_VALIDATE_KEYS      43
#define RT_H_VALIDATE_MENUITEM  44
#define RT_H_MENUMAP       45
#define RT_H_MAP           46
#define RT_H_LABEL         47
#define RT_H_MAPFILE       48
#define RT_H_PCSTYLE       49
#define RT_H_STATUSLINE    50
#define RT_H_VALIDATE_FRSKEY 51
#define RT_H_NORMAL        52
#define RT_H_REVERSE       53
#define RT_H_BLINK         54
#define RT_H_UNDERLINE     55
#define RT_H_INTENSITY     56
#define RT_H_COLOUR        57
#define RT_H_ACTIVATE_NEXT      58
#define RT_H_ACTIVATE_PREVIOUS  59
#define RT_H_COMMAND       60
#define RT_H_ACTIVATE_MENU      61
#define RT_H_ACTIVATE_KEYS      62
#define RT_H_ACTIVATE_MENUITEM  63
#define RT_H_DATATYPE      64
#define RT_H_ERRORTEXT     65
#define RT_H_STARTROW      66
#define RT_H_STARTCOLUMN   67
#define RT_H_CURSORROW     68
#define RT_H_CURSORCOLUMN  69
#define RT_H_ROWS          70
#define RT_H_COLUMNS       71
#define RT_H_TIMEOUT       72
#define RT_H_DISPLAYONLY   73
#define RT_H_INVISIBLE     74
#define RT_H_ACTIVATE_BEFORE 75
#define RT_H_SHELL         76
#define RT_H_LAST_FRSKEY   77
#define RT_H_EDITOR        78
#define RT_H_DERIVED       79
#define RT_H_DERIVATION    80
#define RT_H_DEC_PRECISION 81
#define RT_H_DEC_SCALE     82
#define RT_H_DEC_FORMAT    83
#define RT_H_GETMESSAGES   84
#define RT_H_NO_EFFECT     85
#define RT_H_EXISTS        86
#define RT_H_RENAME        87
#define RT_H_ACTIVE        88
#define RT_H_OUT_OF_DATA   89
#define RT_H_INPUTMASKING  90

/* The selection of the last ZRiqset (all zero at the start). */
extern int32_t   ZRsiobj;    /* object code */
extern RUNFRM   *ZRsirfrm;   /* the form of a field, table, column, row, row-column or menu */
extern FRAME    *ZRsifrm;    /* its frame */
extern TABLEFLD *ZRsitbl;    /* the table field of a column, row or row-column */
extern TBSTRUCT *ZRsitbs;    /* its run-time record */
extern FIELD    *ZRsifld;    /* its entry in the frame */
extern int32_t   ZRsirow;    /* the display row of a row or row-column selection */

/* A per-object handler: target and sub-target as the object's mapping
 * gives them, the handler code, and the value read (set) or written
 * (inquire). The result means nothing to the callers. */
typedef int32_t (*FRS_ATTR_HANDLER)(void *target, void *subtarget, int32_t code, void *value);

int32_t RTinqsys(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsetsys(void *target, void *subtarget, int32_t code, void *value);
int32_t RTinqfrm(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsetfrm(void *target, void *subtarget, int32_t code, void *value);
int32_t RTinqfld(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsetfld(void *target, void *subtarget, int32_t code, void *value);
int32_t RTinqtbl(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsettbl(void *target, void *subtarget, int32_t code, void *value);
int32_t RTinqcol(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsetcol(void *target, void *subtarget, int32_t code, void *value);
int32_t RTinqrow(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsetrow(void *target, void *subtarget, int32_t code, void *value);
int32_t RTinqrc(void *target, void *subtarget, int32_t code, void *value);
int32_t RTsetrc(void *target, void *subtarget, int32_t code, void *value);

/* The older interface: an object word and its attribute table of rows
 * {name, direction, datatype, handler code, handler}, each table ended by
 * an all-zero row; ZRfrsobjs ends with one too. */
#define FRS_OLD_INQUIRE 0
#define FRS_OLD_SET     1
#define FRS_OLD_FORM    1    /* object kinds */
#define FRS_OLD_FIELD   2
#define FRS_OLD_TABLE   3
#define FRS_OLD_COLUMN  4
#define FRS_OLD_FRS     5

typedef struct FRS_OLD_ATTR {
    const char *oa_name;
    int32_t oa_direction;          /* FRS_OLD_INQUIRE or FRS_OLD_SET */
    int32_t oa_datatype;           /* 30 integer, 32 character */
    int32_t oa_code;               /* handler code */
    FRS_ATTR_HANDLER oa_handler;
} FRS_OLD_ATTR;

typedef struct FRS_OLD_OBJECT {
    const char *oo_name;
    int32_t oo_kind;               /* FRS_OLD_... */
    const FRS_OLD_ATTR *oo_attributes;
} FRS_OLD_OBJECT;

extern const FRS_OLD_ATTR ZRattfrs[];
extern const FRS_OLD_ATTR ZRattform[];
extern const FRS_OLD_ATTR ZRatttbl[];
extern const FRS_OLD_ATTR ZRattfld[];
extern const FRS_OLD_ATTR ZRattcol[];
extern const FRS_OLD_OBJECT ZRfrsobjs[7];
extern const FRS_OLD_OBJECT *ZRcurobj;   /* the row the last ZRinqset chose, null before */

/* INQUIRE_FRS and SET_FRS without an indicator. */
int ZRstfrs(int attribute, const char *name, int row, int by_address, int host_type, int length,
            const void *value);
int ZRiqfrs(int by_address, int host_type, int length, void *variable, int attribute, const char *name,
            int row);
/* The handler code of an attribute code; 0 after E_FR_BAD_ATTRIBUTE
 * ("UNKNOWN") for a code outside 0 .. 69. */
int32_t ZRgetrtcode(int32_t attribute);
/* The old mode statement on the current form: 1, or 0 after an error. */
int ZRset30mode(const char *mode);
/* A key name (pf1 .. pf40, controla .. controlz, controlesc, controldel,
 * in any case) into its key code through *code: 1, or 0 for anything
 * else. */
int32_t ZRsicpfcnv(const char *name, int32_t *code);
/* The older interface's set and inquire without an indicator. */
int ZRfrsset(const char *attribute, int by_address, int host_type, int length, const void *value);
int ZRfrsinq(int by_address, int host_type, int length, void *variable, const char *attribute);

/* Lookups the forms statements share: the field of that name in the
 * form's frame, the form's table field, the table field's column (an
 * empty name: the current one); null when there is none. */
FIELD *RTgetfld(RUNFRM *form, const char *name);
TBSTRUCT *RTgettbl(RUNFRM *form, const char *name);
TFCOLUMN *RTgetcol(TABLEFLD *table, const char *name);
/* 1 when the form (an empty name: the current one) is a pop-up, else 0. */
int32_t RTispopup(const char *form);

/* What the handlers share. RTivalsys gives the activation-option switch
 * of a handler code (0 for a code without one); RTsvalsys stores 0 or 1
 * into it, other values ignored; RTvaldecode reads (set 0) or writes it
 * through *value: 1, or 0 for a code without a switch. */
int32_t RTivalsys(int32_t code);
void RTsvalsys(int32_t code, int32_t value);
int32_t RTvaldecode(int32_t set, int32_t code, int32_t *value);
/* The display bits a row-column's attribute value gives into *bits: 1 when
 * they are to be applied, 0 when nothing is to be done (after
 * E_FR_BAD_ATTR_VALUE for a value other than 0 or 1). */
int32_t RTrcdecode(int32_t code, int32_t value, int32_t *bits);
/* Key maps and labels of commands: 1, or 0 after an error. The results
 * take FSI_INQ_TEXT + 1 bytes. */
int32_t RTimap(int32_t command, char *result);
int32_t RTilabel(int32_t command, char *result);
int32_t RTsmap(int32_t command, int32_t key);
int32_t RTslabel(int32_t command, const char *text);
/* 1 for a command code (2000 .. 2029, 3000 .. 3024, 4000 .. 4067), else
 * 0 after E_FR_BAD_COMMAND. */
int32_t RTchkcmd(int32_t command);
/* The flag bit of colour 1 to 7 (0 for any other value); the colour whose
 * bit is the only colour bit of `flags`, else 0. */
int32_t RTselcolor(int32_t colour);
int32_t RTfindcolor(int32_t flags);
/* Shows a field's, or every display row of a column's, display
 * attributes from its flag word. */
void RTfldda(FRAME *frame, FIELD *entry, FLDHEAD *header);
void RTcolda(FRAME *frame, TABLEFLD *table, TFCOLUMN *column);
/* Keeps a value that nothing reads. */
void RTstspec(int32_t value);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
