/* The forms terminal layer (libformsrt): shows forms on the terminal. It
 * reaches the form layer only through the sixteen form-layer hooks that
 * the forms statements hand over at start-up; builds a form's trim, fields
 * and table fields into its window and registers every clickable object
 * in the form's locator map; keeps the display list of the forms on the
 * screen, places pop-up forms and rebuilds the screen from the bottom up.
 * The globals are those of libformsrtdata.
 *
 * Results: as each routine says. Positions are 0-based lines and columns
 * of a form unless a routine says otherwise. */
#ifndef FE_FORMSTERM_H
#define FE_FORMSTERM_H

#include <stdint.h>
#include <stdio.h>

#include "fe_fieldedit.h"
#include "fe_forms.h"
#include "fe_keys.h"
#include "fe_window.h"
#include "forms_control.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Messages of the forms terminal layer (facility 0x3D) ---- */

#define E_FT000A_NO_GRAPHICS      0x3D000A   /* no graphics package to control (fatal) */
#define E_FT0003_NO_FORM          0x3D0003   /* no form to build */
#define E_FT0004_FIELD_WINDOW     0x3D0004   /* form, field: no window for the field */
#define E_FT0005_DATA_WINDOW      0x3D0005   /* form, field: no window for its data */
#define E_FT0006_TABLE_WINDOW     0x3D0006   /* form, table field: no window for it */
#define E_FT0007_CELL_WINDOW      0x3D0007   /* form, table field: no window for a cell */
#define E_FT003C_NOT_DISPLAYED    0x3D003C   /* form: not on the display list (fatal) */
#define E_FT003D_POPUP_WINDOW     0x3D003D   /* form: no window for the pop-up (fatal) */
#define E_FT003E_POPUP_INSIDE     0x3D003E   /* form: no window inside its border (fatal) */
#define E_FT0008_NO_MENU_ITEM     0x3D0008   /* the number: no such menu item */
#define E_FT0009_NO_RESPONSE      0x3D0009   /* no menu item was chosen */
#define E_FT003F_AMBIGUOUS        0x3D003F   /* the response: it begins more than one item */
#define E_FT0040_NO_SUCH_ITEM     0x3D0040   /* the response: no item begins with it */
#define E_FT0017_TOO_WIDE_TO_EDIT 0x3D0017   /* the width: the field is too wide for the system editor */
#define E_FT0018_NO_EDIT_FILE     0x3D0018   /* the editor's temporary file cannot be made */
#define E_FT0019_STARTING_EDITOR  0x3D0019   /* written while the editor starts */
#define E_FT001A_EDITOR_FAILED    0x3D001A   /* the editor could not run or failed */
#define E_FT001B_EDIT_UNREADABLE  0x3D001B   /* the edited file cannot be read back */
#define E_FT001C_TOO_MANY_LINES   0x3D001C   /* the edited text has more lines than the field */
#define E_FT001D_EDIT_TOO_LONG    0x3D001D   /* the edited text is longer than the field holds */

/* Plain texts. */
#define FT_TEXT_CONTINUE_KEY      0x103D0001 /* the key that continues after an error */
#define FT_TEXT_MORE_KEY          0x103D0002 /* the key that opens an error's long text */
#define FT_TEXT_NO_MORE_KEY       0x103D0003 /* shown when no key opens it */
#define FT_TEXT_VALUE_TOO_LONG    0x103D000F /* the value does not fit its field */
#define FT_TEXT_KEY_FIND_OFF      0x103D0011 /* the word of ZR_FRS_KEYFIND that switches key find off */
#define FT_PROMPT_PRINT_FILE      0x3D000B   /* the prompt for the file of a screen picture */
#define E_FT000C_PRINT_OPEN       0x3D000C   /* the file: it cannot be opened for the picture */
#define FT_TEXT_PRINT_NEW         0x3D000D   /* the file: the picture goes into a new file */
#define FT_TEXT_PRINT_APPEND      0x3D000E   /* the file: the picture is added at its end */
#define E_FT000F_NOTHING_TO_PRINT 0x3D000F   /* there is no screen to print */
#define E_FT0010_PRINT_CLOSE      0x3D0010   /* the file: closing it failed */
#define E_FT0011_PRINT_FAILED     0x3D0011   /* the print command failed */
#define FT_TEXT_PRINTER           0x103D000E /* the file name that means the printer */
#define FT_TEXT_HINT_KEY          0x10A1001E /* the word before the continue key */
#define FT_TEXT_PRESS_RETURN      0x10A10080 /* the key prompt of boxes */

/* ---- The form-layer hooks ---- */

typedef FLDHEAD *(*FT_GETHDR_HOOK)(FIELD *entry);
typedef FLDTYPEINFO *(*FT_GETTYPE_HOOK)(FIELD *entry);
typedef FLDVALUE *(*FT_GETVAL_HOOK)(FIELD *entry);
/* form, field number, table flag (1: a cell, with column and row), column,
 * row, *dependents changed; 1 valid, 0 not. */
typedef int32_t (*FT_VALFLD_HOOK)(FRAME *form, int32_t fieldno, int32_t table, int32_t column,
                                  int32_t row, int32_t *changed);
typedef void (*FT_DMPCUR_HOOK)(void);
/* form, field number, list mode, table flag, column, row; 1 or 0. */
typedef int32_t (*FT_FIELDVAL_HOOK)(FRAME *form, int32_t fieldno, int32_t list, int32_t table,
                                    int32_t column, int32_t row);
typedef void (*FT_SQLEXEC_HOOK)(const char *statement);
typedef void (*FT_INVALIDATEAGG_HOOK)(FLDHEAD *column, int32_t mode);
typedef void (*FT_PROCESSAGGDEPS_HOOK)(FRAME *form);
typedef void (*FT_INVALIDALLAGGS_HOOK)(FRAME *form, TABLEFLD *table);
typedef int32_t (*FT_GOTOCHK_HOOK)(FRAME *form, FRS_EVCB *event);
typedef int32_t (*FT_LASTDSROW_HOOK)(void *table_run);
typedef int32_t (*FT_DSRECORDS_HOOK)(void *table_run);

/* The range check (slot 5), FDrngchk's type: form, field name, column
 * name (null for a simple field), the query text (counted text), 1 to
 * produce the qualification through the sink, comparison prefix and
 * attribute, the single-value form, dialect (0 for the terminal layer's
 * checks), first piece, sink and its argument. 0 valid,
 * FQ_NOTHING_TO_QUALIFY nothing to qualify, anything else invalid (the
 * hook has reported why). */
typedef int32_t (*FT_RNGCHK_HOOK)(FRAME *form, const char *field, const char *column, DB_DATA_VALUE *text,
                                  int32_t with_sink, const char *prefix, const char *attribute, int32_t single,
                                  int32_t dialect, const char *first_piece, FD_QUALIFY_SINK fn, void *user_arg);

/* The terminal layer's copies of the hook table (FTgeterr, slot 4, and
 * FTdmpmsg, slot 7, are declared in "fe_keys.h"); null until FTprocinit. The range check (slot
 * 5) is kept as handed over; its caller gives it its type. */
extern FT_GETHDR_HOOK FTgethdr;
extern FT_GETTYPE_HOOK FTgettype;
extern FT_GETVAL_HOOK FTgetval;
extern FT_PROC FTrngchk;
extern FT_VALFLD_HOOK FTvalfld;
extern FT_DMPCUR_HOOK FTdmpcur;
extern FT_FIELDVAL_HOOK FTfieldval;
extern FT_SQLEXEC_HOOK FTsqlexec;
extern FT_INVALIDATEAGG_HOOK ZRFTiaInvalidateAgg;
extern FT_PROCESSAGGDEPS_HOOK ZRFTpadProcessAggDeps;
extern FT_INVALIDALLAGGS_HOOK ZRFTiaaInvalidAllAggs;
extern FT_GOTOCHK_HOOK ZRFTgtcGoToChk;
extern FT_LASTDSROW_HOOK ZRFTldrLastDsRow;
extern FT_DSRECORDS_HOOK ZRFTdsrDSRecords;

/* Copies the sixteen slots of `table` into the hook variables in slot
 * order and takes a fresh memory tag for the key labels. */
void FTprocinit(FT_PROC *table);

/* ---- Windows of the forms ---- */

extern TDWINDOW *FTfullwin;    /* the full-screen form window, FTwmaxy x FTwmaxx */
extern TDWINDOW *FTcurwin;     /* record-only sub-windows of it, aimed at one */
extern TDWINDOW *FTutilwin;    /*   field, data area or cell at a time */
extern TDWINDOW *ZRFTdatwin;   /* the record of field windows (FTgetwin) */
extern TDWINDOW *FTwin;        /* the window of the form now displayed */
extern int32_t FTwmaxy;        /* lines and columns of the form windows' storage */
extern int32_t FTwmaxx;
extern int32_t ZRFTscScreenCleared;   /* 1: the screen was cleared; the next redraw repaints */

/* A routine that gives the window of a layout drawn under the forms when
 * the display is rebuilt (the forms editor's), or null. */
typedef TDWINDOW *(*FT_LAYOUT_CALLBACK)(void);
extern FT_LAYOUT_CALLBACK ZRFTdvl;

extern FRAME *FTfrm;   /* the form of the running display pass */

/* ---- The menu line ---- */

extern MENUHDR *ZRFTcurmenu;   /* the menu now on the menu line */
extern int32_t ftshmumap;      /* 1: key labels follow the item names */
extern int32_t mutype;         /* the menu style; 2 the ring */
extern int32_t mu_where;       /* 1: the menu line is at the top of the screen */
extern int32_t mu_popup;       /* menus with a ready-made line may pop up */
extern int32_t mu_statline;    /* kept for other programs */
extern int32_t mubutton;       /* 1: the button style of the workstation menus */
extern int32_t FTuselotus;     /* the lotus-style switch */
extern TDWINDOW *MUswin;       /* the submenu window */
extern TDWINDOW *MUsdwin;      /* the record of its box and text */
extern char *ZRFTmpbMenuPrintBuf;   /* the caller's copy of the menu line, or null */

/* Makes the menu line's windows (the ring style's through FTinring): 0, or
 * 1 when one cannot be made. */
int32_t FTmuinit(void);
int32_t FTinring(void);
int32_t FTvismenu(void);           /* 1 while a menu is shown */
int32_t ZRFTmiMenuInx(void);       /* the shown menu's first item */
void FTvisclumu(void);             /* the menu line's cursor to its start, refreshed */
void FTdmpmu(void);                /* the menu line into the recovery file */
/* Shows `menu` on the menu line (null: clears the line): 1 shown, 0 when
 * the workstation took it or its input window could not be placed. */
int32_t FTputmenu(MENUHDR *menu);
/* Cuts the item texts at ";" and lays the items out in groups that fit
 * the line (FT_MUITEM_GROUP_END, _ALONE, _CUT; FT_MENU_GROUPS); 1. */
int32_t FTmulimits(MENUHDR *menu);
/* Draws the group from first to last: 1, or 0 when no room is left for
 * the response. */
int32_t FTdispmenu(MENUHDR *menu);
/* Shows the next (">") or previous ("<") group, wrapping at the ends. */
void FTshiftmenu(MENUHDR *menu, const char *direction);
void FTnxtset(MENUHDR *menu);      /* the group's last item from its first */
void FTprvset(MENUHDR *menu);      /* its first item from its last */
/* The label of the key bound to the frs key whose activation value is
 * `value`, or null. */
char *FTflfrsmu(int32_t value);
void FTsetmmap(int32_t flag);      /* key labels after item names on (1) or off */
int32_t FTinqmmap(void);
void FTgtrefmu(void);              /* redraws the menu line from its own text */

/* Reads the user's choice from the menu line: the chosen item's value
 * (its procedure called, the event record FRS_EV_MENU_ITEM with the
 * value in `activation` and the item's number among the shown items in
 * `item`), an frs key's value, FRS_EV_TIMEOUT, or 0 for an accepted empty
 * response or the menu key of a display without menu. A response that
 * begins no item, or more than one, is reported and read again. */
int32_t FTgetmenu(MENUHDR *menu, FRS_EVCB *event);
/* 1 when `response` does not begin `name`, 2 when it is a proper prefix,
 * 3 when they are equal, letters compared without regard to case. */
int32_t prefix(const char *response, const char *name);
/* Reports `message` with `argument` and puts the menu line back. */
void uerror(MENUHDR *menu, int32_t message, const char *argument);
/* The item the menu-item key in `event->item` names, counting shown items
 * only: 0 with its value in *value (its procedure called), or 1 with
 * E_FT0008 when there is no such item. */
int32_t FTmumap(MENUHDR *menu, int32_t *value, FRS_EVCB *event);
/* A chosen or typed response into the dump and recovery files. */
void mu_outmenu(const char *text);
/* Registers the routine the comment line's "$_debug" calls (null: none). */
void FTdbginit(void (*routine)(void));
/* The wait of a display with no menu: Return, the menu key, an frs key
 * or the time-out ends it; other keys ring the bell. */
void ZRFTofOnlyFrskeys(TDWINDOW *window, FRS_EVCB *event);
/* Shifts the shown menu by a scroll key: -44 left, others right. */
void ZRFTsmShiftMenu(int32_t code);

/* ---- Menu styles ---- */

/* Chooses the menu style from ZR_MENU ("ring", "ring,nofunc" without key
 * labels, "gui", "button", "classic") and the ring's place from
 * ZR_RING_WHERE ("top", else the bottom); no routine of the system calls
 * it, so the classic line is the default. */
void FTmuset(void);
/* Makes the ring's windows: 0, or 1 when one cannot be made. */
int32_t FTinring(void);
/* Shows `menu` as a ring with the choice closed; 1. */
int32_t FTputring(MENUHDR *menu);
/* Reads a choice on the ring: the chosen item's value (the event record
 * FRS_EV_MENU_ITEM, value in `activation`, index in `item`), 0 for the
 * menu key or after a shift, FRS_EV_TIMEOUT, or an frs key's value. */
int32_t ZRFTgetring(MENUHDR *menu, FRS_EVCB *event);
/* Shifts the ring's window by a scroll key (-44 back, others forward);
 * the next ZRFTgetring then returns 0 at once. */
void FTringShift(int32_t code);
/* The ring's six attributes: while choosing, after the choice, a kept
 * value, the current item, the scroll marks, the explanation line; -1
 * keeps one. */
void FTsetring(int32_t choosing, int32_t chosen, int32_t kept, int32_t current, int32_t marks,
               int32_t explanation);
int32_t FTislotus(void);           /* FTuselotus */
int32_t *FTlotusinp(void);         /* the lotus input word */
void ZRFTsnfSetNbrFields(int32_t count);   /* keeps the shown form's field count */
/* A boxed submenu of the item texts, `width` columns wide, centred above
 * the bottom line: the chosen item's text, or null for the menu key. */
char *FTsubmenuinp(MENUHDR *menu, int32_t width);
/* Moves a highlight over the window's rows (j, k, line feed, vertical
 * tab): the row Return chose, or -1 for the menu key. */
int32_t FTsmuget(TDWINDOW *window);
/* While keystrokes are recorded: the menu line's text (at most 1000
 * characters) into ZRFTmpbMenuPrintBuf and the recovery file. */
void mu_trace(MENUHDR *menu);
/* The menu windows' width for the wide (1) or narrow column mode. */
void ZRFTmscMenuSizeChg(int32_t wide);

/* ---- The locator map ---- */

/* Kinds of the objects of the map. */
#define FT_LOC_FIELD       0   /* a simple field: index the field number */
#define FT_LOC_CELL        1   /* a table-field cell: the table field, row, column */
#define FT_LOC_TRIM        3   /* a trim item: index its number */
#define FT_LOC_SCROLL_UP   4   /* a table field's bottom border line */
#define FT_LOC_SCROLL_DOWN 5   /* the line above its first data row */

/* One rectangle per object (lines and columns inclusive, in the form) and
 * one line entry per object and line it covers. */
typedef struct FT_LOC_RECT {
    TD_LOCATOR_RECT area;
    struct FT_LOC_RECT *next_free;
} FT_LOC_RECT;

typedef struct FT_LOC_LINE {
    FT_LOC_RECT *rectangle;
    int32_t kind;
    int32_t index;
    int32_t row;
    int32_t column;
    struct FT_LOC_LINE *next;
} FT_LOC_LINE;

/* Empties the form's map, its entries and rectangles kept for reuse; the
 * first call allocates it under the form's tag (running out of memory is
 * fatal). Nothing for a form without a run-time extension. */
void ZRFTacsAllocCoordStruct(FRAME *form);

/* Registers an object of `kind` covering height x width from (line,
 * column); ignored for a negative index and on lines outside the map. */
void ZRFTrfoRegFormObj(FRAME *form, int32_t kind, int32_t line, int32_t column, int32_t height,
                       int32_t width, int32_t index, int32_t row, int32_t col);

/* Turns a locator report (its screen line and column in the first two
 * words) into an event of the display loop for the current form FTfrm:
 * FRS_EV_FIELD_PICK with the field (and row and column of a cell),
 * FRS_EV_TRIM_PICK with the trim number, -32 or -33 for the scroll lines
 * of the current table field, else event 0. */
void ZRFTfldFrmLocDecode(KEYSTROKE *keystroke, FRS_EVCB *event);

/* The menu line's decoder of locator reports. */
void ZRFTmldMenuLocDecode(KEYSTROKE *keystroke, FRS_EVCB *event);

/* ---- Building forms ---- */

extern int32_t samefrm;   /* 1 while the form built is the one last built into FTwin */
extern FRAME *FTiofrm;    /* the form whose window field output goes to */

/* Builds `form` into `window` (null: FTfullwin): trim, fields and table
 * fields, announced to the emulator and registered in the locator map.
 * `is_new` is 1 when the form is first put on the screen; `layout_only`
 * draws every field, invisible ones too, without values, and tells
 * nobody. 0, or 1 when there is no form or the windows cannot grow. */
int32_t FTbuild(FRAME *form, int32_t is_new, TDWINDOW *window, int32_t layout_only);

/* Redraws one field's value in its window: 1, or 0 when there is no
 * window or the value does not fit (E_FT000F shown). */
int32_t FTstr_fld(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value, FRAME *form);

/* Puts display attributes (TD_DISP_... bits) on a field or, for a table
 * field, the cell of (column, row), from the updatable fields with `list`
 * 1, else the display-only ones. */
void FTsetda(FRAME *form, int32_t fieldno, int32_t list, int32_t unused, int32_t column,
             int32_t row, int32_t attributes);

void FTsetiofrm(FRAME *form);
/* Sets the memory of the form last built into FTwin (null forgets it). */
void ZRFTspfSetPrevFrm(FRAME *form);
/* Sets (null clears) the table header whose position FTstr_fld uses. */
void FTtblhdr(FLDHEAD *header);
/* 1 when display-attribute bytes take screen columns (ZR_ATTRBYTES_DEFAULT
 * read as yes, asked once). */
int32_t FTspace(void);
/* 1 when flag is 0, else 0. */
int32_t FTnewfrm(int32_t flag);

/* ---- Table fields ---- */

/* Builds one table field of the form into `window`: 1, or 0 when a window
 * for it or a cell cannot be made (the message on standard error). */
int32_t FTtblbld(FRAME *form, TABLEFLD *table, int32_t is_new, TDWINDOW *window,
                 int32_t layout_only);
/* A table field's box, title and horizontal junctions. */
void FTdisptf(TDWINDOW *window, TABLEFLD *table, FLDHEAD *header);
/* One column's title and separators. */
void FTdispcol(TDWINDOW *window, TABLEFLD *table, FLDHEAD *header, TFCOLUMN *column);
/* ORs the TD_DISP_... bits of a cell's stored attribute bits into
 * *attributes. */
void ZRFTdcaDecodeCellAttr(int32_t cell_flags, int32_t *attributes);

/* ---- Moving through table-field rows ----
 * The routines work on the table field FTfldno of the running form FTfrm;
 * a code they return is the table field's scroll code, with its scroll
 * state set (FD_TBL_DOWN_PENDING after the bottom code, FD_TBL_UP_PENDING
 * after the top code). */

/* 1: cells are not validated when the cursor leaves a row. */
extern int32_t FTvzk;

/* Sets FTvzk to `on` (query-by-forms sets 1 while it runs); returns it. */
int32_t FTvzkval(int32_t on);

/* The window of a cell of `column` (its line from `cell`) in the record
 * FTutilwin; null for an invisible column or no form window. */
TDWINDOW *FTwmvtab(TABLEFLD *table, int32_t column, FLDVALUE *cell);
/* To the next enterable column, on to the next row past the last (with
 * one column: n rows down), validating the cell and the row left: 0, or
 * the bottom code past the last used row. A refused cell or row keeps the
 * cursor. */
int32_t FTrightcol(TABLEFLD *table, int32_t n);
/* n rows down or up once the current row is valid: 0, or the bottom or
 * top code past the last used row or above row 0. */
int32_t FTdownrow(TABLEFLD *table, int32_t n);
int32_t FTuprow(TABLEFLD *table, int32_t n);
/* The bottom (top) code, the scroll state set when it is not 0. */
int32_t FTdownrowcode(TABLEFLD *table);
int32_t FTuprowcode(TABLEFLD *table);
/* Validates the rows FD_ROWS_ALL, FD_ROWS_USED or (other values) row 0:
 * 1 when all are valid, else 0 with the first invalid row current.
 * FTtbltrv checks query ranges as well, FTwtrv does not. */
int32_t FTtrv(TABLEFLD *table, int32_t which, int32_t range_check);
int32_t FTtbltrv(TABLEFLD *table, int32_t which);
int32_t FTwtrv(TABLEFLD *table, int32_t which);
/* Converts and validates every cell of the current row (`row` is not
 * used): 1, or 0 with the message shown and the message line restored. */
int32_t FTrowtrv(TABLEFLD *table, int32_t row, int32_t range_check);
/* Scrolls a table field's query rows down (-5) or up (-4) by n and puts
 * the cursor on the current cell, its window into *window. */
void FTscrrng(FRAME *form, int32_t fieldno, int32_t direction, int32_t n, TABLEFLD *table,
              TDWINDOW **window);
/* Refreshes of the form window: 0 defers them, 1 resumes them with a
 * pending one done, -1 resumes them with a pending one dropped. */
void ZRFTrwRefreshWin(int32_t mode);
/* Shows the current row of a table field that highlights it in reverse
 * video, the row highlighted before shown plain; FTrcrtrk ends the
 * highlight when the cursor leaves the table field. */
void FTscrtrk(FRAME *form, int32_t fieldno);
void FTrcrtrk(FRAME *form, int32_t fieldno);

/* ---- Traversal between fields ---- */

/* Carries out a cursor command that may leave the current field or cell
 * (next and previous field, next item, new row, clear rest, up and down
 * line, left and right, a locator pick, the workstation's skip): 0 with
 * the cursor in place, -39 when the new field must be browsed, -40 when
 * it has no window, its entry activation code (event word 11 set), or a
 * table field's scroll code. *fieldno and *window then name the current
 * field and its window, which is the form's frcurfld. */
int32_t FTmove(int32_t command, FRAME *form, int32_t *fieldno, TDWINDOW **window, int32_t n,
               FRS_EVCB *event);
/* The field nearest the cursor on the nearest line above (direction -1)
 * or below (+1) that has one, or -1. */
int32_t ZRFTfabFldAboveBelow(FRAME *form, FIELD *entry, int32_t column, int32_t row,
                             int32_t direction);
/* 1 when the cursor may go to the field, column and row of event words
 * 13, 14 and 15, else 0. */
int32_t ZRFTxgcGotoChk(FRAME *form, FRS_EVCB *event);
/* 1 when the field (a table field: its current column) is browsed rather
 * than edited. */
int32_t FTforcebrowse(FRAME *form, int32_t fieldno);

/* ---- The field editor's loop ---- */

/* The display loop of an editable field: reads keys in the form's current
 * field (frcurfld) in display mode `mode`, applies the editing commands,
 * and leaves the field when a traversal command asks, validating it and
 * delivering activations as the control block's activation options say.
 * Returns only with something to report: an activation code (a field's,
 * a function key's, an activation character's), a terminal-layer code
 * (-40 the menu key or no window for the field, -48 a function key,
 * -52 a time-out, -39 the cursor moved to a field that must be browsed,
 * -56 up out of an untouched last row, a table field's scroll code), or
 * 0 when the workstation ended the loop. frcurfld and FTfldno then name
 * the current field. */
int32_t FTinsert(FRAME *form, int32_t mode, FRS_CB *control);

/* ---- Start, suspend and the terminal ---- */

extern TDWINDOW *frmodewin;   /* the display-mode indicator on the message line */
/* Switches kept for host programs (FTinqvalidate, FTsetvalidate 0 .. 6). */
extern int32_t ftvalnext, ftvalprev, ftvalmenu, ftvalanymenu, ftvalfrskey, ftactnext, ftactprev;

/* Starts the forms terminal layer: the blocks of `frscb` taken, the hooks
 * of `procs` installed, the terminal opened, the form, menu and mode
 * windows made and the key maps loaded; `menuprintbuf` receives the menu
 * line's text while keystrokes are recorded. 0, or 1 when a step failed
 * (the steps before it are not undone). */
int32_t FTinit(FT_PROC *procs, FRS_CB *frscb, char *menuprintbuf);

/* Suspends (nonzero) or resumes (0) the terminal around another program;
 * a call in the state in force does nothing. Returns `suspend`. Resuming
 * repaints the whole screen. */
int32_t FTrestore(int32_t suspend);
void FTprtrestore(void);   /* the terminal back to forms mode after printing */
void FTclear(void);        /* clears the screen image; the next redraw repaints */
void FThome(void);         /* the terminal's cursor to 0,0 at once */

/* The terminal's type, columns and lines. */
typedef struct FT_TERMINFO {
    char *type;
    int32_t columns;
    int32_t lines;
} FT_TERMINFO;
void FTterminfo(FT_TERMINFO *info);
/* The screen's size; the columns of the full-screen form's column mode on
 * a terminal that switches widths. */
void ZRFTgscGetScrSize(int32_t *columns, int32_t *lines);
/* The size (80 x 24 first) and initialisation string of the terminal
 * named by TERM_TAMRIS, else TERM, from the termcap file without opening
 * it: 0, or 1 when there is no type or no entry. */
int32_t FTtermsize(int32_t *columns, int32_t *lines, char **initstring);
/* co, li (-1 when absent) and the decoded is of the entry loaded, into
 * `area` (TD_ENTRY_SIZE + 1 bytes). 0. */
int32_t TDfindsize(int32_t *columns, int32_t *lines, char **initstring, char *area);
int32_t FTinqvalidate(int32_t which);   /* 0 for an unknown switch */
void FTsetvalidate(int32_t which, int32_t value);
void ZRFTstlSetTolmexLayout(FT_LAYOUT_CALLBACK callback);
void FTfrprint(int32_t flag);           /* tdprform */

/* ---- The display list ---- */

/* One form on the screen, from the oldest (bottom) to the newest (top). */
typedef struct DISPLIST {
    FRAME *form;
    TDWINDOW *window;          /* FTfullwin, or a pop-up's own (inside its border) */
    struct DISPLIST *older;
    struct DISPLIST *newer;
    int32_t row_offset;        /* the screen image's view saved for the form */
    int32_t column_offset;
    int32_t item_row;          /* the field the cursor was last put on */
    int32_t item_column;
    int32_t item_height;
    int32_t item_width;
    int32_t flags;             /* FT_DL_... */
} DISPLIST;

#define FT_DL_POPUP  0x1   /* a pop-up with its own window */
#define FT_DL_HIDDEN 0x2
#define FT_DL_NARROW 0x4   /* the terminal's narrow column mode */
#define FT_DL_WIDE   0x8   /* its wide column mode */

/* Brings the display list in line with the forms displayed and builds
 * `form` (null empties the list), placing a new pop-up on the screen: 0, 1
 * when the pop-up was moved to fit, 2 when it does not fit and is shown
 * full screen. A displayed form missing from the list is fatal. */
int32_t FTsyncdisp(FRAME *form, int32_t is_new);

DISPLIST *ZRFTdlaDispListAlloc(void);          /* a zeroed node; out of memory is fatal */
void ZRFTfdlFreeDispList(DISPLIST *node);      /* keeps the node for reuse */
void ZRFTpdlPopDispList(DISPLIST *node);       /* takes a form off the screen */
void FTfrminvis(void);                         /* marks the top form hidden */
void FTfrmvis(void);
DISPLIST *ZRFTfsfFullScreenForm(void);         /* the first full-screen node from the top */
void ZRFTgdiGetDispInfo(int32_t *fullscreen, int32_t *row, int32_t *column);
/* The window of a form: from the top down with `everywhere`, else from
 * the full-screen node up; null when it is not on the list. */
TDWINDOW *ZRFTwffWindowForForm(FRAME *form, int32_t everywhere);
void ZRFTsiiSetItemInfo(int32_t column, int32_t row, int32_t width, int32_t height);
void ZRFTsccSetCurCoord(void);                 /* saves the view in the top node */
/* Composes the forms of the list from the bottom up: 0, or 1 when the
 * composite window cannot be made. */
int32_t ZRFTrdRebuildDisplay(void);
void ZRFTrRedisp(void);
void ZRFTdcDispChk(void);
void ZRFTcsChgSize(void);
/* The data window of the first field from *fieldno on that takes the
 * cursor, or null (*fieldno and the form's current field then 0). */
TDWINDOW *FTgetwin(FRAME *form, int32_t *fieldno);
/* A sub-window of `window` over a field's data area (a table field's
 * current cell), in the record `reuse`. */
TDWINDOW *FTfindwin(FIELD *entry, TDWINDOW *window, TDWINDOW *reuse);
void FTrefresh(void);
void FTredraw(FRAME *form, int32_t unused, int32_t fieldno, int32_t whole);
void FTmarkfield(FRAME *form, int32_t fieldno, int32_t list, int32_t unused, int32_t column,
                 int32_t unused_row);
void FTtfinvis(FRAME *form, int32_t fieldno, int32_t list);
void FTtfvis(FRAME *form, int32_t fieldno, int32_t list);


/* ---- The display loop ----
 * One pass of a form's display loop reads keys until something must be
 * reported and returns it as one code: an activation code of a field, a
 * key or a menu item, or a terminal-layer code (FT_RUN_...; the menu key
 * FRS_EV_MENU_KEY, a function key FRS_EV_FRS_KEY, the time-out
 * FRS_EV_TIMEOUT, a table field's scroll code). The event record says
 * more. */

#define E_FT0001_SKIP_PROMPT      0x3D0001   /* the prompt for the number of fields to skip */
#define E_FT0002_SKIP_NOT_NUMBER  0x3D0002   /* the answer: not a number of fields */
#define E_FT0013_BAD_LOOP_MODE    0x3D0013   /* no display loop for the form's mode */
#define E_FT003B_READ_ONLY        0x3D003B   /* the field may not be changed */

#define FT_RUN_ERROR        (-1)    /* no display loop for the form's mode */
#define FT_RUN_KEY_FIND     (-12)   /* a character for key find, from event byte 64 */
#define FT_RUN_REDRAW       (-31)   /* the graphics edit loop asks for a redraw */
#define FT_RUN_NOTHING      (-34)   /* answered as 0 */
#define FT_RUN_MUST_BROWSE  (-39)   /* the cursor reached a field that is browsed */
#define FT_RUN_LAST_ROW_UP  (-56)   /* an untouched last data-set row left upwards */
#define FT_RUN_LOCATOR_HERE (-57)   /* offered to the intercept: the locator picked the cursor's place */

/* The current display mode: 1 update, 2 fill, 3 query, 0 before the
 * first pass. */
int32_t FTcurdisp(void);

/* Runs one pass of `frame`'s display loop in display mode `mode` (1
 * update, 2 fill, 3 query, 4 a read-only form; 4 is recorded as 1): the
 * field editor, the browse loop for a read-only form or a browsed field,
 * or the graphics package's loop in graphics edit mode. The pass's code;
 * FT_RUN_ERROR after E_FT0013 when the form's mode has no loop. The
 * current field is the form's frnumber afterwards. `unused` is not
 * read. */
int32_t FTrun(FRAME *frame, int32_t mode, int32_t unused, FRS_CB *control);

/* The browse loop: the cursor travels between fields, rows and columns
 * without changing any text. 0 when the cursor reached another field or
 * column of an editable form, FRS_EV_MENU_KEY when the field has no
 * window, FT_RUN_KEY_FIND, or the code to report. */
int32_t FTbrowse(FRAME *frame, int32_t mode, FRS_CB *control);

/* Of the current field FTfldno: whether it is written right to left, its
 * table field (null for a simple field) and whether that table field's
 * current column holds characters. */
void FTbrwfldinfo(FRAME *form, int32_t *right_to_left, TABLEFLD **table, int32_t *character_column);
/* A table field's current column, -1 for a simple field. */
int32_t FTbrwcurcol(FRAME *form, int32_t fieldno);
/* 1 when the field is not a table field or its current column is not
 * `column`, else 0. */
int32_t FTbrwcolchg(FRAME *form, int32_t column, int32_t fieldno);

/* The loop of a menu without fields, while an intercept is in force:
 * the picked item's value (its procedure called), the time-out, a
 * function key's code, FRS_EV_MENU_KEY, or 0 when the workstation ended
 * it. Without an intercept, or in the classic menu styles,
 * FRS_EV_MENU_KEY at once (the event code too). */
int32_t FTrunNoFld(MENUHDR *menu, FRS_EVCB *event);

/* 1 when the screen image's view is scrolled down the form, else 0. */
int32_t FTscrolled(void);

/* The screen image's view offsets (column, row) and its cursor (column,
 * row) into event words 4 to 7. */
void ZRFTsciSetCursorInfo(FRS_EVCB *event);

/* ---- Placing pop-up forms ---- */

/* 0 when the pop-up fits or floats, 1 when it was moved to fit, 2 when it
 * cannot fit the screen. */
int32_t ZRFTfpfFitPopupForm(FRAME *form);
/* 1 when a box of width x height at 1-based (line, column) fits. */
int32_t ZRFTcfCheckFit(int32_t column, int32_t line, int32_t width, int32_t height);
/* Places a floating pop-up next to the current field of the form below,
 * storing its 0-based position; 1 when a given position was moved. */
int32_t ZRFTsfpSetFloatPos(FRAME *form);

/* ---- Messages ---- */

/* Shows a message on the message line, with the bell when asked; with
 * `wait`, until Return. */
void FTmessage(const char *format, int32_t bell, int32_t wait, ...)
    __attribute__((format(printf, 1, 4)));
/* A window error of the field editor on the message line, kept there a
 * while or until Return; FTswinerr without the bell. */
void FTwinerr(const char *message, int32_t wait, ...);
void FTswinerr(const char *message, int32_t wait, ...);
void FTwerr(const char *message, int32_t wait, int32_t silent, ...);

/* What the pop-up and prompt routines are given of the display loop: the
 * event code and the forms event record (null: the terminal layer's). */
typedef struct FT_EVENT_HOLDER {
    int32_t code;
    FRS_EVCB *event;
} FT_EVENT_HOLDER;

/* A forms error on the message line in reverse video with a key hint; the
 * letter "h" (or the key of frs key 1) opens the long text in a pop-up
 * box. 0, or the pop-up's result. */
int32_t FTboxerr(const char *short_text, const char *long_text, FT_EVENT_HOLDER *holder);
/* A boxed, wrapped message over the form at 1-based (line, column) (0: the
 * default place) of height x width (0: automatic), waiting for Return
 * unless `no_wait`; the screen under it is put back. `trace` writes it to
 * the dump files as an error's long text. 0, or 1 when no box can be made. */
int32_t ZRFTpumPopUpMessage(const char *text, int32_t no_wait, int32_t line, int32_t column,
                            int32_t height, int32_t width, FT_EVENT_HOLDER *holder, int32_t trace);
/* The same box with an answer line; the answer (at most ZRCOLS - 3
 * characters) into `answer`, which holds ZRCOLS bytes. 0, or 1. */
int32_t ZRFTpupPopUpPrompt(const char *text, int32_t line, int32_t column, int32_t height,
                           int32_t width, int32_t echo, FT_EVENT_HOLDER *holder, char *answer);
/* Both with the geometry (line, column, height, width) of the statement,
 * the message line cleared first. */
void ZRFTpmsg(const char *text, const int32_t *geometry, FT_EVENT_HOLDER *holder);
void ZRFTpprompt(const char *text, int32_t echo, const int32_t *geometry, FT_EVENT_HOLDER *holder,
                 char *answer);
/* The seven-line error box of the error files, until Return, newline or a
 * blank. 0. */
int32_t FTerror(const char *text);
/* The screen image under `box` into the cells of `save`. */
void ZRFTsuSaveUnder(TDWINDOW *box, TDWINDOW *save);

/* ---- The input line ---- */

/* The screen-dump file, set by FTdmpsp; null when none. */
extern FILE *FTdumpfile;
void FTdmpsp(FILE *file);

/* A framed picture (TDdumpwin, the cursor marked with `mode`) of the
 * screen image, or with a form, of that form built afresh in a window of
 * its size (every field, invisible ones too, with `layout_only`); FTutilwin
 * and FTcurwin are kept. Nothing when the window cannot be made. */
void FTdumpscr(FRAME *form, FILE *file, int32_t mode, int32_t layout_only);

/* Reads a line typed in `window` (null: the message line) after `prompt`:
 * mode 0 a menu response, 1 a prompt's answer; with echo 0 what is typed
 * is not shown. The answer, in a buffer of the layer that the next call
 * reuses; null only in workstation mode. */
char *FTuserinp(TDWINDOW *window, const char *prompt, int32_t mode, int32_t echo, FRS_EVCB *event);
void FTinpreset(TDWINDOW *window, int32_t echo);
/* The window whose rectangle is "the prompt" for locator clicks. */
void ZRFTsplSetPromptLoc(TDWINDOW *window);
void ZRFTpldPromptLocDecode(KEYSTROKE *keystroke, FRS_EVCB *event);
/* The prompt on the message line, the answer into `answer` (260 bytes):
 * 1 when it is not empty. */
int32_t FTprmthdlr(const char *prompt, char *answer, int32_t echo, FRS_EVCB *event);

/* A counted answer buffer: a 16-bit length and the characters, and its
 * capacity in bytes. */
typedef struct FT_COUNTED {
    char *text;
    int32_t capacity;
} FT_COUNTED;
/* A prompt on the message line, its answer (at most 259 characters, and
 * what fits the buffer) into `result`; FTneprompt does not show it. 1
 * when the answer is not empty. */
int32_t FTprompt(const char *prompt, FT_COUNTED *result, FT_EVENT_HOLDER *holder);
int32_t FTneprompt(const char *prompt, FT_COUNTED *result, FT_EVENT_HOLDER *holder);

/* Runs the shell for the user. */
void FTshell(void);

/* ---- Print screen ---- */

/* Prints the screen, or with a form shown the whole form and the pop-ups
 * over it, under a time-stamped header into the file `name`: appended to
 * an existing file, else a new one. A null or empty name: the value of
 * ZR_PRINTSCREEN_FILE, else the name the user gives at a prompt on the
 * message line (an empty answer prints nothing). The printer's word
 * (FT_TEXT_PRINTER, in any case) prints a private temporary file with the
 * TMZ_PRINT command (UTprint) and removes it. Every failure is shown on
 * the message line and waited for. A window set with FTprvfwin is
 * forgotten by every call. */
void FTprnscr(const char *name);
/* The next print shows `window` instead of a picture built from the
 * forms. */
void FTprvfwin(TDWINDOW *window);
/* The window a print shows: the screen image with no form shown, the form
 * window of a full-screen form on top, else the forms composed from the
 * bottom with the top pop-up as it stands; with a full-screen form under
 * the pop-ups, FTfullwin holding the whole form with them over its visible
 * part, its line count raised when they reach below it. */
TDWINDOW *ZRFTpbPrscrBld(void);
/* Puts FTfullwin's line count back after a print of a built picture. */
void ZRFTpcPrscrCleanup(void);

/* ---- Graphics hooks of an outside graphics package (none by default) ---- */

extern int16_t FTgtflg;   /* 0x1 graphics drawn, 0x2 graphics edit mode, 0x4 refresh pending */
extern void (*zrgtclrfunc)(void);
extern void (*zrgtreffunc)(void);
extern int32_t (*zrgtctlfunc)(int32_t a, int32_t b);
extern void (*zrgtsupdfunc)(int32_t on);
extern int32_t (*zrgtmreffunc)(void);
extern void (*zrgtslimfunc)(int32_t limit);
extern int32_t (*zrgteditfunc)(void *control);

/* The graphics package's own state, kept here for it; no routine of the
 * forms system reads or writes it. */
extern int32_t GTmap_axis[4];   /* 0, 1, 2, 3 */
extern int32_t G_datchop;       /* 15000 */
extern void (*G_mfunc)(void);
extern void (*G_efunc)(void);
extern char G_last[80];
extern char G_mfws[12];
extern char G_dev[20];
extern int32_t G_cols, G_dloc, G_frame, G_gkserr, G_holdrd, G_homerow, G_idraw, G_interactive,
    G_lines, G_locate, G_mref, G_myterm, G_plotref, G_reflevel, G_restrict, G_ttyloc, G_ws;
extern int32_t G_tc_GE, G_tc_GL, G_tc_bc, G_tc_be, G_tc_bl, G_tc_ce, G_tc_cl, G_tc_cm, G_tc_dc,
    G_tc_do, G_tc_nd, G_tc_re, G_tc_rv, G_tc_up;
/* Calls the graphics control hook; without one, a fatal system error. */
int32_t FTgtctl(int32_t a, int32_t b);

/* ---- Widening forms for attribute bytes ---- */

/* The grid laid over a form while it is widened. */
struct STRETCH_GRID;

/* Widens a form (once: FD_FRM_WIDENED) so that every field, title and
 * text trim carrying attributes has a free column before and after it,
 * box edges and table-field separators kept aligned; a form without
 * fields and trim only gets the flag. An inconsistent form (overlapping
 * features, a feature outside any area, data outside its column, a table
 * field whose first column does not start at its edge) ends the process
 * through FTpanic. */
void ZRFTsffaStretchFormForAttrs(FRAME *form);
/* Marks every feature of the form in the grid (marking nonzero), or
 * moves the features by the shifts found. */
void FTstrch(FRAME *form, struct STRETCH_GRID *grid, int32_t marking);

/* The graph tool's query of the user's terminal (TERM_TAMRIS, else TERM):
 * each names argument holds two-letter capability names one after
 * another, and the matching element of its results receives the flag,
 * the number or the decoded string (null when absent) of the entry; a null
 * names or results argument skips that kind. 0, or 1 when no terminal
 * type is set or it has no entry. */
int32_t ZRFTgptGetPlotrunTcap(const char *flag_names, int32_t *flags, const char *number_names,
                              int32_t *numbers, const char *string_names, char **strings);

/* The driver's attribute byte of a field's display flags. */
int32_t FTattrxlate(int32_t flags);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
