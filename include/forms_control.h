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
#include "fe_memory.h"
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
    /* The data-set row under the cursor at the last field entry, and the
     * data-set row a derivation works on while derive_row is -1
     * (forms_tables.h); null when none. */
    struct TBROW *entry_dsrow;
    struct TBROW *derive_dsrow;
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
struct NESTMU_SAVE;

typedef struct MENUHDR {
    char *mu_line;                  /* a ready-made menu line, or null */
    MENUITEM *mu_items;             /* ends with an item whose text is null */
    int32_t mu_flags;               /* FT_MENU_... */
    struct TDWINDOW *mu_inputwin;   /* where the response is typed */
    struct TDWINDOW *mu_window;     /* the menu line */
    int32_t mu_first;               /* the group shown: first and last item */
    int32_t mu_last;
    int32_t mu_count;               /* items */
    struct MENUHDR *mu_outer;       /* a nested menu: the menu it replaced */
    struct NESTMU_SAVE *mu_nested;  /* what the nested menu begun on this one put aside */
    int32_t mu_left_mark;           /* column of "<", or -1 */
    int32_t mu_right_mark;          /* column of ">", or -1 */
    int32_t mu_colon;               /* column of ": " while a response is read, or -1 */
    int32_t mu_active;              /* items not hidden */
} MENUHDR;

#define FT_MENU_EMPTY_OK  0x1     /* an empty response is accepted */
#define FT_MENU_FORGET    0x8     /* the ring style lays it out afresh after a choice */
#define FT_MENU_POPUP     0x10    /* may be shown as a pop-up menu */
#define FT_MENU_RELAYOUT  0x20    /* the layout is recomputed before display */
#define FT_MENU_GROUPS    0x40    /* the items do not fit one line */
#define FT_MENU_RELAYOUT2 0x80
#define FT_MENU_ONLY      0x100   /* the form has no fields */
#define FT_MENU_MADE      0x1     /* the forms statements: the header is made */
#define FT_MENU_SUBMENU   0x10    /* the forms statements: the menu of a menu-only display */

/* Item flags the forms statements set: how choosing the item validates
 * the current field and delivers its exit activation. */
#define FT_MUITEM_VALIDATE     0x2
#define FT_MUITEM_NO_VALIDATE  0x4
#define FT_MUITEM_AV_VALIDATE  0x8     /* as the activation options say */
#define FT_MUITEM_ACTIVATE     0x20
#define FT_MUITEM_NO_ACTIVATE  0x40
#define FT_MUITEM_AV_ACTIVATE  0x80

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

/* ------------------------------------------------------------------ */
/* The forms statements' own records: one RUNFRM per added form, with  */
/* its table fields' TBSTRUCT records, its frs-key and command         */
/* activations and the event record it keeps while another form is on */
/* top.                                                                 */

/* The forms control block, null until the first start (libformsrtdata). */
extern FRS_CB *ZRfrscb;

#define FRS_FRSKEY_COUNT  68   /* frs keys 1 to 68 */
#define FRS_COMMAND_COUNT 11   /* command positions 0 to 10 */
#define FRS_MENU_SLOTS    26   /* menu items, 25 usable */
#define FRS_NAME_SIZE     32   /* a form, field or table name */

/* An frs key's activation: code -1 when none; validate and activate 0 no,
 * 1 yes, 2 as the activation options say. */
typedef struct FRSKEY_ACT {
    char   *fk_explanation;
    int16_t fk_code;
    char    fk_validate;
    char    fk_activate;
} FRSKEY_ACT;

/* A command position's activation: bound 1 once declared in this
 * display, code -1 when none. */
typedef struct FRS_COMMAND_ACT {
    int16_t ca_bound;
    int16_t ca_code;
} FRS_COMMAND_ACT;

/* Table-field states and modes of a TBSTRUCT. */
#define TB_STATE_NEW       0
#define TB_STATE_INIT      1
#define TB_STATE_STATEMENT 2   /* a row statement is running */
#define TB_STATE_LOAD      3
#define TB_STATE_UNLOAD    4
#define TB_STATE_INSERT    5
#define TB_STATE_DISPLAY   6   /* the display loop */
#define TB_STATE_PUTROW    7   /* a putrow on the row of an unload loop */
#define TB_MODE_QUERY      0x100
#define TB_MODE_READ       0x200
#define TB_MODE_UPDATE     0x400
#define TB_MODE_FILL       0x800

struct TBDATASET;

/* The run-time record of a table field of an added form. */
typedef struct TBSTRUCT {
    char     *tb_name;            /* lower case, under the form's tag */
    TABLEFLD *tb_descriptor;
    struct TBDATASET *tb_dataset; /* null until the first inittable */
    int32_t   tb_rows_shown;      /* display rows showing a data-set row */
    int32_t   tb_window;          /* display rows */
    int32_t   tb_current;         /* display row (from 1) last addressed, 0 none */
    int32_t   tb_state;           /* TB_STATE_... */
    int32_t   tb_mode;            /* TB_MODE_... */
    int32_t   tb_scroll_up;       /* activation past the bottom, 0 none */
    int32_t   tb_scroll_down;     /* activation past the top, 0 none */
    struct TBSTRUCT *tb_next;
} TBSTRUCT;

/* Display modes of a RUNFRM (and of its frame's FRRES2). */
#define RT_MODE_NONE     0
#define RT_MODE_UPDATE   1
#define RT_MODE_FILL     2
#define RT_MODE_READ     3
#define RT_MODE_FORMDATA 4
#define RT_MODE_QUERY    5

/* Flags of a RUNFRM. */
#define RT_MENU_PENDING   0x1   /* the next pass shows the menu at once */
#define RT_NO_PASS_YET    0x2   /* displayed, no pass run */
#define RT_DEFERRED       0x4   /* a database event was delivered; the next pass returns the deferred result */

/* Frame flags the display loop keeps besides the form layer's. */
#define FD_FRM_NOTHING_CHOSEN 0x20000   /* the last menu choice gave nothing */

/* An added form. */
typedef struct RUNFRM {
    char     *rf_name;              /* lower case, under the form's tag */
    struct RUNFRM *rf_next;         /* the added-form list, newest first */
    struct RUNFRM *rf_below;        /* the display stack: the form under it */
    FRAME    *rf_frame;
    MENUHDR  *rf_menu;
    FRS_COMMAND_ACT *rf_commands;   /* FRS_COMMAND_COUNT */
    TBSTRUCT *rf_tables;            /* newest first */
    int32_t   rf_menu_items;        /* items of this display's menu; 0 no menu */
    int32_t   rf_mode;              /* RT_MODE_... */
    int32_t   rf_field_cursor;      /* the form-data loop's next field */
    int32_t  *rf_fsinfo;            /* null only for a display placeholder */
    FRSKEY_ACT *rf_frskeys;         /* FRS_FRSKEY_COUNT */
    int32_t   rf_flags;             /* RT_... */
    FRS_EVCB *rf_event;             /* the saved event record */
    int32_t   rf_saved_flags;       /* frmflags, frposx and frposy before the display */
    int32_t   rf_saved_posx;
    int32_t   rf_saved_posy;
    int32_t   rf_timeout_code;      /* 0 none */
    int32_t   rf_dbevent_code;      /* 0 none */
    int32_t   rf_deferred_code;
    int32_t   rf_deferred_result;
} RUNFRM;

/* What a nested menu puts aside of the menu it replaces, under the nested
 * menu's own memory tag: field and column activations, scroll activations,
 * the frs-key slots, the item count, the saved event record, and the
 * time-out, interrupt, database-event and deferred codes. */
typedef struct NESTMU_ACT {
    struct NESTMU_ACT *na_next;
    FLDHEAD *na_field;
    int32_t  na_exit;
    int32_t  na_entry;
} NESTMU_ACT;

typedef struct NESTMU_SCROLL {
    struct NESTMU_SCROLL *ns_next;
    TBSTRUCT *ns_table;
    int32_t   ns_up;
    int32_t   ns_down;
} NESTMU_SCROLL;

typedef struct NESTMU_SAVE {
    FE_TAG         nm_tag;
    NESTMU_ACT    *nm_fields;
    NESTMU_SCROLL *nm_scrolls;
    FRSKEY_ACT    *nm_frskeys;
    int32_t        nm_menu_items;
    FRS_EVCB       nm_event;
    int32_t        nm_timeout_code;
    int32_t        nm_interrupt;
    int32_t        nm_dbevent_code;
    int32_t        nm_deferred_code;
    int32_t        nm_deferred_result;
    int32_t        nm_deferred;        /* RT_DEFERRED of the form */
} NESTMU_SAVE;

/* Added forms and the display stack (libformsrtdata). */
extern RUNFRM *ZRrootfrm;     /* newest added form */
extern RUNFRM *ZRstkfrm;      /* top of the display stack */
extern RUNFRM *ZRfrmio;       /* the form field statements address */
extern int32_t ZRresult;      /* the last pass's activation code */
extern FRAME  *ZRprev;        /* the frame the screen last showed */
extern int32_t ZRFRpfwp;      /* 1 when the form popped last was a pop-up */
extern char    ZRFRpfnPrevFormName[FRS_NAME_SIZE + 1];
extern int32_t ZRexted_submu; /* a menu-only display ended */
extern int32_t form_mu;       /* 1 while menus address the displayed form */
extern int32_t ZRfromfnames;  /* the top form ran the form-data loop */
extern int32_t ZRUFlfiLocateFormInit;   /* the form image file was located */
extern int32_t ZRFRtovTmOutVal;         /* the menu-only display's time-out code */
extern const char ZRvalcomms[FRS_COMMAND_COUNT];   /* command characters */
extern struct FT_TERMINFO frterminfo;
#define FRS_DUMP_BUFFER_SIZE 1001   /* the menu line while keystrokes are recorded */
extern char dmpbuf[FRS_DUMP_BUFFER_SIZE];
extern FT_PROC ZRFDldrLastDsRow;
extern FT_PROC ZRFDdsrDSRecords;
/* Areas kept for programs that refer to them, zero-filled; the system
 * does not use them. */
extern char ZRfrcommno[64];
extern char ZRfruser[32];
extern char ZRfrdba[32];
extern char ZRfrusername[32];
extern char ZRfrdebuglist[256];

/* With-clause parameters (libformsrtdata): the largest id plus one, -1
 * until built; and the current set, one value record per id. */
typedef struct FRS_PARM_VALUE {
    int32_t pv_type;        /* 30 integer, 31 float, 21 string */
    int32_t pv_length;
    union {
        int64_t pv_integer;
        double  pv_float;
        char   *pv_string;
    } pv_value;
} FRS_PARM_VALUE;
extern int32_t ZRFR_maxpid;
extern FRS_PARM_VALUE **ZRFR_gparm;

/* The start and end of the forms system. */
int32_t ZRsctlblk(void);
int32_t initfd(FRS_CB *frscb, FRS_RFCB *rfcb);
void ZR_fend(int32_t suspend);
int32_t ZRFRlphLibqPromptHandler(char *prompt, int32_t no_echo, char *reply, int32_t length);

/* Added forms: ZRUFgtfGetForm returns 0 on success, 1 on failure. */
struct LOCATION *ZRUFlcfLocateForm(void);
int32_t ZRUFgtfGetForm(struct LOCATION *location, const char *name);
int32_t ZRaddrun(FRAME *frame, const char *name);
void ZRFRaffAddFrmFrres2(FRAME *frame);
FRAME *ZRfindfrm(const char *name);
int32_t ZRisfrm(void);
int32_t ZRFRrarunfrmactive(RUNFRM *form);
RUNFRM *RTfindfrm(const char *name);
RUNFRM *RTgetfrm(const char *name);
int32_t RTchkfrs(RUNFRM *form);
int32_t *ZRfsinit(FE_TAG tag);
void ZRfrsvars(int32_t *record);

/* The display loop. */
int32_t RTsetmode(int32_t initialise, RUNFRM *form, const char *mode);
int32_t RTgetmode(RUNFRM *form, char *buffer);
int32_t ZRavchk(RUNFRM *form);
int32_t ZRpopfrm(const char *name);
int32_t ZRrebld(void);
int32_t ZRstartfrm(void);
void ZRFRuthUnsetTFHighlight(RUNFRM *form);
void ZRFRroldform(RUNFRM *form);
int32_t ZRtputfrm(FRAME *frame);
TBSTRUCT *ZRtget(FRAME *frame, FIELD *field);
TBSTRUCT *ZRtfind(RUNFRM *form, const char *name);

/* Errors, activations and the screen. */
void ZRsetferr(int32_t number);
int32_t ZRFRerr(void);
void ZRresfrsk(void);
int32_t ZRFRgtoGetTOact(void);
void ZRerrdisp(char *text);
int32_t ZRboxerr(const char *title, const char *text);

/* Field input and output beside the calls of generated code: the get and
 * put without an indicator, the error filter of field input while
 * messages are off (0 for a filtered number, else the number), and a
 * field's data area on the screen (lines 0 when the width is 0). */
int ZRretfield(int by_address, int host_type, int length, void *address, const char *field);
int ZRsetfield(const char *field, int by_address, int host_type, int length, const void *value);
int32_t ZRFRgmoGetmsgsOff(int32_t *number);
void ZRFRfsz(FIELD *field, int32_t *row, int32_t *column, int32_t *lines, int32_t *width);

/* Query mode: a field's operator into an integer variable, without an
 * indicator. */
int ZRgetqry(int by_address, int host_type, int length, void *address, const char *field);

/* Qualifications and the query-by-forms tool's ranges. The builder
 * arguments go to FDrngchk unchanged. The statements return 0 when done
 * (or the builder's result) and 1 when a form, field, column or format
 * is missing; ZRrvalid gives FTrvalid's result (0 for a form not added),
 * ZRrnxtrow FTrnxtrow's, ZRvzkval FTvzkval's, ZRvzkclr its value. The
 * row-by-row statements read the ranges of ZRvzkfrm (set by
 * ZRrgetinit); ZRclrvzk keeps ZRvzkclr's value. */
extern FRAME *ZRvzkfrm;
extern int32_t ZRclrvzk;
int ZRgetquery(const char *form, const char *field, const char *column, const char *prefix,
               const char *attribute, int32_t single, int32_t dialect, const char *first_piece,
               FD_QUALIFY_SINK builder, void *user_argument);
int ZRqryfield(const char *field, const char *prefix, const char *attribute, int32_t single,
               int32_t dialect, const char *first_piece, FD_QUALIFY_SINK builder, void *user_argument);
int ZRrngget(const char *field, const char *column, const char *prefix, const char *attribute,
             int32_t single, int32_t dialect, const char *first_piece, FD_QUALIFY_SINK builder,
             void *user_argument);
int ZRinitsp(const char *form, int32_t argument, int32_t kind);
int ZRvzkutil(const char *form, FRAME **frame);
int ZRrnginit(const char *form);
int ZRrngend(const char *form);
int ZRunrng(const char *form);
int ZRrngon(const char *form);
int ZRrnglast(const char *form);
int ZRrgetinit(const char *form);
int ZRrvalid(const char *form, void (*routine)(FLDHEAD *header, void *user_argument), void *user_argument,
             int32_t dialect);
int ZRrnxtrow(const char *field);
int ZRvzkval(int32_t value);
void ZRvzkraw(const char *form, const char *field, int32_t length, char *buffer, int32_t put);
void ZRvzkgetraw(const char *form, const char *field, int32_t length, char *buffer);
void ZRvzkputraw(const char *form, const char *field, int32_t length, char *buffer);
int32_t ZRvzkclr(int32_t value);

/* Parameter lists: a get or put routine in the argument order of
 * ZRgetfldio or ZRputfldio, and the optional transforms (null: none). A
 * put transform gives the value to pass for a variable; a get transform
 * stores a value read into a buffer into the variable. 1 when every item
 * was handled, 0 otherwise; a null format or array gives 1. */
typedef int (*FRS_GET_ROUTINE)(short *indicator, int by_address, int host_type, int length, void *address,
                               const char *name);
typedef int (*FRS_PUT_ROUTINE)(const char *name, short *indicator, int by_address, int host_type, int length,
                               const void *value);
typedef void *(*FRS_PUT_TRANSFORM)(int host_type, int length, void *variable);
typedef void (*FRS_GET_TRANSFORM)(int host_type, int length, void *buffer, void *variable);
int ZRretparam(FRS_GET_ROUTINE get, const char *format, void *arguments, FRS_GET_TRANSFORM transform);
int ZRsetparam(FRS_PUT_ROUTINE put, const char *format, void *arguments, FRS_PUT_TRANSFORM transform);

/* Messages and prompts beside the calls of generated code. ZRSmessage
 * formats its message as printf does; ZRprmthdlr asks and stores the
 * reply into the host value (0 stored, else 1); ZRneprompt and ZRdoprompt
 * ask into a C string without and with echo; ZRFRbserror checks a pop-up
 * geometry {start row, start column, rows, columns} (0 good, 1 reported);
 * ZRFRceCatchError keeps quiet the one number its caller set. The older
 * entry points show a message line or a field editor's error; each
 * returns 1. */
struct ZR_HOST_VALUE;
int ZRSmessage(const char *format, ...) __attribute__((format(printf, 1, 2)));
int32_t ZRprmthdlr(const char *prompt, struct ZR_HOST_VALUE *host, int32_t echo);
int ZRneprompt(const char *prompt, char *buffer);
int ZRdoprompt(const char *prompt, char *buffer);
int32_t ZRFRbserror(const int32_t *geometry, int32_t rows, int32_t columns, const char *word);
int32_t ZRFRceCatchError(int32_t *number);
int scrmsg(const char *text, ...);
int winerr(const char *text, ...);
int wwinerr(const char *text, ...);
int swinerr(const char *text, int add_suffix, ...);

/* With-clause parameters. */
void ZRFRgpinit(void);
void ZRFRgpfree(void);

/* Activations and menus. */
extern int32_t ZRFRIOIntOpt;   /* the next frs-key declaration may name key 0 */
extern int32_t ZRmenuptr;      /* items declared so far in the current menu declaration */
/* Stores the time-out of the next reads (event-record word 8), 0 to 32767;
 * a value outside is clamped after E_FD1FE7. Returns the value stored. */
int32_t ZRFRstvSetTmoutVal(int32_t seconds);
int ZRfrskact(int key, const char *explanation, int validate, int code);
int ZRactfld(const char *field, int code);
int ZRactmenu(const char *text, const char *explanation, int validate, int code);
int ZRactmu(const char *text, int code);
int ZRnactmenu(const char *text, const char *explanation, int validate, int activate, int code);
int ZRissubmu(void);
MENUHDR *ZRgtcurmu(void);
int32_t ZRishelp(int32_t flag);
/* The chosen position (event-record word 2) as an item of `menu`: 0 with
 * its code in *code and word 3, 1 after 0x390158 when no shown item is
 * there. */
int32_t ZRmumatch(MENUHDR *menu, FRS_EVCB *event, int32_t *code);
int32_t ZRFRmrMenuReformat(void);
void ZRFRrmReformatMenu(int32_t on);
int32_t ZRaddact(FE_TAG tag, NESTMU_ACT **list, int32_t exit_code, int32_t entry_code, FLDHEAD *field);
/* The menu object's set and inquire handlers: rename (87) and active
 * (88): a rename's value is the new text, an active value points to
 * 0 (hide) or 1 (show); 1 handled, 0 otherwise or after an error. */
int32_t ZRRTsetmu(RUNFRM *form, const char *item, int32_t attribute, const void *value);
int32_t ZRRTinqmu(RUNFRM *form, const char *item, int32_t attribute, int32_t *result);

/* The forms test flags: 1 opens the files ZR_FRSFLAGS names ("-*test",
 * "-d dump", "-i recovery", "-z input,output"), nothing in a child of a
 * test run (multp set); 0 closes them. A bad word is reported on standard
 * output, the process pauses 2 seconds and the words before it stay in
 * effect. */
void ZRtestfrs(int32_t start);
/* Kept for programs that call them; they do nothing. */
void ZRtstbeg(void);
void ZRtstend(void);
/* The key-map file last given to the set statement (libformsrtdata;
 * an empty text at first), and its setter, which keeps a copy. */
extern char *ZRsimapfile;
void ZRmapfile(const char *name);

/* The table-field call-backs of FRS_RFCB (their slots above). */
int32_t ZRTBeaEntAct(void);
int32_t ZRTBgrGetRow(FRAME *frame);
int32_t *ZRTBgfGetFlags(FRAME *frame, FIELD *entry, int32_t column);
DB_DATA_VALUE *ZRTBgidGetIDBV(FRAME *frame, FIELD *entry, int32_t column);
int32_t ZRTBasAggSetup(FRAME *frame, FIELD *entry, int32_t column);
void ZRTBanvAggNxVal(DB_DATA_VALUE **slot);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
