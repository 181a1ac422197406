/* Editing inside a field (libformsrt): the text routines of the forms
 * terminal layer that change a field's text while the cursor stays in it.
 * Scrolling fields keep their text in a scroll buffer behind a narrow
 * window; in query ranges every field and table cell keeps a query text of
 * any length in a head and a tail buffer around its window, and a table
 * field keeps query rows beyond its display; word motion moves through the
 * window and on into those buffers. The globals are those of
 * libformsrtdata.
 *
 * Windows are the field windows of the terminal driver ("fe_window.h");
 * a right-to-left flag of 1 selects the mirrored behaviour throughout. */
#ifndef FE_FIELDEDIT_H
#define FE_FIELDEDIT_H

#include <stdint.h>

#include "fe_forms.h"
#include "fe_keys.h"
#include "fe_window.h"
#include "forms_control.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Field state ---- */

#define E_FT0010_TEXT_TOO_LONG 0x103D0010   /* field: its text is cut to its datatype's length */

/* The running display pass's current field, an index of frfld. */
extern int32_t FTfldno;

/* The editing attributes of the current field FTfldno. */
typedef struct FT_FLDATTR {
    int32_t lower_case;       /* typed capitals are stored in lower case */
    int32_t upper_case;
    int32_t auto_tab;         /* filling the last cell leaves the field */
    int32_t no_echo;          /* typed text is kept privately, nothing shown */
    int32_t *flags;           /* the field's flags word (a cell's, for a table field) */
    int32_t *row_flags;       /* the flags word of the row's first cell; null for a simple field */
    int32_t right_to_left;
    int32_t aggregates;       /* a column that feeds aggregates */
    int32_t aggregates_done;
    FLDHEAD *header;
    FLDVALUE *value;
    FMT *format;
    int32_t masked;           /* input is masked by a template */
    int32_t format_kind;      /* the template's format kind, -1 unmasked */
    SCROLLFLD *scroll;        /* the scroll record of a scrolling field, else null */
} FT_FLDATTR;

/* Gathers the attributes of field FTfldno of `form` into *attributes; sets
 * rgfptr (the range record of `fieldno` in query ranges, else null) and
 * grows ZRtempwin to `window`'s size. Masking is off in query ranges, in
 * display mode 3 and in a table field in query mode. */
void FTfldattr(FRAME *form, int32_t fieldno, TDWINDOW *window, FT_FLDATTR *attributes);

/* The check of a field about to be left: nonzero when it may be left.
 * In query ranges the range text is checked; a table field in query mode,
 * and a simple field in a display mode other than 1 and 2, pass unchecked;
 * else the validation hook decides and a valid field gets FD_VALID in
 * *flags. A field that fails is shown from its start. `table` is the
 * table field of a cell, else null. */
int32_t FTvalidate(FRAME *form, int32_t fieldno, char *text, TABLEFLD *table, int32_t display_mode,
                   TDWINDOW *window, int32_t *changed, int32_t *flags);

/* With *changed set: "CHANGED FIELD title" and the screen to the dump
 * file, and *changed cleared. */
void FTfldchng(FRAME *form, int32_t *changed);

/* 1 when the cursor is at the field's logical start (a scrolling field:
 * its buffer's too), else 0. */
int32_t FTatfldstart(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* Rebuilds the display text from what the window shows (a scrolling
 * field: its whole buffer), trailing blanks dropped, and returns its
 * length. A no-echo field's text, or one without a window, stands. A text
 * longer than a character datatype allows is cut after E_FT0010. */
int32_t FTfld_str(FLDHEAD *header, FLDVALUE *value, TDWINDOW *window);

/* Empties the display text, keeping its length for ZRFTrfsRestoreFldStr. */
void ZRFTefsEmptyFldStr(FLDVALUE *value);
void ZRFTrfsRestoreFldStr(FLDVALUE *value);

/* Copies `text` into the display text (up to its capacity); the count. */
int32_t FTtxtmv(const char *text, FLDVALUE *value);

/* Puts the cursor of a masked field on its first enterable position;
 * `work` and `output` hold the window's columns and a NUL. */
void ZRFTEmaskSetPos(FIELD *entry, TDWINDOW *window, FMT *format, int32_t kind, char *work, char *output);

/* Adds a string at the cursor (a right-to-left field: from the last
 * column, right to left); the window's text into `output` in reading
 * order (room for its cells and a NUL). */
int32_t FTaddstr(FRAME *form, int32_t fieldno, TDWINDOW *window, char *text);
void FTwinstr(FRAME *form, int32_t fieldno, TDWINDOW *window, char *output);

/* Rings the bell: the workstation's in workstation mode, and BEL sent to
 * the terminal at once. */
void FTbell(void);

/* Saves the message line (its first cell's attribute and its text);
 * FTbotrst shows it again. */
void FTbotsav(void);
void FTbotrst(void);

/* Forgets the form FTfldupd remembered when `window` is its window; the
 * window remembered. */
TDWINDOW *ZRFTrfuoResetFldUpdOpt(TDWINDOW *window);

#define FT_INSERT_MAX 99   /* characters FTinsrtstr puts in front of a value */

/* Puts `text` (at most FT_INSERT_MAX characters) at the logical start of
 * a field's or cell's display text, and of its window when the form is
 * FTiofrm; a right-to-left field takes it mirrored at the end. The
 * workstation's result. */
int32_t FTinsrtstr(FRAME *form, int32_t fieldno, int32_t list, int32_t unused, int32_t column,
                   int32_t row, const char *text);

/* Mirrors brackets in place: ( ), [ ], { } and < > exchanged. */
void FTswapparens(char *text);

/* ---- Scrolling fields ----
 * A scroll record (SCROLLFLD, "fe_forms.h") holds the buffer's first and
 * last byte, the first byte shown (right to left: the highest byte shown)
 * and the byte under the cursor. A window of b = lines x columns cells
 * shows the b bytes from scr_start (right to left: the b bytes ending at
 * scr_start). To redraw from a byte means: the window's cursor to 0,0 and
 * b bytes written from it. */

/* 1: every scroll routine first prints its debug dump on standard output. */
extern int32_t ZRFTdsi;

/* The scroll record of a field entry (of a table field: its current
 * cell), through the value hook; null when it has none. */
SCROLLFLD *ZRFTgssGetScrollStruct(FIELD *entry);

/* 1 when cur_pos is the logical start (right to left: the last byte). */
int32_t ZRFTsfsScrollFldStart(SCROLLFLD *scroll, int32_t right_to_left);

/* Shows the text from its logical start, cursor on it. */
void ZRFTsfrScrollFldReset(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* Shows the logical end: cursor on the last byte (right to left: the
 * first), the window showing the stretch that ends (starts) there. */
void ZRFTsfeScrollFldEnd(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* Advances scr_start until cur_pos is among the bytes shown; *row and
 * *column receive the cursor's cell. */
void ZRFTfssFixScr_start(TDWINDOW *window, SCROLLFLD *scroll, int32_t *row, int32_t *column);

/* 1 when the cursor is on the last usable cell of the window's last line:
 * the last column, or the one before it when cur_pos is the buffer's last
 * byte or the last cell is a pad cell. */
int32_t ZRFTlswLastInScrollWin(TDWINDOW *window, int32_t unused, SCROLLFLD *scroll);

/* One character forward or back in reading order, the window scrolling at
 * its edge; left and right map to them by the writing direction. 0, or 1
 * when the cursor stayed at the buffer's end. */
int32_t ZRFTmfsMvForwardScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);
int32_t ZRFTmbsMvBackScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);
int32_t ZRFTmlsMvLeftScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);
int32_t ZRFTmrsMvRightScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* Shifts bytes inside a buffer by n. Direction 1: the bytes from `bound` to
 * position - n move up so that they end at `position`, and with `blank` the
 * n bytes from `bound` become blanks. Direction 0: the bytes from
 * position + n to `bound` move down so that they start at `position`, and
 * with `blank` the n bytes ending at `bound` become blanks. */
void ZRFTsbfShiftBuf(int32_t direction, char *bound, char *position, int32_t n, int32_t blank);

/* Deletes the byte under the cursor, the rest of the text closing up and a
 * blank entering at the buffer's logical end; the cursor stays. */
void ZRFTdcsDelCharScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* Steps cur_pos one byte back in reading order, then deletes there. */
void ZRFTmdsMvDelcharScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* Rubout with the cursor in the window's first cell: deletes the hidden
 * byte before the window, the window showing the same characters; at the
 * logical start rings the bell and returns 1, else 0. */
int32_t ZRFTrbsRuboutScroll(SCROLLFLD *scroll, int32_t right_to_left);

/* Blanks the buffer from cur_pos to its logical end. */
void ZRFTcesClrEndScrollFld(SCROLLFLD *scroll, int32_t right_to_left);

/* Overwrites the byte under the cursor and advances: 1 when the cursor
 * stayed on the logical end (the field is full), else 0. *full is set to
 * 0. */
int32_t ZRFTsacScrollAddChar(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left,
                             char character, int32_t *full);

/* Inserts at the cursor, the byte at the logical end being lost; 0. *full
 * is set to 0. */
int32_t ZRFTsicScrollInsertChar(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left,
                                char character, int32_t *full);

/* cur_pos to the next or previous word (a blank is a character of class
 * CM_A_SPACE), the window scrolling to it: 0 when the cursor moved, 1 when
 * it stayed. */
int32_t ZRFTnwsNextWordScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);
int32_t ZRFTpwsPrevWordScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* The window's cursor to 0,0 and `count` bytes written from `position`
 * (of them, what fits the window). */
void ZRFTsfaScrollFldAddstr(TDWINDOW *window, int32_t count, char *position);

/* The debug dump: the window's lines, its cursor and size, the buffer and
 * the offsets of scr_start and cur_pos. */
void ZRFTsdbScrollDebug(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left);

/* ---- Query-range buffers ---- */

/* The range record of a field or cell. The head fills from head_start
 * upwards, the tail from tail_end downwards; the whole query text is the
 * head's used bytes, the window text and the tail's used bytes. */
typedef struct RNGFLD {
    char *head_cursor;    /* the head's last used byte; null when it is empty */
    char *head_limit;     /* the head buffer's last byte */
    char *head_start;     /* its first byte; null while the record has no buffers */
    char *tail_cursor;    /* the tail's first used byte; null when it is empty */
    char *tail_end;       /* the tail buffer's last byte */
    char *tail_start;     /* its first byte */
    char *window_text;    /* NUL-terminated copy of the window's text */
    char *saved_value;    /* the last query text that passed its check, or null */
} RNGFLD;

/* The range rows of a table field: row slot s holds `columns` records;
 * display row r shows slot top_slot + r. */
typedef struct RNGTBL {
    int32_t capacity;          /* row slots in `rows` */
    int32_t columns;
    int32_t top_slot;
    int32_t traversal_slot;
    RNGFLD **rows;             /* per slot, null or `columns` records */
    int32_t highest_slot;
    int32_t highest_at_start;  /* highest_slot when the last traversal started */
} RNGTBL;

#define FT_RNG_SIMPLE 0
#define FT_RNG_TABLE  1

/* One entry of a form's range list (FRAME frranges), per updatable field. */
typedef struct RNGENT {
    int32_t kind;              /* FT_RNG_SIMPLE or FT_RNG_TABLE */
    union {
        RNGFLD *field;
        RNGTBL *table;
    } range;
} RNGENT;

/* The current field's range record while query ranges are on, else null. */
extern RNGFLD *rgfptr;

/* The memory tag under which head and tail buffers grow. */
extern int32_t FTrngtag;

/* Puts the form into query ranges (the range flag of frmflags). 0; 1 for a
 * form without updatable fields (the flag is set all the same) and when
 * memory runs out. An existing range list is emptied instead. */
int32_t FTrnginit(FRAME *form);

/* Empties every range of the form, keeping memory and saved values. */
void FTrngxinit(FRAME *form);


/* Leaves query ranges: the flag cleared and all range memory freed. */
void FTrngend(FRAME *form);

/* The range flag alone, set or cleared. */
void FTrngon(FRAME *form);
void FTunrng(FRAME *form);

/* Sets FTrngtag; returns `tag`. */
int32_t FTrgtag(int32_t tag);

/* The range record of updatable field `index` (of a table field, that of
 * its current row and column), given buffers on first use; null when
 * memory runs out or the form has no ranges. */
RNGFLD *FTgetrg(FRAME *form, int32_t index);

/* The table field's range rows (null for a simple field or no ranges). */
RNGTBL *FTgettg(FRAME *form, int32_t index);

/* Gives a record its head, tail and a window text of `window_size`
 * bytes, under `tag`. 0, or 1 when memory runs out. */
int32_t FTargrfld(RNGFLD *record, int32_t tag, int32_t window_size);

/* The window size of a field (a table field: of its current column): its
 * width rounded up to whole lines, plus 1. */
int32_t FTrgwsize(FIELD *entry);

/* Appends to the head, prepends to the tail (a blank offered to an empty
 * tail is dropped), prepends a text to the tail. 0, or 1 when the buffer
 * could not grow (nothing is stored). */
int32_t FThdadd(RNGFLD *record, char character);
int32_t FTtladd(RNGFLD *record, char character);
int32_t FTtlxadd(RNGFLD *record, const char *text);

/* Grows the head (tail 0) or the tail (tail 1) by 100 bytes, keeping its
 * text. 0, or 1 when memory runs out. */
int32_t FTrngxpand(RNGFLD *record, int32_t tail);

/* Copies the last n bytes of the tail buffer, from its end backwards, to
 * dst and the n - 1 bytes before it. */
void FTtlstuff(RNGFLD *record, int32_t n, char *dst);

/* The whole query text into `out` (room for the head's and tail's used
 * bytes, the window text and a NUL), trailing white space removed; `out`. */
char *FTrngcat(RNGFLD *record, char *out);

/* The number of bytes FTrngcat needs for the record, the NUL included. */
int32_t FTrnglen(RNGFLD *record);

/* Scrolls the text through the window by n characters: n > 0 towards the
 * start (the head takes what leaves the window, the tail gives), n < 0
 * towards the end. Callers shift by at most the tail's (head's) length. */
void FTrngshft(RNGFLD *record, int32_t n, TDWINDOW *window, int32_t right_to_left);

/* Shows the text from its start again: with a non-empty head, scrolls by
 * the head's length. */
void FTrngfldres(RNGFLD *record, TDWINDOW *window, int32_t right_to_left);

/* ---- Checking, restoring and scrolling query ranges ----
 * A query text is checked by the range-check hook (FTrngchk) without a
 * sink; a text that passes is kept as the record's saved value, which the
 * forms statements read out for a qualification and FTrnglast shows again.
 * Right-to-left texts are mirrored for the check and the read-out. A text
 * longer than a counted text holds (FT_RNG_TEXT_MAX bytes) is invalid. */

#define FT_RNG_TEXT_MAX 65533

/* Called after each valid, non-empty text with the header of the field
 * (of the column for a table field). */
typedef void (*FT_RNG_PASSED)(FLDHEAD *header, void *user_arg);

/* Checks the text of `record` (of updatable field `index`, column
 * `column` of a table field) and saves it: 1 valid or empty, 0 invalid
 * (frcurfld becomes index). */
int32_t FTchkrng(FRAME *form, int32_t index, int32_t column, RNGFLD *record, FT_RNG_PASSED fn, void *user_arg,
                 int32_t dialect);

/* Checks and saves every range of the form from what the windows show: 1,
 * or 0 at the first invalid text (a table field's current row and column
 * restored; a failure in a row slot off the display leaves the top slot
 * there). */
int32_t FTrvalid(FRAME *form, FT_RNG_PASSED fn, void *user_arg, int32_t dialect);

/* Checks and saves the records of row slots from_slot .. to_slot - 1 of a
 * table field, creating those that do not exist yet: 1 or 0. */
int32_t FTrngtrv(FRAME *form, int32_t index, TABLEFLD *table, RNGTBL *ranges, int32_t columns, int32_t from_slot,
                 int32_t to_slot, FT_RNG_PASSED fn, void *user_arg, int32_t dialect);

/* The check of a range text when its field (or the current cell of
 * `table`) is left, as `window` shows it; nothing is saved: 1 or 0. */
int32_t FTrngcval(FRAME *form, int32_t index, TABLEFLD *table, TDWINDOW *window);

/* The range texts of every column of display row `row` of a table field,
 * nothing saved: 1, or 0 with the failing column current. */
int32_t FTrngrval(FRAME *form, int32_t index, TABLEFLD *table, int32_t row);

/* Shows the saved texts again (the last query); the number of fields. */
int32_t FTrnglast(FRAME *form);

/* Starts a read-out of the saved texts: every table field's traversal
 * slot becomes -1, its recorded highest slot its highest slot used. */
void FTrgetinit(FRAME *form);

/* Moves a table field's traversal slot to the next slot with records: 1,
 * or 0 when there is none or the field is not a table field. */
int32_t FTrnxtrow(FRAME *form, int32_t index);

/* The saved text of a simple field (of column `column` in the traversal
 * slot of a table field) as a new counted text under `tag`, mirrored for
 * a right-to-left field; *value null when nothing is saved. Out of memory
 * is fatal. */
void FTgetdisp(FRAME *form, int32_t index, int32_t column, int32_t tag, int32_t reserved,
               DB_DATA_VALUE **value);

/* Scrolls a table field's query rows up (the display shows later slots)
 * or down by n; down from the top slot 0 only makes row 0 current. */
void FTrngucp(FRAME *form, int32_t index, TABLEFLD *table, int32_t n);
void FTrngdcp(FRAME *form, int32_t index, TABLEFLD *table, int32_t n);

/* Moves the current row of a table field's query rows n further down, at
 * most to one slot past the highest used, scrolling when it leaves the
 * display. */
void FTrgscrup(FRAME *form, int32_t index, TABLEFLD *table, int32_t n);

/* ---- Editing query-range fields ---- */

/* Overstrike, insert and delete a character; 0, or 1 when a typed
 * character could not be stored. */
int32_t FTraddchar(TDWINDOW *window, RNGFLD *record, char *character, int32_t right_to_left);
int32_t FTrinschar(TDWINDOW *window, RNGFLD *record, char *character, int32_t right_to_left);
int32_t FTrdelchar(TDWINDOW *window, RNGFLD *record, int32_t right_to_left);

/* One character left or right; at the window's edge the window scrolls
 * over the head or tail. 0 when it scrolled, else TDmvcrsr's result. */
int32_t FTrmvleft(TDWINDOW *window, RNGFLD *record, int32_t right_to_left);
int32_t FTrmvright(TDWINDOW *window, RNGFLD *record, int32_t right_to_left);

/* 1 when the cursor is on the last usable column of its line for
 * `command` (-1 typing, -3 right): the last column, or without insert the
 * one before a pad cell there; else 0. */
int32_t FTlastpos(TDWINDOW *window, int32_t command, int32_t insert, char *character);

/* Prepends a string to the tail (into an empty tail without its trailing
 * blanks). */
void ZRFTtaTailAddstr(RNGFLD *record, const char *text);

/* Moves the window's last n characters (pad cells skipped) to the front
 * of the tail, blanking their cells; 1 when nothing moved, else 0. */
int32_t ZRFTatAddToTail(TDWINDOW *window, RNGFLD *record, int32_t n);

/* Appends the window's first n characters in reading order to the head;
 * 1 when the window has fewer, else 0. */
int32_t ZRFTahAddtoHead(TDWINDOW *window, RNGFLD *record, int32_t n, int32_t right_to_left);

/* Fills the window from the cursor to its end (right to left: the cursor
 * cell) from the front of the tail; the cursor stays. */
void FTgetfromtl(TDWINDOW *window, RNGFLD *record, int32_t right_to_left);

/* Shifts the window's text left into the head by the fewest characters
 * that keep every two-byte character whole; the cursor moves with the
 * character under it. */
void ZRFTslShiftLeft(TDWINDOW *window, RNGFLD *record, int32_t right_to_left);

/* 1 when a left shift by n cells would split a two-byte character; else
 * 0, with the cursor set where the character under it lands. Starts an
 * empty tail with one blank. */
int32_t FTchksftL(TDWINDOW *window, RNGFLD *record, int32_t n);

/* The characters a right shift by n cells at the cursor pushes out of
 * the window; 0 when none. */
int32_t ZRFTdsrDmySftR(TDWINDOW *window, int32_t n);

/* Where the window's last character lands after a left shift by n at the
 * cursor: 0 with the cell, or 1 when nothing is to be refilled. */
int32_t ZRFTdslDmySftL(TDWINDOW *window, int32_t n, int32_t *row, int32_t *column);

/* Moves one character from the tail's front to the head's end (a blank
 * when the tail is empty). */
void FTtltohd(TDWINDOW *window, RNGFLD *record);

/* Continues a word move that reached the window's edge into the head
 * (direction -1) or the tail (+1) of rgfptr, scrolling the window to the
 * word; `found` tells that the window part ended inside a word (-1) or on
 * a blank (+1). 0 when the window scrolled to a word, else 1. */
int32_t FTrgskip(FRAME *form, int32_t fieldno, TDWINDOW *window, int32_t direction, int32_t found,
                 int32_t right_to_left);

/* ---- The editing commands ----
 * The commands of the field editor that change a field's text and cursor
 * while the cursor stays in it, for the five kinds of field in this order:
 * query ranges, scrolling, masked by a template, no-echo and plain, in
 * either writing direction. The field editor's key loop reads a key
 * (FTfieldkey), maps it to a command and hands it to FTeditcmd, whose
 * answer says whether to read the next key, leave the field or report a
 * code. */

#define FT_NOECHO_SIZE 4096   /* the private text of a no-echo field, its NUL included */

/* The editor's working state for the current field. */
typedef struct FT_FIELD_EDIT {
    FRAME *form;
    FRS_EVCB *event;
    TDWINDOW *window;               /* the field window */
    FT_FLDATTR attributes;
    char private_text[FT_NOECHO_SIZE];   /* what was typed into a no-echo field */
    int32_t private_at;             /* its insertion point */
    int32_t private_line;           /* the line and the characters on it */
    int32_t private_count;
    int32_t filled;                 /* 1 once a character landed in the last position, 2 on another */
    int32_t bell_armed;             /* the field-full bell may ring */
    int32_t changed;                /* the text changed since the change line was written */
    int32_t remask;                 /* a masked field's cursor goes to its first enterable position */
    int32_t template_end;           /* a numeric template's cursor stands past its last position */
    int32_t local;                  /* commands are applied here (0: by the workstation) */
} FT_FIELD_EDIT;

/* What a command asks of the key loop. */
#define FT_EDIT_STAY   0   /* read the next key */
#define FT_EDIT_LEAVE  1   /* leave the field with `command`, the event code `event_code` */
#define FT_EDIT_REPORT 2   /* return `code` to the display loop's caller */
#define FT_EDIT_MOVE   3   /* move on with `command` at once: the field was checked already */

#define FT_EVENT_AUTO_TAB (-51)   /* the field was left because its last cell filled */

typedef struct FT_EDIT_ANSWER {
    int32_t action;       /* FT_EDIT_... */
    int32_t command;      /* leaving or moving: the traversal command */
    int32_t event_code;   /* leaving: the event record's code */
    int32_t mandatory;    /* leaving a mandatory field cleared from its start: its old text
                             stays in the display text for the check */
    int32_t code;         /* reporting: the activation code */
} FT_EDIT_ANSWER;

/* Starts editing the form's current field (frcurfld, which becomes
 * FTfldno) in `window`: the attributes
 * gathered, a no-echo field's text taken privately, the cursor at the
 * field's logical start (a masked field: its first enterable position). */
void FTeditfield(FT_FIELD_EDIT *state, FRAME *form, TDWINDOW *window, FRS_EVCB *event);

/* Applies one forms command (-1 a typed character, from `key`) to the
 * current field. */
void FTeditcmd(FT_FIELD_EDIT *state, int32_t command, KEYSTROKE *key, FT_EDIT_ANSWER *answer);

/* Reads the next key stroke for the current field; in a no-echo field the
 * keys typed are kept out of the recovery file. */
KEYSTROKE *FTfieldkey(FT_FIELD_EDIT *state);

/* 1 while characters are inserted, 0 while they overstrike (the initial
 * mode; command -35 switches). */
int32_t FTinsmode(void);

/* ---- Services of the editing commands ---- */

/* Edits the text of field `fieldno` (shown in `window`) in the user's
 * text editor: the text goes to a private temporary file, one window line
 * a line (a scrolling field's buffer as one line; in query ranges the head
 * and tail in pieces of the window's width around them), the editor runs
 * with the terminal suspended and the lines read back fill the window
 * from its start; in query ranges what goes past the window becomes the
 * tail. Each line comes back without trailing blanks, at most 511
 * characters, control characters as blanks, in the field's case. Errors
 * show on the message line, which is put back after each: E_FT0017 for a
 * window over 500 columns or a scroll buffer over 500 characters,
 * E_FT0018, E_FT001A and E_FT001B (the field unchanged), E_FT001C and
 * E_FT001D (what fitted is kept). The file is removed in every case. */
void FTvi(FRAME *form, int32_t fieldno, TDWINDOW *window);

/* Copies `length` characters of a window line into `output` (room for
 * them and a NUL), in reading order: reversed for a right-to-left field. */
void FTvicopyline(const char *text, int32_t length, int32_t right_to_left, char *output);

/* Puts `length` characters (at most `columns`) and their cell flags (null:
 * 0) into a window line of `columns` cells from its first cell, or for a
 * right-to-left field from its last cell backwards. */
void FTviputline(const char *text, const unsigned char *flags, int32_t length, int32_t columns,
                 int32_t right_to_left, char *line_text, unsigned char *line_flags);

/* Appends a line read back from the editor at *position of a scroll
 * buffer with *room bytes left (right to left: *position moves down),
 * then leaves one byte blank when room is left. A line longer than the
 * room is cut to it after E_FT001D on the message line: 1, else 0. */
int32_t ZRFTpslPutScrollLine(const char *text, int32_t length, int32_t right_to_left, char **position,
                             int32_t *room);

/* ---- Word motion ---- */

/* Moves the cursor one cell at a time forward (direction 1) or back while
 * the cell reached is a blank (blanks 1) or not (blanks 0): 0 when it
 * stopped on a cell that does not match, 1 at the window's edge. */
int32_t FTwskip(TDWINDOW *window, int32_t direction, int32_t blanks, int32_t right_to_left);

/* Moves the cursor of field `fieldno`'s window to the next (+1) or
 * previous (-1) word: a scrolling field through its buffer (that
 * routine's result), in query ranges on into the head or tail (FTrgskip's
 * result); else 0 when it landed on the next word, 1 otherwise (at the
 * window's edge the cursor stays there). */
int32_t FTword(FRAME *form, int32_t fieldno, TDWINDOW *window, int32_t direction);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
