/* The forms control block and the blocks it points to, which the forms
 * run-time statements build when the forms system starts and share with
 * the forms terminal layer and the form layer: the activation options, the
 * event record of the current display pass and the global options; the
 * table-field call-backs through which derived fields and aggregates reach
 * rows of a data set that are not on the screen; and the run-time
 * extension of an added form. In-memory records only: they never leave the
 * process. libformsrtdata holds the form layer's and the terminal layer's
 * pointers to them. */
#ifndef FORMS_CONTROL_H
#define FORMS_CONTROL_H

#include <stddef.h>
#include <stdint.h>

#include "adf.h"
#include "fe_forms.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* The table-field call-backs, six slots in this order. A cell is named
 * by the table field's entry and a column number; its row is the
 * frame's derivation row: a display row, or -1 for a data-set row that is
 * not displayed, which the call-backs then reach directly. */
typedef struct FRS_RFCB {
    /* ZRTBeaEntAct: nonzero when the table field's current data-set row
     * differs from the one recorded at the last entry activation. */
    int32_t (*rf_entact)(void);
    /* ZRTBgrGetRow: the frame's derivation row. */
    int32_t (*rf_getrow)(FRAME *frame);
    /* ZRTBgfGetFlags: the address of the cell's flag word. */
    int32_t *(*rf_getflags)(FRAME *frame, FIELD *entry, int32_t column);
    /* ZRTBgidGetIDBV: the cell's value. */
    DB_DATA_VALUE *(*rf_getdbv)(FRAME *frame, FIELD *entry, int32_t column);
    /* ZRTBasAggSetup: brings the column's cells of every display row up
     * to date and positions a walk over the data set; 0 when the walk may
     * start (an empty walk without a data set). */
    int32_t (*rf_aggsetup)(FRAME *frame, FIELD *entry, int32_t column);
    /* ZRTBanvAggNxVal: the next valid value of the walk into *slot, null
     * after the last. */
    void (*rf_aggnext)(DB_DATA_VALUE **slot);
} FRS_RFCB;

/* The activation options: eleven switches (0 off, 1 on), indexed by
 * FRS_AV_...: whether leaving a field on each kind of event validates it
 * first, and whether the field's exit activation is delivered. */
#define FRS_AV_VALIDATE_NEXT       0   /* starts at 1 */
#define FRS_AV_VALIDATE_PREVIOUS   1
#define FRS_AV_VALIDATE_MENU       2   /* the menu key and other commands */
#define FRS_AV_VALIDATE_MENUITEM   3
#define FRS_AV_VALIDATE_KEYS       4   /* frs keys */
#define FRS_AV_ACTIVATE_NEXT       5   /* starts at 1 */
#define FRS_AV_ACTIVATE_PREVIOUS   6
#define FRS_AV_ACTIVATE_MENU       7
#define FRS_AV_ACTIVATE_MENUITEM   8
#define FRS_AV_ACTIVATE_KEYS       9
#define FRS_AV_ACTIVATE_BEFORE     10  /* deliver field entry activations; starts at 1 */
#define FRS_AV_COUNT               11

typedef struct FRS_AVCB {
    int32_t av_switch[FRS_AV_COUNT];
} FRS_AVCB;

/* Event codes of the event record's first word (the terminal layer's
 * commands are negative too). */
#define FRS_EV_END_DISPLAY (-1)
#define FRS_EV_NEXT_FIELD  (-29)
#define FRS_EV_PREV_FIELD  (-30)
#define FRS_EV_MENU_KEY    (-40)
#define FRS_EV_MENU_ITEM   (-47)
#define FRS_EV_FRS_KEY     (-48)
#define FRS_EV_TIMEOUT     (-52)
#define FRS_EV_FIELD_PICK  (-53)
#define FRS_EV_TRIM_PICK   (-54)
#define FRS_EV_DB_EVENT    (-58)

/* The event record of a display pass: seventeen 32-bit words, the tenth
 * split into four bytes (68 bytes, each member at its word's offset). */
typedef struct FRS_EVCB {
    int32_t event;             /* 0: the event or command that ended input */
    int32_t pass_word;         /* 1: the terminal layer's, within a pass */
    int32_t item;              /* 2: menu item position, function-key or trim number */
    int32_t activation;        /* 3: activation code still to be delivered */
    int32_t view_column;       /* 4: viewport column offset */
    int32_t view_row;          /* 5: viewport row offset */
    int32_t cursor_column;     /* 6 */
    int32_t cursor_row;        /* 7 */
    int32_t timeout;           /* 8: seconds for the next read, 0 none; survives a restore */
    char validate;             /* byte 36: 0 no, 1 yes, 2 as the activation options say */
    char activate;             /* byte 37: the same for the activation */
    char pending;              /* byte 38: the next pass delivers word 3 at once */
    char delivered;            /* byte 39: the event's own activation code was handed over */
    int32_t last_event;        /* 10: word 0 at the end of the last pass */
    int32_t entry_activation;  /* 11: the pass ended on a field entry activation */
    int32_t deriving;          /* 12: derived fields may be computed; survives a restore */
    int32_t field;             /* 13: field number of a goto or a locator pick */
    int32_t column;            /* 14 */
    int32_t row;               /* 15 */
    char key_find[4];          /* byte 64: a character handed back with a key find, terminated */
} FRS_EVCB;

/* The word index of the derivation switch. */
#define FRS_EV_DERIVING 12

#ifdef __cplusplus
#define FRS_CONTROL_ASSERT(condition, why) static_assert(condition, why)
#else
#define FRS_CONTROL_ASSERT(condition, why) _Static_assert(condition, why)
#endif
FRS_CONTROL_ASSERT(sizeof(FRS_EVCB) == 68, "the event record is 68 bytes");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, event) == 0, "word 0");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, pass_word) == 4, "word 1");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, item) == 8, "word 2");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, activation) == 12, "word 3");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, view_column) == 16, "word 4");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, view_row) == 20, "word 5");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, cursor_column) == 24, "word 6");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, cursor_row) == 28, "word 7");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, timeout) == 32, "word 8");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, validate) == 36, "byte 36");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, activate) == 37, "byte 37");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, pending) == 38, "byte 38");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, delivered) == 39, "byte 39");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, last_event) == 40, "word 10");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, entry_activation) == 44, "word 11");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, deriving) == 4 * FRS_EV_DERIVING, "word 12");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, field) == 52, "word 13");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, column) == 56, "word 14");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, row) == 60, "word 15");
FRS_CONTROL_ASSERT(offsetof(FRS_EVCB, key_find) == 64, "byte 64");
FRS_CONTROL_ASSERT(sizeof(FRS_AVCB) == 44, "eleven switches");

/* The keystroke intercept: called with the event code, the key type, the
 * key's character bytes and 1 inside a menu; answers FRS_KS_DROP,
 * FRS_KS_FUNCTION_KEY_0 or anything else to go on. */
typedef int32_t (*FRS_KEYSTROKE_INTERCEPT)(int32_t event, int32_t key_type, char *characters,
                                           int32_t in_menu);
#define FRS_KS_DROP           1   /* the key is dropped */
#define FRS_KS_FUNCTION_KEY_0 2   /* function key 0 is reported */

/* Bits of the global options' first word. */
#define FRS_GL_SHELL         0x01   /* the shell key is allowed */
#define FRS_GL_EDITOR        0x02   /* the editor key is allowed (set at the start) */
#define FRS_GL_NO_MESSAGES   0x04   /* field input suppresses the filtered messages */
#define FRS_GL_KEY_FIND      0x08   /* key find in browsed table fields */
#define FRS_GL_OUT_OF_DATA_0 0x20   /* out-of-data message modes */
#define FRS_GL_OUT_OF_DATA_2 0x40
#define FRS_GL_ARROWS_LEAVE  0x80   /* the arrow keys may leave a field */

/* Bits of the global options' fifth word: what the form layer validates. */
#define FRS_GL_CHECK_FORM   0x01
#define FRS_GL_CHECK_ROW    0x02
#define FRS_GL_CHECK_TABLE  0x04
#define FRS_GL_CHECK_FIELD  0x08
#define FRS_GL_CHECK_COLUMN 0x10

/* The global options. */
typedef struct FRS_GLCB {
    int32_t options;                     /* FRS_GL_... */
    FRS_KEYSTROKE_INTERCEPT intercept;   /* the keystroke option, null when none */
    int32_t function_key_0;              /* activation code of function key 0, nonzero while
                                            the intercept is in force */
    int32_t unused;
    int32_t checking;                    /* FRS_GL_CHECK_... */
} FRS_GLCB;

/* The forms control block (ZRfrscb): the three blocks, in this order. */
typedef struct FRS_CB {
    FRS_AVCB *activation_options;
    FRS_EVCB *event;
    FRS_GLCB *global_options;
} FRS_CB;

/* The run-time extension of an added form (the frame's frres2): ten
 * 32-bit words. */
typedef struct FRRES2 {
    int32_t last_field;      /* 0: the field last entered, for entry activation; -1 none */
    int32_t entry_row;       /* 1: the row of that entry in a table field */
    int32_t entry_column;    /* 2: its column */
    int32_t reserved3;       /* 3: the form layer's */
    int32_t keep_entry;      /* 4: 1 skips recording row and column once */
    int32_t derive_row;      /* 5: the display row a derivation or validation works on,
                                -1 a data-set row not displayed */
    int32_t derive_record;   /* 6: that data-set row's number */
    int32_t mode;            /* 7: the form's display mode (5 query) */
    int32_t reserved8;       /* 8: the form layer's */
    int32_t height;          /* 9: the frame's height when it was added */
    /* The terminal layer's locator map of the form: height line heads,
     * the free line entries, height line tails and the free rectangles
     * (2 x height + 2 pointers under the form's tag); null until the form
     * is first built on a terminal with a locator. */
    void **locator_map;
} FRRES2;
FRS_CONTROL_ASSERT(offsetof(FRRES2, height) == 36, "ten words, then the locator map");

/* A menu the forms statements hand to the terminal layer: its items, the
 * group of them on the menu line and the windows it is shown in. */
#define FT_MENU_MAX_ITEMS 25

typedef struct MENUITEM {
    char *mu_text;           /* the name, optionally ";" and an explanation */
    void (*mu_proc)(void);   /* called when the item is chosen, or null */
    int32_t mu_value;        /* returned when chosen */
    int32_t mu_flags;        /* FT_MUITEM_... */
    int32_t mu_start;        /* start and end column on the menu line, -1 when not shown */
    int32_t mu_end;
    char *mu_explanation;    /* shown by the ring style */
} MENUITEM;

#define FT_MUITEM_GROUP_END 0x1     /* ends a group and begins the next */
#define FT_MUITEM_ALONE     0x10    /* the group is this item alone */
#define FT_MUITEM_CUT       0x100   /* wider than the line: shown cut */
#define FT_MUITEM_HIDDEN    0x200   /* never shown */

struct TDWINDOW;

typedef struct MENUHDR {
    char *mu_line;                  /* a ready-made menu line, or null */
    MENUITEM *mu_items;             /* ends with an item whose text is null */
    int32_t mu_flags;               /* FT_MENU_... */
    struct TDWINDOW *mu_inputwin;   /* where the response is typed */
    struct TDWINDOW *mu_window;     /* the menu line */
    int32_t mu_first;               /* the group shown: first and last item */
    int32_t mu_last;
    int32_t mu_count;               /* items */
    int32_t mu_statements[2];       /* the forms statements' */
    int32_t mu_left_mark;           /* column of "<", or -1 */
    int32_t mu_right_mark;          /* column of ">", or -1 */
    int32_t mu_colon;               /* column of ": " while a response is read, or -1 */
    int32_t mu_statements2;         /* the forms statements' */
} MENUHDR;

#define FT_MENU_EMPTY_OK  0x1     /* an empty response is accepted */
#define FT_MENU_FORGET    0x8     /* the ring style lays it out afresh after a choice */
#define FT_MENU_POPUP     0x10    /* may be shown as a pop-up menu */
#define FT_MENU_RELAYOUT  0x20    /* the layout is recomputed before display */
#define FT_MENU_GROUPS    0x40    /* the items do not fit one line */
#define FT_MENU_RELAYOUT2 0x80
#define FT_MENU_ONLY      0x100   /* the form has no fields */

/* The form-layer hooks: the sixteen routines the forms statements hand to
 * the forms terminal layer when it starts (fdutprocs), each slot a routine
 * of its own type (fe_formsterm.h). The terminal layer counts the slots
 * from 1, the forms statements from 0; the array is indexed from 0. */
typedef void (*FT_PROC)(void);
#define FT_PROC_GETHDR        0    /* slot 1: FTgethdr, a field's header */
#define FT_PROC_GETTYPE       1    /* slot 2: FTgettype, its type part */
#define FT_PROC_GETVAL        2    /* slot 3: FTgetval, its value part */
#define FT_PROC_GETERR        3    /* slot 4: FTgeterr, the forms error routine */
#define FT_PROC_RNGCHK        4    /* slot 5: FTrngchk, a query text into a qualification */
#define FT_PROC_VALFLD        5    /* slot 6: FTvalfld, validates a field or cell */
#define FT_PROC_DMPMSG        6    /* slot 7: FTdmpmsg, a line of the dump files */
#define FT_PROC_DMPCUR        7    /* slot 8: FTdmpcur, the screen into the dump files */
#define FT_PROC_FIELDVAL      8    /* slot 9: FTfieldval, a value into its display text */
#define FT_PROC_SQLEXEC       9    /* slot 10: FTsqlexec, runs a statement at once */
#define FT_PROC_INVALIDATEAGG 10   /* slot 11: ZRFTiaInvalidateAgg */
#define FT_PROC_PROCESSAGGDEPS 11  /* slot 12: ZRFTpadProcessAggDeps */
#define FT_PROC_INVALIDALLAGGS 12  /* slot 13: ZRFTiaaInvalidAllAggs */
#define FT_PROC_GOTOCHK       13   /* slot 14: ZRFTgtcGoToChk */
#define FT_PROC_LASTDSROW     14   /* slot 15: ZRFTldrLastDsRow, may be null */
#define FT_PROC_DSRECORDS     15   /* slot 16: ZRFTdsrDSRecords, may be null */
#define FT_PROC_COUNT         16

/* The hook table the forms statements fill (libformsrtdata; every slot
 * null until then). */
extern FT_PROC fdutprocs[FT_PROC_COUNT];

/* The form layer's pointers (libformsrtdata), null until the forms system
 * starts. */
extern FRS_RFCB *ZRFDrfcb;
extern struct FRS_EVCB *ZRFDevcb;

/* The terminal layer's copies of the control block's pointers
 * (libformsrtdata; null until the forms terminal layer starts). */
extern FRS_AVCB *ZRFTavcb;
extern FRS_EVCB *ZRFTevcb;
extern FRS_GLCB *ZRFTglcb;

/* Installs the keystroke intercept of the global options (null: none) and
 * returns the one it replaces. */
FRS_KEYSTROKE_INTERCEPT ZRFRkeystroke(FRS_KEYSTROKE_INTERCEPT intercept);

/* Removes an added form that is not displayed (a form built at run time
 * with its own tag): 1 removed, 0 not found or displayed. */
int ZRdelfrm(const char *form);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
