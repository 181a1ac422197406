/* Windows of the terminal driver (libformsrt): rectangular matrices of
 * cells, each holding a character, a display attribute and a cell flag,
 * with the range of columns of each row that changed since the terminal was
 * last brought up to date. Routines here create windows and sub-windows,
 * move their cursors, add, insert and delete text in either writing
 * direction, clear, colour, copy and read windows back, and draw boxes and
 * lines whose junctions merge into tees and crosses. None of them touches
 * the terminal. The globals are those of libformsrtdata.
 *
 * Results: 0 for success and 1 for failure unless a routine says otherwise.
 * A position, size or count outside a window is a failure that changes
 * nothing; no routine reads or writes outside a window's rows or a caller's
 * buffer. */
#ifndef FE_WINDOW_H
#define FE_WINDOW_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Bits of a window's flags word. */
#define TD_WIN_SUBWINDOW   0x1    /* rows point into the parent's rows; no storage owned */
#define TD_WIN_RIGHT_EDGE  0x2    /* begin column + columns = ZRCOLS */
#define TD_WIN_FULL_SCREEN 0x4    /* at 0,0, ZRLINES rows, reaching the right edge */
#define TD_WIN_BOTTOM_LINE 0x8    /* reaches the right edge and the bottom line */
#define TD_WIN_BOX_MARKS   0x40   /* junction marks wait for TDboxfix */
#define TD_WIN_REPAINT     0x100  /* repaint instead of scrolling when the view moves */
#define TD_WIN_VIEW_SCROLL 0x200  /* a view-scroll request is in progress */

/* The display attribute byte of a cell. */
#define TD_ATTR_BOLD         0x01
#define TD_ATTR_UNDERLINE    0x02
#define TD_ATTR_BLINK        0x04
#define TD_ATTR_REVERSE      0x08
#define TD_ATTR_VIDEO        0x0F   /* the four video bits */
#define TD_ATTR_COLOR        0x70   /* colour number 0-7 (0 the default colour) */
#define TD_ATTR_COLOR_SHIFT  4
#define TD_ATTR_LINE_DRAWING 0x80   /* the cell holds a line-drawing character or a junction mark */

/* The cell-flag byte of a cell. */
#define TD_CELL_PAD         0x1   /* left empty (holding ZRPSP) where a two-byte character did not fit */
#define TD_CELL_SECOND_BYTE 0x2   /* the second byte of a two-byte character */

/* The display-flag word that fields and trim hand to the driver; each bit
 * applies only when the terminal supports it. */
#define TD_DISP_REVERSE   0x100
#define TD_DISP_BLINK     0x200
#define TD_DISP_UNDERLINE 0x400
#define TD_DISP_BOLD      0x800
#define TD_DISP_COLOR     0x7F0000  /* the lowest set bit of bits 16-22 is colour 1 to 7 */

/* Junction masks: the directions in which lines leave a cell. */
#define TD_LINE_UP    0x1
#define TD_LINE_RIGHT 0x2
#define TD_LINE_DOWN  0x4
#define TD_LINE_LEFT  0x8

/* A window. Rows are 0-based and relative to the window; each per-row array
 * holds `lines` entries. A sub-window's rows point into its parent's rows;
 * other windows own their row memory through `storage`. */
typedef struct TDWINDOW {
    int32_t cursor_row;
    int32_t cursor_column;
    int32_t lines;
    int32_t columns;
    int32_t begin_row;            /* screen row of the top-left cell (screen image: view offset) */
    int32_t begin_column;
    int32_t origin_row;           /* extra terminal offset of a top-level window */
    int32_t origin_column;
    uint32_t flags;               /* TD_WIN_... */
    int32_t clear;                /* 1: the next refresh starts by clearing the terminal */
    int32_t leave;                /* 1: the refresh leaves the terminal cursor where output ended */
    int32_t scroll;               /* 1: the window may scroll */
    int32_t viewport_relative;    /* 1: moves with the view; 0: fixed on the terminal */
    char **text;                  /* per row, one character per column (no terminator) */
    int32_t *first_changed;       /* per row, the first changed column, -1 when unchanged */
    int32_t *last_changed;        /* per row, the last changed column */
    struct TDWINDOW *parent;      /* a sub-window's parent, else null */
    unsigned char **attributes;   /* per row, one TD_ATTR_... byte per column */
    unsigned char **cell_flags;   /* per row, one TD_CELL_... byte per column */
    void **storage;               /* the blocks that own the row memory */
} TDWINDOW;

/* Globals of libformsrtdata. */
extern TDWINDOW *ZRcurscr;        /* the screen image */
extern TDWINDOW *ZRstdmsg;        /* the message line */
extern TDWINDOW *ZRtempwin;       /* scratch window of TDinsstr, made with TDtmpwin */
extern TDWINDOW *ZRstdscr;        /* kept by the forms terminal layer */
extern char ZRPSP;                /* the character of pad cells, '-' */
extern unsigned char dispattr;    /* video bits TDadddispattr adds */
extern unsigned char colorattr;   /* colour bits TDadddispattr adds */
extern int32_t ZRNONL;            /* 1: a newline in added text keeps the column */
extern int32_t tdprform;          /* 1: boxes are drawn with plain characters */

/* The screen size and the terminal's capabilities that windows use
 * (ZRLINES, ZRCOLS, ZRTDflu_firstlineused, ZRRV ... ZRQK) are declared with
 * the other capabilities in "fe_terminal.h". */

/* ---- Creating and deleting windows ---- */

/* A record of `lines` x `columns` with its per-row arrays and no row
 * memory: cursor 0,0, flags from the position (TD_WIN_RIGHT_EDGE,
 * TD_WIN_FULL_SCREEN, TD_WIN_BOTTOM_LINE), clear 1 exactly for a
 * ZRLINES x ZRCOLS window, viewport-relative, every row unchanged. Null for
 * a size below 1 or when memory runs out. */
TDWINDOW *TDmakenew(int32_t lines, int32_t columns, int32_t begin_row, int32_t begin_column);

/* A window with blank rows (attributes and flags 0); 0 lines means
 * ZRLINES - begin row, 0 columns ZRCOLS - begin column. The rows come from
 * one block, or from one block per row when that block cannot be had. Null,
 * with nothing left allocated, when memory runs out. */
TDWINDOW *TDnewwin(int32_t lines, int32_t columns, int32_t begin_row, int32_t begin_column);

/* A sub-window of `parent` at the given screen position, sharing the
 * parent's cells; 0 lines or columns reach the parent's edge. Null when it
 * would leave the parent. With `record` (a record from TDmakenew or an
 * earlier sub-window, with room for the rows) that record is reused, else a
 * new one is made. */
TDWINDOW *TDsubwin(TDWINDOW *parent, int32_t lines, int32_t columns, int32_t begin_row,
                   int32_t begin_column, TDWINDOW *record);

/* Releases a window: its row memory unless it is a sub-window, its per-row
 * arrays and the record. A sub-window goes before its parent. 1 for no
 * window. */
int32_t TDdelwin(TDWINDOW *window);

/* The two allocation steps of a window: the per-row arrays for `lines`
 * rows, and blank row memory for rows first_row .. lines - 1. */
int32_t ZRTD1waWinAlloc(TDWINDOW *window);
int32_t ZRTD2waWinAlloc(TDWINDOW *window, int32_t first_row);

/* The two release steps of TDdelwin: the owned row memory, and the per-row
 * arrays. */
void ZRTD2dDelwin(TDWINDOW *window);
void ZRTD1dDelwin(TDWINDOW *window);

/* A scratch window of at least lines x columns that only grows: `window`
 * itself, resized, when the last scratch window made in this process was
 * that large; else `window` is deleted and a new one made (null when memory
 * runs out). A size below 1 returns `window` unchanged. */
TDWINDOW *TDtmpwin(TDWINDOW *window, int32_t lines, int32_t columns);

/* The form window (TDnewwin, leave 1, clear 0, origin row
 * ZRTDflu_firstlineused) and two records without row memory marked as its
 * sub-windows, for TDsubwin to reuse. On failure nothing is kept and the
 * three are null. */
int32_t TDonewin(TDWINDOW **form_window, TDWINDOW **current_window, TDWINDOW **utility_window,
                 int32_t lines, int32_t columns);

/* Adds n blank rows at the bottom of a window without a parent, keeping its
 * rows and change ranges. n below 1 returns the window unchanged; null for
 * no window, a window with a parent, or no memory (the window is then as it
 * was). */
TDWINDOW *TDextend(TDWINDOW *window, int32_t n);

/* Gives a window per-row arrays for n more rows, every row unchanged; the
 * rows it had keep their cells and the new rows' pointers are null for the
 * caller to point. No window or n below 1 returns the window unchanged; null
 * when memory runs out (the window is then as it was). */
TDWINDOW *TDsextend(TDWINDOW *window, int32_t n);

/* ---- The cursor ---- */

/* Moves the cursor; a column past the last goes to column 0 of the next row
 * and a negative column to the last column of the previous row. TDrmove
 * does the same for right-to-left windows: past the last column is column 0
 * of the previous row, a negative column the last column of the next row. */
int32_t TDmove(TDWINDOW *window, int32_t row, int32_t column);
int32_t TDrmove(TDWINDOW *window, int32_t row, int32_t column);

/* Moves the cursor by n: direction 1 up n rows, 2 down, 3 left n
 * characters, 4 right. After a move up, down or left onto a pad cell or a
 * second byte the cursor steps back to the start of that character. */
int32_t TDmvcrsr(int32_t direction, TDWINDOW *window, int32_t n, int32_t right_to_left);

/* Cells for n steps right (TDxinc) or left (TDxdec) from a cell, counting
 * two-byte characters and pad cells; TDfixpos the cells back to the start of
 * the character at a cell (0 for a row outside the window). */
int32_t TDxinc(TDWINDOW *window, int32_t row, int32_t column, int32_t n);
int32_t TDxdec(TDWINDOW *window, int32_t row, int32_t column, int32_t n);
int32_t TDfixpos(TDWINDOW *window, int32_t row, int32_t column);

/* ---- Adding, inserting and deleting text ---- */

/* Adds text at the cursor, left to right or right to left, expanding tabs
 * to the next multiple of 8 and clearing the rest of the row at a newline
 * (the column then returns to the row's start unless ZRNONL is 1). Every
 * row keeps the range of columns whose character changed. A byte of value 2
 * is replaced by ZRPSP in the caller's own text, which must be writable.
 * From string 1 adds `count` bytes of `string`, from string 0 the single
 * `character`. Adding past the last row writes what fits and returns 1,
 * with the cursor on the row end of the row where it was last stored. */
int32_t TDaddhdlr(TDWINDOW *window, int32_t from_string, int32_t count, char character,
                  char *string, int32_t right_to_left);
int32_t TDaddstr(TDWINDOW *window, char *string);
int32_t TDraddstr(TDWINDOW *window, char *string);
int32_t TDxaddstr(TDWINDOW *window, int32_t count, char *string);   /* may hold NUL bytes */
int32_t TDadch(TDWINDOW *window, char character);
int32_t TDradch(TDWINDOW *window, char character);
int32_t TDmvstrwadd(TDWINDOW *window, int32_t row, int32_t column, char *string);
int32_t TDmvchwadd(TDWINDOW *window, int32_t row, int32_t column, char character);

/* Moves, then adds the text formatted from `format` (at most 511
 * characters; a longer text is cut). */
int32_t TDmvwprintw(TDWINDOW *window, int32_t row, int32_t column, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

/* Adds one character of one or two bytes left to right (right to left:
 * TDraddstr): a two-byte character that does not fit the row leaves a pad
 * cell and starts the next row. */
int32_t TDaddchar(TDWINDOW *window, char *character, int32_t right_to_left);

/* Inserts one character at the cursor, the rest of the window moving right
 * across row ends and its last cell lost (a tab inserts blanks to the next
 * multiple of 8, a newline to the row's end). Needs ZRtempwin at least as
 * large as the window (1 otherwise, nothing changed). */
int32_t TDinsstr(TDWINDOW *window, char *character);

/* Inserts one character at the cursor of a right-to-left window: the
 * characters left of the cursor and of every following row move left (a
 * tab inserts column mod 8 blanks, a newline column + 1); flags and
 * attributes stay; the cursor moves one column left. */
int32_t TDrinsstr(TDWINDOW *window, char *character);

/* Deletes the cell at the cursor, the rest of the window moving left across
 * row ends and blanks entering at its end; attributes stay. */
int32_t TDdelch(TDWINDOW *window);

/* Deletes the cell at the cursor of a right-to-left window: the cells left
 * of it and every following row move right; the cursor stays. */
int32_t TDrdelch(TDWINDOW *window);

/* Copies text and flags of row + 1 from `offset` into `row` from `column`
 * to the row's end; returns columns - column (0 when the rows or columns
 * are outside the window). */
int32_t TDfillch(TDWINDOW *window, int32_t row, int32_t column, int32_t offset);

/* ---- Clearing ---- */

/* Blanks from the cursor to the row's end (TDrclreol: back to column 0),
 * clearing flags and keeping attributes; only cells that were not blank
 * widen the row's change range. */
int32_t TDclreol(TDWINDOW *window);
int32_t TDrclreol(TDWINDOW *window);

/* Clears the rest of the cursor's row and every following row; the cursor
 * ends at row 0, column 0 (right to left: the last column). */
int32_t TDclrbot(TDWINDOW *window, int32_t right_to_left);

/* Blanks every cell (TDerase also zeroes attributes; TDerschars keeps
 * them), marks every row changed and puts the cursor at 0,0. Rows of 30 or
 * more columns are blanked from their first non-blank and keep their cell
 * flags. TDersda zeroes every attribute and marks nothing. */
int32_t TDerase(TDWINDOW *window);
int32_t TDerschars(TDWINDOW *window);
int32_t TDersda(TDWINDOW *window);

/* Marks every row changed over its full width. */
int32_t TDtouchwin(TDWINDOW *window);

/* ---- Attributes and colours ---- */

/* The colour number of a display-flag word shifted into bits 4-6, with the
 * word's colour bits above (only the low byte is an attribute). */
int32_t TDcolor(int32_t flags);

/* ORs (TDsetattr) or stores (TDputattr) the attribute of a display-flag
 * word, as the terminal can show it, in every cell; nothing is marked. */
int32_t TDsetattr(TDWINDOW *window, int32_t flags);
int32_t TDputattr(TDWINDOW *window, int32_t flags);

/* Sets dispattr and colorattr from a display-flag word; TDclrdispattr
 * resets dispattr. TDadddispattr ORs both into the cursor cell's attribute;
 * TDersdispattr zeroes the cursor cell's attribute and flag. */
void TDsetdispattr(int32_t flags);
void TDclrdispattr(void);
int32_t TDadddispattr(TDWINDOW *window);
int32_t TDersdispattr(TDWINDOW *window);

/* Sets the attribute of row 0's cells from .. to (TDhilite), or of a whole
 * row, marking it changed (TDrowhilite). */
int32_t TDhilite(TDWINDOW *window, int32_t from_column, int32_t to_column, int32_t attribute);
int32_t TDrowhilite(TDWINDOW *window, int32_t row, int32_t attribute);

/* The attribute of cell 0,0 (0 for no window). */
int32_t ZRTDwin_attr(TDWINDOW *window);

/* With `on`, remembers a cell and shows '+' blinking in reverse there;
 * without, puts the remembered cell back. */
int32_t TDflashplus(TDWINDOW *window, int32_t row, int32_t column, int32_t on);

/* ---- Copying and reading back ---- */

/* Copies text, attributes and flags of the rows and columns both windows
 * have, from their top-left cells; nothing is marked. */
int32_t TDoverwrite(TDWINDOW *source, TDWINDOW *target);

/* Copies the rows and columns both windows have from the source position
 * to the target position; returns the number of rows copied. */
int32_t TDoverlay(TDWINDOW *source, int32_t source_row, int32_t source_column, TDWINDOW *target,
                  int32_t target_row, int32_t target_column);

/* Copies text and flags of n rows from `row` to the same rows of the
 * target. */
int32_t TDtwincpy(TDWINDOW *source, TDWINDOW *target, int32_t row, int32_t n);

/* Every row's characters into `buffer`, NUL-terminated: TDwin_str left to
 * right skipping pad cells, TDwin_rstr each row from its last column to its
 * first; with `trim`, trailing white space is removed. The buffer needs
 * lines x columns + 1 bytes. No window gives an empty text. */
void TDwin_str(TDWINDOW *window, char *buffer, int32_t trim);
void TDwin_rstr(TDWINDOW *window, char *buffer, int32_t trim);

/* Fills n bytes of `buffer` with `byte`. */
void TDfill(int32_t n, char byte, char *buffer);

/* The lowest of the first n row pointers. */
char *ZRTDgbGetBegin(char **rows, int32_t n);

/* ---- Boxes and lines ----
 * Where the terminal draws lines (ZRLD present) and tdprform is 0, lines
 * are laid down as junction marks that merge where lines meet, and
 * TDboxfix turns them into the terminal's line-drawing characters; else
 * '+', '-' and '|' are drawn. */

/* Fills the junction table from ZRQA .. ZRQK when the terminal draws lines,
 * and chooses the byte base of the marks. */
void TDboxsetup(void);

/* Lays n marks into consecutive cells: a cell holding a mark keeps the arms
 * not in `remove` and gains `add`; any other cell becomes the mark `add`.
 * Each attribute becomes `attribute` with TD_ATTR_LINE_DRAWING. */
void TDboxput(char *cells, unsigned char *attribute_cells, int32_t n, int32_t add, int32_t remove,
              int32_t attribute);

/* Replaces the window's pending marks by the junction characters. */
int32_t TDboxfix(TDWINDOW *window);

/* The four corners of a box between two rows, as marks or as `corner`. */
void TDsetcorners(char *top_text, char *bottom_text, unsigned char *top_attributes,
                  unsigned char *bottom_attributes, int32_t left_column, int32_t right_column,
                  char corner, int32_t attribute);

/* The edges of a box without its corners, columns left .. right_end - 1;
 * with `cut`, lines underneath lose the arms that point into the box. */
int32_t TDhv(TDWINDOW *window, int32_t top_row, int32_t bottom_row, int32_t left_column,
             int32_t right_end, char vertical, char horizontal, int32_t attribute, int32_t cut);

/* A box around the whole window (a window at the bottom line that does not
 * scroll gets blank corners); TDboxtopless the same open at the top. Every
 * row is marked changed. */
int32_t TDbox(TDWINDOW *window, char vertical, char horizontal, char corner);
int32_t TDboxtopless(TDWINDOW *window, char vertical, char horizontal, char corner);

/* A box over a rectangle of the window; one row high it is a horizontal
 * line, one column wide a vertical line. */
int32_t TDsbox(TDWINDOW *window, int32_t row, int32_t rows, int32_t column, int32_t columns,
               char vertical, char horizontal, char corner, int32_t line_attribute,
               int32_t end_attribute, int32_t cut);

/* A horizontal or vertical line of `length` cells; its end cells get
 * `end_attribute`, the others `line_attribute`. */
int32_t TDhline(TDWINDOW *window, int32_t row, int32_t column, int32_t length,
                int32_t line_attribute, int32_t end_attribute);
int32_t TDvline(TDWINDOW *window, int32_t row, int32_t column, int32_t length,
                int32_t line_attribute, int32_t end_attribute);

/* A junction at one cell: kind 0 a tee opening down, 1 up, 2 right, 3 left,
 * any other a cross. */
int32_t TDboxhdlr(TDWINDOW *window, int32_t row, int32_t column, int32_t kind);

/* A table-field separator at one cell ('-' or '=' horizontal, any other
 * character vertical); then the cursor moves there (the move's result). */
int32_t TDtfdraw(TDWINDOW *window, int32_t row, int32_t column, char character);

/* The four corner cells of the window with `attribute`. */
int32_t TDcorners(TDWINDOW *window, int32_t attribute);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
