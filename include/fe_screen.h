/* The screen image and the refresh that brings windows to the terminal,
 * the message line, window dumps and prints, and the escape commands that
 * describe screens, fields, menus and hot spots to the terminal emulator of
 * a WS terminal (libformsrt). The globals are those of libformsrtdata.
 *
 * The screen image ZRcurscr (made by TDinitscr) holds what the terminal
 * shows. Its begin row and begin column are the view: the offset, zero or
 * negative, of the part of the forms shown, so that row r of a window that
 * moves with the view appears on terminal row r + begin row of the window +
 * begin row of the screen image (+ the origin row of its top-level window).
 * Its cursor is the terminal's cursor less the view.
 *
 * Results: 0 for success and 1 for failure unless a routine says
 * otherwise. */
#ifndef FE_SCREEN_H
#define FE_SCREEN_H

#include <stdint.h>
#include <stdio.h>

#include "fe_terminal.h"
#include "fe_window.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- The screen image and refresh ---- */

#define TD_MOST_LINES 1000        /* terminal lines the driver takes */
#define TD_ROW_UNCHANGED 200      /* a row-change entry of a row the refresh did not touch */
#define TD_SAVE_ROW_SIZE 1004     /* room for the bottom row's text (TDsaveLast) */

/* Per terminal row, the first column the refresh under way changed
 * (TD_ROW_UNCHANGED: none; 0 for every row once the terminal scrolled or
 * was cleared); ZRLINES of them are handed to TEerefresh. */
extern int32_t ZRcurscr_firstch[TD_MOST_LINES];

extern int32_t ZRly, ZRlx;          /* where the driver believes the terminal's cursor is */
extern int32_t ZR_curwin;           /* 1 while the screen image itself is sent */
extern int16_t ZRdepth;             /* refreshes under way, one inside another */
extern int32_t ZRTDfcFromClear;     /* 1 while TDclear of the screen image runs */
extern unsigned char ZRTDcda_prev;  /* xs terminals: the screen attribute of the cell written before */

/* Brings the terminal up to date with `window`: the changed part of each of
 * its rows that lies on the screen is compared with the screen image and
 * only the differences are sent, with the cheapest cursor motion; the
 * terminal's cursor ends on the window's cursor (a window with leave set
 * takes its cursor from where output ended). When the cursor of a window
 * that moves with the view is off the screen, the view shifts first: by
 * scrolling the terminal line by line when the shift is short (less than
 * half a screen, a screen during a view-scroll request), else by clearing
 * and repainting; a window with TD_WIN_REPAINT is repainted. A window that
 * does not move with the view (the message line) never moves it, and
 * windows that move with it never write above the screen or on its bottom
 * line. Refreshes made during a refresh share its output, which is written
 * once, at its end. A window whose rows, cursor or position lie anywhere
 * writes only what lies on the screen. 1 when a scroll of the terminal was
 * refused (a terminal without sr) or the window is missing: what was
 * buffered is still written. */
int32_t TDrefresh(TDWINDOW *window);

/* Sends the changed part of one row of a window (of the screen image
 * itself while it is refreshed); 0, or 1 for a row outside the window. */
int32_t TDmakech(TDWINDOW *window, int32_t row);

/* The screen image: every cell blank, the view and its cursor at 0,0, the
 * terminal cleared with cl and nothing else. Another window: erased and
 * refreshed, and cleared with the terminal at its next refresh. The
 * refresh's result. */
int32_t TDclear(TDWINDOW *window);

/* Scrolls a window's rows up (TDscroll) or down (TDrscroll) by one, a blank
 * row entering; its cursor row follows. The screen image scrolls from
 * ZRTDflu_firstlineused down to its last row, or the last but one when the
 * terminal has a scrolling region, and the terminal with it: a newline at
 * the bottom, sr at the top. 1 for a window that may not scroll, and for
 * the screen image on a terminal without sr (nothing is moved). */
int32_t TDscroll(TDWINDOW *window);
int32_t TDrscroll(TDWINDOW *window);

/* The bottom row of the screen image: its text (ZRCOLS bytes and a NUL)
 * into `buffer` (TD_SAVE_ROW_SIZE bytes), and the attribute of its first
 * cell as the result. TDaddLast puts such a row back with that attribute
 * over the row and sends it, all but its last cell, which the forms never
 * write. */
int32_t TDsaveLast(char *buffer);
void TDaddLast(const char *buffer, int32_t attribute);

/* With ZRTDflu_firstlineused not 0, blanks the screen image's first row
 * and sends every cell of it. */
void TDclrTop(void);

/* Repaints a window after a large shift of the view: unless it has
 * TD_WIN_REPAINT, the terminal is cleared first with the bottom row kept in
 * `buffer` (TD_SAVE_ROW_SIZE bytes) and put back after. The window's
 * refresh result. */
int32_t ZRTDctsClearToScroll(TDWINDOW *window, char *buffer);

/* View scrolling of the forms: `form` the form window, `current` the
 * window whose cursor is to be shown. Up and down shift the view by
 * scrolling the terminal, left and right by a repaint; each marks both
 * windows TD_WIN_VIEW_SCROLL while it runs. 0 when nothing was to be done,
 * else the last refresh's result. */
int32_t TDscrlup(TDWINDOW *form, TDWINDOW *current);
int32_t TDscrldn(TDWINDOW *form, TDWINDOW *current);
int32_t TDscrllt(TDWINDOW *form, TDWINDOW *current);
int32_t TDscrlrt(TDWINDOW *form, TDWINDOW *current);

/* Sets the view to begin_row, begin_column and repaints: the terminal is
 * cleared with the bottom row kept, `form` and then `current` (when given)
 * are refreshed. The last refresh's result. */
int32_t TDutil(TDWINDOW *form, TDWINDOW *current, int32_t begin_row, int32_t begin_column);

/* View scrolling of the forms editor over its one window: up to `row`,
 * down, left up to column `limit` (with `stop`, a cursor that would pass it
 * stops at limit + 1 and the result is 0; else 1, and 1 also when there is
 * nothing to move), right. 0 when nothing was to be done, else the
 * refresh's result unless said otherwise. */
int32_t TDupvfsl(TDWINDOW *window, int32_t row);
int32_t TDdnvfsl(TDWINDOW *window);
int32_t TDltvfsl(TDWINDOW *window, int32_t limit, int32_t stop);
int32_t TDrtvfsl(TDWINDOW *window);

/* ---- The message line, dumps and prints ---- */

/* The forms layer's test output: dumps go to it instead of their stream
 * while it is set. */
extern FILE *ZRFTcommfile;

/* Shows `text` on the message line ZRstdmsg, every cell of it in the
 * message attribute; what does not fit is not shown. 0, or 1 without a
 * message line. */
int32_t TDwinmsg(const char *text);

/* Sets the attribute of the message line's cells and returns it. */
int32_t ZRTDssaSetStdmsgAttr(int32_t attribute);

/* Writes a framed picture of a window: "##", a rule of columns + 2
 * underscores, each row between bars, the rule and "@@", each line ended
 * by a newline. With `mark_cursor`, the cell at the cursor (positions
 * counted from the window's begin row and column) is preceded by '_' and a
 * backspace. The bytes go to ZRFTcommfile when it is set, else to
 * `stream`. */
void TDdumpwin(TDWINDOW *window, FILE *stream, int32_t mark_cursor);

/* Prints a window under a "___ <time> __" header padded with underscores
 * to its width, line-drawing cells as '+', '-' and '|', and a closing rule
 * of underscores. The result of the last character written; 0 and nothing
 * printed for a missing window or stream. */
int32_t TDprnwin(TDWINDOW *window, FILE *stream);

/* ---- Escape commands to the terminal emulator ----
 * Each routine sends one command, ESC ESC, a letter, its arguments and
 * mostly a closing ESC, while fenex_flag is 1, and nothing otherwise; the
 * commands of the end of a description are flushed at once, the others go
 * out with what follows. Texts are sent whole, however long. */

void ZRTDenscrn(void);                 /* E: commands may follow */
void ZRTDdsscrn(void);                 /* D: no more commands */
void ZRTDgvmode(int32_t mode);         /* Q: the display loop's mode */
void ZRTDxoff(int32_t offset);         /* X: the horizontal view offset */
void ZRTDyoff(int32_t offset);         /* Y: the vertical view offset */
void ZRTDnwscrn(const char *name, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                int32_t f);            /* S: a form and its geometry */
void ZRTDedscrn(void);                 /* s: the form's end */
void ZRTDnwrsec(int32_t flags);        /* R: a region */
void ZRTDedrsec(void);                 /* r: its end */
void ZRTDnwtbl(int32_t rows, int32_t flags);   /* T: a table field */
void ZRTDedtbl(void);                  /* t: its end */
void ZRTDfield(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
               int32_t h);             /* F: a field's geometry */
void ZRTDfldtitle(int32_t row, int32_t column, const char *title);   /* B: a field's title */
void ZRTDnwpdmenu(void);               /* P: a pull-down menu; its items follow */
void ZRTDpdmenuitem(const char *name, const char *explanation);   /* "name(explanation) " */
void ZRTDedpdmenu(void);               /* ESC: the menu's end */
void ZRTDmnline(int32_t row, int32_t column, const char *text);   /* L: the menu line */
void ZRTDenmenus(void);                /* M: menus on */
void ZRTDdsmenus(void);                /* m: menus off */
void ZRTDentolmex(void);               /* V: the forms editor starts */
void ZRTDdstolmex(void);               /* v: the forms editor ends */
void ZRTDfalsestop(void);              /* f: the emulator stops waiting */
void ZRTDhotspot(int32_t top, int32_t left, int32_t bottom, int32_t right, const char *label,
                 int32_t value);       /* H: a hot spot */
void ZRTDkillspots(void);              /* K: every hot spot removed */
void ZRTDgksGlimrKeySet(const char *k1, const char *k2, const char *k3, const char *k4,
                        const char *k5, const char *k6,
                        const char *k7);   /* a: the emulator's command keys */

/* The report the emulator sends for hot spot `value`: 0x1D 0x1D 'H', the
 * value in decimal and 0x1D, terminated, into `buffer`
 * (TD_HOTSPOT_REPORT_SIZE bytes); whatever fenex_flag says. */
#define TD_HOTSPOT_REPORT_SIZE 16
void ZRTDhsHotspotString(int32_t value, char *buffer);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
