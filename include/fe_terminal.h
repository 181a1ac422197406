/* The terminal driver's side of the terminal (libformsrt): the terminal
 * description's capabilities in their globals, terminal set-up, suspend,
 * resume and close, the output buffer with padding, cursor addressing and
 * the choice between absolute and local cursor motion, switching the
 * terminal's display attributes, the line-drawing table that turns the
 * line-drawing codes of text into the terminal's characters or printable
 * ones, and the prefix through which some terminals send and receive 8-bit
 * characters. The globals and the capability tables are those of
 * libformsrtdata.
 *
 * Capability strings are set by terminal set-up from the loaded termcap
 * entry (fe_termcap.h): a string the entry lacks is null, one it has points
 * into set-up's string area; before the first set-up every capability
 * string is the empty string. A capability counts as present when it is
 * neither null nor empty. Flags are 1 when present, 0 when absent.
 *
 * Results: 0 for success and 1 for failure unless a routine says
 * otherwise. */
#ifndef FE_TERMINAL_H
#define FE_TERMINAL_H

#include <stdint.h>
#include <stdio.h>

#include "fe_keys.h"
#include "fe_termcap.h"
#include "fe_window.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Messages (facility 0x42), reported through ZRUGerr ---- */

#define E_TD001C_NO_TERMINAL_TYPE   0x42001C  /* arguments: SystemTermType, twice */
#define E_TD001D_UNKNOWN_TERMINAL   0x42001D  /* arguments: the type, SystemTermType */
#define E_TD001E_CANT_OPEN_TERMINAL 0x42001E  /* argument: the type */
#define E_TD001F_NO_SCREEN_MEMORY   0x42001F  /* no memory for the screen image */
#define E_TD0020_NO_MESSAGE_MEMORY  0x420020  /* no memory for the message line */
#define E_TD0022_TERMINAL_TOO_SMALL 0x420022  /* arguments: lines, columns (numbers), SystemTermType */

/* ---- The capability tables ----
 * Each table lists, in the order of libformsrtdata's pointer tables, the
 * termcap name of a capability and its global: X(name, global). */

/* Flags (sflags): int32_t globals. */
#define TD_FLAG_TABLE(X)                                                               \
    X("am", ZRAM)    /* automatic margins */                                          \
    X("bs", ZRBS)    /* backspace moves left */                                       \
    X("ms", ZRMS)    /* moving the cursor with attributes on is safe */               \
    X("nc", ZRNC)                                                                     \
    X("ky", ZRKY)    /* function keys: key strings, ks/ke, the key table */           \
    X("pf", ZRPF)    /* padding numbers count pad characters */                       \
    X("xd", ZRXD)    /* the line-drawing set is selected per character */             \
    X("xf", ZRXF)    /* arrow keys read as the last byte of their sequence */         \
    X("xn", ZRXN)    /* newline glitch after the last column */                       \
    X("Gh", ZRTDGH)                                                                   \
    X("Gi", ZRTDGI)                                                                   \
    X("Gl", ZRTD_GL)                                                                  \
    X("Go", ZRTDGO)                                                                   \
    X("Gs", ZRTDGS)                                                                   \
    X("Gw", ZRTDGW)                                                                   \
    X("WS", ZRTDWS)  /* the escape-command emulator */                                \
    X("qw", ZRQW)    /* the workstation protocol */                                   \
    X("xc", ZRXC)    /* colour ends together with the attributes */                   \
    X("wx", ZRTDWX)  /* the size the system reports is the screen's */                \
    X("xs", XS)      /* attributes are stored per cell by the terminal */             \
    X("DT", ZRTDDT)  /* locator reports in the decimal form */                        \
    X("XT", ZRTDXT)  /* locator reports in the compact form */

/* Strings (the first part of sstrs): char * globals. */
#define TD_STRING_TABLE(X)                                                             \
    X("bc", ZRBC)    /* move left */                                                  \
    X("bt", ZRBT)                                                                     \
    X("ce", ZRCE)    /* clear to the end of the line */                               \
    X("cl", ZRCL)    /* clear the screen */                                           \
    X("cm", ZRCM)    /* cursor addressing (TDtgoto) */                                \
    X("ho", ZRHO)    /* cursor home */                                                \
    X("is", ZRIS)    /* initialisation */                                             \
    X("ll", ZRLL)    /* cursor to the start of the last line */                       \
    X("nd", ZRND)    /* move right */                                                 \
    X("pc", xPC)     /* pad character (its first character is ZRPC) */                \
    X("se", ZRSE)    /* end standout */                                               \
    X("so", ZRSO)    /* standout (us when absent) */                                  \
    X("sr", ZRSR)    /* scroll backwards */                                           \
    X("ta", ZRTA)                                                                     \
    X("te", ZRTE)    /* end of cursor-addressing mode */                              \
    X("ti", ZRTI)    /* start of cursor-addressing mode */                            \
    X("uc", ZRUC)                                                                     \
    X("ue", ZRUE)    /* end underline */                                              \
    X("up", ZRUP)    /* cursor up */                                                  \
    X("us", ZRUS)    /* underline */                                                  \
    X("vs", ZRVS)    /* visual start */                                               \
    X("ve", ZRVE)    /* visual end */                                                 \
    X("xl", xXL)     /* line feed (its first character is ZRXL) */                    \
    X("cs", ZRCAS)   /* set the scrolling region */                                   \
    X("GE", ZRTDGE)                                                                   \
    X("GL", ZRTDGL)                                                                   \
    X("Ge", ZRTD_GE)                                                                  \
    X("Gp", ZRTDGP)                                                                   \
    X("dc", ZRTDDC)                                                                   \
    X("yp", ZRTDYP)  /* cursor addressing in narrow mode */                           \
    X("yq", ZRTDYQ)  /* cursor addressing in wide mode */                             \
    X("yr", ZRTDYR)  /* switch to narrow mode */                                      \
    X("ys", ZRTDYS)  /* switch to wide mode */                                        \
    X("ld", ZRLD)    /* line-drawing set on: the terminal draws lines */              \
    X("le", ZRLE)    /* line-drawing set off */                                       \
    X("ls", ZRLS)    /* select the line-drawing set */                                \
    X("qa", ZRQA)    /* line drawing: bottom-right corner */                          \
    X("qb", ZRQB)    /* top-right corner */                                           \
    X("qc", ZRQC)    /* top-left corner */                                            \
    X("qd", ZRQD)    /* bottom-left corner */                                         \
    X("qe", ZRQE)    /* cross */                                                      \
    X("qf", ZRQF)    /* horizontal line */                                            \
    X("qg", ZRQG)    /* tee opening right */                                          \
    X("qh", ZRQH)    /* tee opening left */                                           \
    X("qi", ZRQI)    /* tee opening up */                                             \
    X("qj", ZRQJ)    /* tee opening down */                                           \
    X("qk", ZRQK)    /* vertical line */                                              \
    X("be", ZRBE)                                                                     \
    X("bl", ZRBL)    /* blink */                                                      \
    X("re", ZRRE)                                                                     \
    X("rv", ZRRV)    /* reverse */                                                    \
    X("ea", ZREA)    /* every video attribute off */                                  \
    X("za", ZRZA)    /* bold, underline, blink and reverse */                         \
    X("zb", ZRZB)    /* bold and underline */                                         \
    X("zc", ZRZC)    /* bold and blink */                                             \
    X("zd", ZRZD)    /* bold and reverse */                                           \
    X("ze", ZRZE)    /* underline and blink */                                        \
    X("zf", ZRZF)    /* underline and reverse */                                      \
    X("zg", ZRZG)    /* blink and reverse */                                          \
    X("zh", ZRZH)    /* bold, underline and blink */                                  \
    X("zi", ZRZI)    /* underline, blink and reverse */                               \
    X("zj", ZRZJ)    /* bold, blink and reverse */                                    \
    X("zk", ZRZK)    /* bold, underline and reverse */                                \
    X("bo", ZRBO)    /* bold */                                                       \
    X("eb", ZREB)                                                                     \
    X("ks", ZRKS)    /* keypad transmit on */                                         \
    X("ke", ZRKE)    /* keypad transmit off */                                        \
    X("ya", ZRYA)    /* default colour: the terminal shows colours */                 \
    X("yb", ZRYB)    /* colours 1 .. 7 */                                             \
    X("yc", ZRYC)                                                                     \
    X("yd", ZRYD)                                                                     \
    X("ye", ZRYE)                                                                     \
    X("yf", ZRYF)                                                                     \
    X("yg", ZRYG)                                                                     \
    X("yh", ZRYH)                                                                     \
    X("mf", ZRMF)    /* the terminal's key-map file */                                \
    X("es", ZRES)    /* end string, sent last when the terminal closes */             \
    X("wg", ZRWG)    /* ask the terminal for its size */                              \
    X("wr", ZRWR)    /* template of its answer: %d the lines, then the columns */

/* Key strings (the rest of sstrs, and KEYSEQ): the arrows up, down, right
 * and left, then PF1 to PF40. Loaded only when the terminal has ky. */
#define TD_KEY_TABLE(X)                                                                \
    X("ku", ZRKU) X("kd", ZRKD) X("kr", ZRKR) X("kl", ZRKL)                            \
    X("k0", ZRK0) X("k1", ZRK1) X("k2", ZRK2) X("k3", ZRK3) X("k4", ZRK4)              \
    X("k5", ZRK5) X("k6", ZRK6) X("k7", ZRK7) X("k8", ZRK8) X("k9", ZRK9)              \
    X("kA", ZRKAA) X("kB", ZRKAB) X("kC", ZRKAC) X("kD", ZRKAD) X("kE", ZRKAE)         \
    X("kF", ZRKAF) X("kG", ZRKAG) X("kH", ZRKAH) X("kI", ZRKAI) X("kJ", ZRKAJ)         \
    X("kK", ZRKAK) X("kL", ZRKAL) X("kM", ZRKAM) X("kN", ZRKAN) X("kO", ZRKAO)         \
    X("kP", ZRKAP) X("kQ", ZRKAQ) X("kR", ZRKAR) X("kS", ZRKAS) X("kT", ZRKAT)         \
    X("kU", ZRKAU) X("kV", ZRKAV) X("kW", ZRKAW) X("kX", ZRKAX) X("kY", ZRKAY)         \
    X("kZ", ZRKAZ)                                                                     \
    X("KA", ZRKKA) X("KB", ZRKKB) X("KC", ZRKKC) X("KD", ZRKKD)

#define TD_FLAG_COUNT   22
#define TD_STRING_COUNT 79
#define TD_KEY_COUNT    44

#define TD_DECLARE_FLAG(name, global) extern int32_t global;
#define TD_DECLARE_STRING(name, global) extern char *global;
TD_FLAG_TABLE(TD_DECLARE_FLAG)
TD_STRING_TABLE(TD_DECLARE_STRING)
TD_KEY_TABLE(TD_DECLARE_STRING)

extern int32_t *sflags[TD_FLAG_COUNT];                   /* the flag globals, in table order */
extern char **sstrs[TD_STRING_COUNT + TD_KEY_COUNT];     /* the string globals, then the keys */
extern char *KEYSEQ[TD_KEY_COUNT];     /* the key strings; an absent key is KEYNULLDEF */
extern char KEYNULLDEF[];              /* the empty string */

/* Numbers of the description, 0 when absent: narrow and wide widths, and
 * numbers kept for other programs. */
extern int32_t ZRTDYN;
extern int32_t ZRTDYO;
extern int32_t ZRTDGC, ZRTDGR, ZRTDGA, ZRTD_GC, ZRTD_GR, ZRTDGX, ZRTDGY;

/* Function keys: kn of the description (0 .. 40; 0 when absent), and the
 * number of KEYSEQ entries in use, the four arrows included. */
#define TD_MOST_FUNCTION_KEYS 40
extern int32_t ZRKEYNUMS;
extern int32_t FKEYS;
extern int32_t MAXFKEYS;
extern int32_t MENUCHAR;   /* the key that calls the menu: 27, or PF1 (261) with ky */

/* Key strokes, the input function in_func and its two forms, FKgetc and
 * FKgetinput, are declared in "fe_keys.h". */

/* ---- Screen size and terminal modes ---- */

extern int32_t ZRLINES;             /* the size in use; 0 before set-up */
extern int32_t ZRCOLS;              /* its columns follow the column mode */
extern int32_t ZRTDflu_firstlineused;  /* terminal lines at the top the forms leave alone */
extern int32_t ZRTDAllocSize;       /* allocation width of full-width windows */
extern int32_t ZRTDccsCanChgSize;   /* 1: the terminal switches between the yn and yo widths */
extern int32_t ZRTDcur_size;        /* the width in force */
extern int32_t ZRTDiswide;          /* 1 in wide mode */
extern int32_t ZRospeed;            /* tenths of a millisecond a character takes; -1 before set-up */
extern int32_t TDisopen;            /* 1 while the terminal is open */
extern int32_t ZR_rawmode;
extern int32_t ZR_pfast;            /* 1: raw mode, a newline keeps the column */
extern int32_t ZR_echoit;           /* initially 1 */
extern int32_t ZRGT;
extern int32_t ZR_endwin;           /* 1 after TDendwin closed a terminal with a screen image */
extern char ZRttytype[80];          /* the terminal type in use */
extern int32_t ZRvt100;             /* 1 when the type is vt100 */
extern int32_t ZRTDlsLocSupport;    /* 1 when the terminal sends locator reports (DT or XT) */
extern int32_t ZRCA;                /* 1 when cm is usable */
extern char ZRPC;                   /* the pad character, 0 without pc */
extern char ZRXL;                   /* the line-feed character, 0 without xl */

/* Kept for other programs; nothing in the system reads or writes them. */
extern char *ZRAL, *ZRCD, *ZRDC, *ZRDL, *ZRDM, *ZRDO, *ZRED, *ZREI, *ZRIC, *ZRIM, *ZRIP, *ZRMA,
    *ZRSF, *ZRVB;
extern int32_t ZRDA, ZREO, ZRIN, ZRTDMI, ZROS, ZRUL;
extern char *ZRKH;
extern char *ZRDef_term;            /* "unknown" */
extern int32_t ZRMy_term, ZRnormtty, ZRoutf;
extern TDWINDOW *ZRlastlnwin;
extern unsigned char fontattr;
extern char ZRLSP;                  /* '+' */
extern char ZRRSP;                  /* '=' */
extern char OVERLAYSP;              /* ' ' */

/* ---- Terminal set-up ---- */

/* Opens the terminal for the forms system: the type from TERM_TAMRIS, else
 * TERM (neither: E_TD001C), its entry loaded and the terminal opened
 * (TDsetterm), the start strings sent (is, ti, vs, cl, ld without xd, ks
 * with ky), the screen image ZRcurscr and the message line ZRstdmsg made
 * (E_TD001F, E_TD0020: the terminal is closed again) and the junction
 * table set (TDboxsetup). 0, or 1 after the error has been reported. */
int32_t TDinitscr(void);

/* Loads the entry of `name` ("" means "xx"; E_TD001D when it does not
 * load, also for a name longer than TD_NAME_SIZE), fills every capability
 * global, settles the usable cm, the pad and line-feed characters, opens
 * the terminal (E_TD001E), settles its size (the system's with wx, else
 * the answer to wg, else li and co, at most 1000; ZRLINES and ZRCOLS set
 * to a positive size before are kept) and the column modes for it. A
 * terminal of fewer than 5 lines or 25 columns is closed again
 * (E_TD0022). With WS the visual strings get the escape commands. 0, or 1
 * after the error has been reported. */
int32_t TDsetterm(const char *name);

/* Fills the flag, string and key globals, KEYSEQ and the function-key
 * counts from the loaded entry, and in_func and MENUCHAR: FKgetinput and
 * PF1 with ky, else FKgetc and ESC; without so, standout is us and se is
 * ue. */
void TDzap(void);

/* Sets ZRNONL to 1. */
void TDgettmode(void);

/* Closes the open terminal: ve, te, ea, le (with ld), ke (with ky), es and
 * the width of set-up are sent; the modes of before are back. Nothing when
 * the terminal is not open. */
void TDendwin(void);

/* After all attributes are switched off: mode 2 resumes (forms modes, the
 * start string, vs, ks with ky), any other mode suspends (the modes of
 * before, ve, ke with ky). The start string is is when `keep_width` is set
 * or the terminal cannot switch widths, else the switch to the width in
 * force. */
void TDrestore(int32_t mode, int32_t keep_width);

/* With ky: the keypad off (ke) when `off` is non-zero, else on (ks), sent
 * at once. */
void TDfkmode(int32_t off);

/* Puts back the width of set-up (yr or ys into the output buffer) when the
 * width in force is another of yn and yo. */
void ZRTDrstsize(void);

/* Switches a terminal that can between its narrow (yn, `wide` 0) and wide
 * (yo) widths: ZRCOLS, the screen image and the message line (one column
 * narrower) take the width, cursor addressing becomes that of the mode (yp
 * or yq, where the entry has it), the switch (yr or ys) is sent and the
 * screen cleared (TDclear). 1 when the width changed, else 0. */
int32_t ZRTDscSizeChg(int32_t wide);

/* Asks the terminal for its size with wg and reads the answer against wr,
 * each byte waited for at most 2 seconds: 0 when ZRLINES, ZRCOLS and
 * ZRTDcur_size were taken from it or wg or wr is empty; a non-zero result
 * when there is no wg or wr, or no answer came (pending input is then
 * dropped); the character that did not match the template (a number of
 * more than 11 digits does not match); or the status of a number that does
 * not convert. */
int32_t ZRTDwinsize(void);

/* The size and initialisation string of the terminal named by TERM_TAMRIS,
 * else TERM, from the termcap file: columns and lines default to 80 and 24,
 * `init` gets the decoded is (null without) in `area`, which must hold
 * TD_ENTRY_SIZE + 1 bytes. 1 when there is no type or no entry. */
int32_t TDtermsize(int32_t *columns, int32_t *lines, char **init, char *area);

/* The same from the entry loaded: co and li where present, and is. */
int32_t TDfsize(int32_t *columns, int32_t *lines, char **init, char *area);

/* Reports message `number` with `count` arguments (0 or 1: `argument`)
 * through ZRUGerr as an error that returns; always 1. */
int32_t TDerrmsg(int32_t number, int32_t count, const void *argument);

/* ---- Output ----
 * Output goes into one buffer of TD_OUTPUT_SIZE bytes, written to the
 * terminal (TEwrite, through ITxout when the terminal has an output
 * prefix) when it fills and at the end of each batch of output: a set-up,
 * a close, a suspend or resume, a keypad switch, TDclrattr, TDrstcur or a
 * refresh. */

#define TD_OUTPUT_SIZE 1024
#define TD_OUTPUT_RESERVE 100   /* a capability string starts with at least this much room */

extern char *TDoutbuf;      /* the start of the buffer in use */
extern char *TDobptr;       /* its next free byte */
extern int32_t TDoutcount;  /* its free bytes, TD_OUTPUT_SIZE when empty */

/* Sends a capability string affecting `lines` lines through `output`, one
 * byte a call; _TDputchar and TDplodput put the bytes into the buffer,
 * which is first written out when less than TD_OUTPUT_RESERVE bytes are
 * free. A leading padding number (tenths of a millisecond, or with pf pad
 * characters; ".digit" adds tenths; a following '*' multiplies by `lines`)
 * is followed, after the string, by that many ZRPC characters at the line
 * speed ZRospeed (none when it is not positive, unless pf). While TDplodput
 * is counting, each byte of the string only lowers plodcnt. Nothing for a
 * null string. */
void TDtputs(const char *string, int32_t lines, int (*output)(int));

/* Called directly, writes the character on standard output; given to
 * TDtputs, it puts the bytes into the output buffer. */
int _TDputchar(int character);

/* While counting (plodflg), lowers plodcnt; else puts the character into
 * the output buffer. */
int TDplodput(int character);

/* Puts the character last into the buffer, writes the buffer out and
 * empties it. */
void TDflush(int character);

/* ---- Cursor addressing and motion ---- */

extern int32_t outline, outcol;     /* where the terminal's cursor is */
extern int32_t destline, destcol;   /* where it is to go */
extern int32_t plodflg;             /* 1 while local motion is only being costed */
extern int32_t plodcnt;             /* the budget left while costing */
extern int32_t ZRTDgotolen;         /* length of the last TDtgoto result, which may hold NUL
                                     * bytes; 0: measure it as a text */

/* The window a refresh is sending (its top-level ancestor in ZR_pwin):
 * local motion to the right re-sends the characters due there. Null
 * outside a refresh. */
extern TDWINDOW *ZR_win;
extern TDWINDOW *ZR_pwin;

/* Attributes now in force on the terminal: the video bits, TD_ATTR_LINE_
 * DRAWING while the line-drawing set is on, the colour bits; on xs
 * terminals the screen image's attribute cell last written. */
extern int32_t ZRpda;
extern int32_t ZRpfonts;
extern int32_t ZRpcolor;
extern unsigned char *ZRTDptr_prev;

/* The cursor-addressing string `format` expanded for `column` and `row`
 * (codes %d %2 %3 %. %+x %O %*x %i %r %s %%), in a buffer of the driver
 * valid until the next call; "OOPS" for a null format or an unknown code.
 * A byte 0, 4, 9 or 10 of %. or %+ that a terminal could take for a
 * control is sent one higher with an up (row) or a move left (column)
 * appended. ZRTDgotolen gives the length of a result holding a NUL. */
char *TDtgoto(const char *format, int32_t column, int32_t row);

/* Moves the terminal's cursor from one position to another by the cheaper
 * of cm and local motion. TDsmvcur first switches off the attributes that
 * are not safe to move with (unless ms). TDrstcur does it at once, outside
 * any batch of output. */
void TDmvcur(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column);
void TDsmvcur(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column);
void TDrstcur(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column);

/* Moves from outline, outcol to destline, destcol; they are equal after. */
void TDfgoto(void);

/* Local motion from outline, outcol to destline, destcol (home or the last
 * line, line feeds, moves left, up and right); with a non-zero budget only
 * costed: the budget left is returned, negative when the motion costs more,
 * and the position is unchanged. With 0 it is sent; result 0. */
int32_t TDplod(int32_t budget);

/* ---- Display attributes ---- */

/* Switches the terminal to the line-drawing set `font` (TD_ATTR_LINE_
 * DRAWING or 0), video bits `video` (0 .. 15) and colour bits `colour`
 * (0x10 .. 0x70, 0 the default colour). */
void TDdaout(int32_t font, int32_t video, int32_t colour);

/* Sends the string of a video combination (1 bo, 2 us, 3 zb, 4 bl, 5 zc,
 * 6 ze, 7 zh, 8 rv, 9 zd, 10 zf, 11 zk, 12 zg, 13 zj, 14 zi, 15 za); 0
 * sends nothing. */
void TDdaput(int32_t video);

/* Sends the colour string of colour bits 0x10 .. 0x70 (yb .. yh), ya for
 * any other value. */
void TDputcolor(int32_t colour);

/* Sends ea, le and ya at once and resets ZRpda, ZRpfonts and ZRpcolor. */
void TDclrattr(void);

/* ---- Line drawing ----
 * Text of the output browser and of printed reports carries line-drawing
 * codes: 14 .. 20 and 22 .. 25 stand for the corners, the cross, the
 * lines and the tees of entries 3 .. 13 below (21 is no line-drawing code);
 * a form feed counts as a blank. */

#define IT_LD 0    /* line drawing on */
#define IT_LE 1    /* line drawing off */
#define IT_LS 2    /* select the line-drawing set */
#define IT_QA 3    /* bottom-right corner ... */
#define IT_QK 13   /* ... vertical line */
#define IT_ENTRIES 14

typedef struct IT_DRCH {
    char *terminal;       /* what the terminal shows */
    int32_t terminal_length;
    char *print;          /* what a printer shows */
    int32_t print_length;
} IT_DRCH;

extern IT_DRCH drchtbl[IT_ENTRIES];   /* entries ld, le, ls, qa .. qk */

/* The defaults: ld, le and ls empty; qa .. qe "+", qf "-", qg .. qj "+",
 * qk "|". */
extern char *CHLD, *CHLE, *CHLS, *CHQA, *CHQB, *CHQC, *CHQD, *CHQE, *CHQF, *CHQG, *CHQH, *CHQI,
    *CHQJ, *CHQK;

extern int32_t dblflg;   /* reserved: 0 */
extern int32_t dbpflg;   /* reserved: 0 */

/* The line-drawing-on string of the terminal named by TERM_TAMRIS, else
 * TERM (itlsetterm); ITldclose the line-drawing-off string. */
char *ITldopen(void);
char *ITldclose(void);

/* Sets the table for terminal `type`: the print strings from the defaults,
 * the terminal strings from its entry (itlzap), or the defaults when the
 * type is empty or has no entry. */
void itlsetterm(const char *type);

/* The terminal strings from the loaded entry (ld, le, ls, qa .. qk), or all
 * from the defaults when the entry lacks any of them. */
void itlzap(void);

/* The print strings (itprset) or the terminal strings (itlsetdef) from the
 * defaults. */
void itprset(void);
void itlsetdef(void);

/* The vertical line's print string becomes a copy of `line`. */
void ITsetvl(const char *line);

/* Writes `text` with line-drawing codes into the window at its cursor,
 * without moving the cursor except through tabs (blanks to the next
 * multiple of 8); a newline clears the rest of the row and goes on at its
 * start, a return goes to its start; writing stops at the end of the row.
 * Line-drawing cells get the line-drawing attribute; the text itself gets
 * the characters substituted. 0, or 1 when the cursor is outside the
 * window or a tab's blanks could not be added. */
int32_t ITlinewindow(TDWINDOW *window, char *text);

/* At most `length` bytes of `input` up to its NUL, with the line-drawing
 * codes as the terminal's characters (ITlndraw: ls before the first, le
 * before the next other byte, also across calls) or as printable ones
 * (ITlnprint), into `output`, terminated; the number of bytes written. */
int32_t ITlndraw(const char *input, char *output, int32_t length);
int32_t ITlnprint(const char *input, char *output, int32_t length);

/* ---- Input and output prefix ----
 * A terminal whose entry has ZB receives each byte with the high bit set as
 * ZB followed by the byte less ZC; one with ZA sends ZA followed by a
 * character for that character plus ZC. */

extern char *ZZA;       /* input prefix; null when absent */
extern char *ZZB;       /* output prefix; null when absent */
extern int32_t ZZC;     /* the shift; -1 when absent */
extern int32_t ITdebug;

/* Reads ZA, ZB and ZC from the loaded entry; returns ZC. */
int32_t ITgetent(void);

/* Once per process: loads the entry of the terminal named by TERM_TAMRIS,
 * else TERM, from the termcap file and reads its prefix. 1 when there is
 * no type or no entry. */
int32_t ITinit(void);

/* Translates input: ZA and the character after it become that character
 * plus ZC; an incomplete prefix is copied. `output` needs as many bytes as
 * `input` with its NUL. Returns the output's end (its NUL). */
char *ITxin(const char *input, char *output);

/* Translates `length` bytes for output: with ZB, a byte with the high bit
 * set becomes ZB and the byte less ZC. `output` needs length x (strlen(ZB)
 * + 1) + 1 bytes; it is terminated. Returns the bytes produced. */
int32_t ITxout(const char *bytes, char *output, int32_t length);

/* One character in printable form: with ZB a byte with the high bit set as
 * ZB and the byte less ZC, a control character as CMunctrl shows it, any
 * other as it is; terminated. Returns the output's end (its NUL). */
char *ITout(int32_t character, char *output);

/* ---- The escape-command emulator ---- */

extern int32_t fenex_flag;   /* 1 while escape commands are sent */

/* Appends the command that starts escape-command mode to *vs and the one
 * that ends it to *ve (absent strings count as empty), in new memory;
 * fenex_flag is 1 on success. When memory runs out both stay as they were
 * and fenex_flag is 0. */
void ZRTDfixvsve(char **vs, char **ve);

/* ---- The forms editor's screen layer ----
 * An outside forms editor edits a form on the form's screen image (frscr)
 * and a third image (untwo), both windows of the form's size at the screen
 * image's origin row. Running out of memory for a window is the fatal
 * memory error naming the routine. */

struct FRAME;
struct TABLEFLD;

extern int32_t VTgloby;        /* the editor's cursor in the edit window */
extern int32_t VTglobx;
extern int32_t ZRVTcbegy;      /* the screen image's view when the cursor loop last ended */
extern int32_t ZRVTcbegx;
extern TDWINDOW *unLast;       /* the last-state undo window */
extern TDWINDOW *unImage;      /* the saved-image undo window */

/* The form's two windows, every trim text written into the screen image:
 * 1. ZRVTdfDelFrame deletes both and clears the pointer. */
int32_t VTnewfrm(struct FRAME *frame);
void ZRVTdfDelFrame(struct FRAME **frame);
/* n more rows for the form's windows and the undo windows; n more columns
 * (VTwide1 the screen image, VTwide2 the third image and undo windows). */
void VTextend(struct FRAME *frame, int32_t n);
void VTwider(struct FRAME *frame, int32_t n);
void VTwide1(struct FRAME *frame, int32_t n);
void VTwide2(struct FRAME *frame, int32_t n);
/* Undo: new undo windows filled from the screen image; the screen image
 * into the last state and back, into the saved image and back; the screen
 * image and the last state exchanged. */
void VTundoalloc(struct FRAME *frame);
void VTundosave(struct FRAME *frame);
void VTundores(struct FRAME *frame);
void VTsvimage(struct FRAME *frame);
void VTresimage(struct FRAME *frame);
void VTswapimage(struct FRAME *frame);

/* Drawing over the screen image. VTputstring writes a text in the
 * attributes (TD_DISP_... flags); `special` marks it: "$" at both ends on
 * a terminal without line drawing, else distinguished attributes.
 * VTputvstr writes downwards; VTdelstring and VTdelvstr blank count cells
 * rightwards and downwards; VTClearArea blanks a rectangle. */
void VTxydraw(struct FRAME *frame, int32_t row, int32_t column);
void VTputstring(struct FRAME *frame, int32_t row, int32_t column, const char *text,
                 int32_t attributes, int32_t special);
void VTputvstr(struct FRAME *frame, int32_t row, int32_t column, const char *text, int32_t attributes);
void VTdelstring(struct FRAME *frame, int32_t row, int32_t column, int32_t count);
void VTdelvstr(struct FRAME *frame, int32_t row, int32_t column, int32_t count);
void VTClearArea(struct FRAME *frame, int32_t row, int32_t column, int32_t rows, int32_t columns);
void VTerase(struct FRAME *frame);
/* A box of '|', '-' and '+'; special: distinguished corners, or '$' where
 * the terminal lacks reverse or blink. */
void VTdispbox(struct FRAME *frame, int32_t row, int32_t column, int32_t rows, int32_t columns,
               int32_t attributes, int32_t special, int32_t cut, int32_t ignored);
/* The attributes with reverse inverted and blink set. */
int32_t VTdistinguish(int32_t attributes);
/* The four corners shown as "$" for a second, with the bell before and after. */
void VThilite(struct FRAME *frame, int32_t top, int32_t left, int32_t bottom, int32_t right);
void VTflashplus(struct FRAME *frame, int32_t row, int32_t column, int32_t on);
/* A table field drawn into the screen image, its corners distinguished
 * when asked. */
void VTdisptf(struct FRAME *frame, struct TABLEFLD *table, int32_t corners);

/* The preview of a form in a full-height window of the preview frame:
 * 1, or 0 when the window cannot be made. */
int32_t VTFormPreview(struct FRAME *preview, struct FRAME *form);
void VTUpdPreview(struct FRAME *preview, int32_t corners);
void VTCornerHilite(TDWINDOW *window, int32_t row, int32_t column, int32_t rows, int32_t columns,
                    int32_t ignored);
void VTKillPreview(struct FRAME *preview);

/* The editor's layout under the forms of a display rebuild: on (with
 * `full`, a copy of the screen image) or off. ZRVTgl gives its window. */
void ZRVTlf(struct FRAME *frame, int32_t on, int32_t full);
TDWINDOW *ZRVTgl(void);

/* Plain texts of the editor's string entry. */
#define VT_TEXT_INSERT      0x10430001   /* the insert mode's name */
#define VT_TEXT_OVERSTRIKE  0x10430002   /* the overstrike mode's name */
#define VT_TEXT_DONE        0x10430003   /* the name of the message line's area that ends the entry */
#define VT_TEXT_MODE_FORMAT 0x10430004   /* the mode window's text around a mode's name */

/* The cursor loop's move routine: from (row, column) in a direction (0
 * next, 1 previous, 2 and 3 the two others), the new cursor into *row_out
 * and *column_out. */
typedef void (*VT_MOVE_ROUTINE)(int32_t row, int32_t column, int32_t direction, int32_t *row_out,
                                int32_t *column_out);

/* The editor's cursor loop over the form's screen image, within rows 0 ..
 * last_row and columns 0 .. last_column; the cursor comes back in *row and
 * *column. Returns 0 or the event code that ended it (-40 the menu key or,
 * with return_ends, a plain Return; -29 Tab with return_ends; -47, -48). */
int32_t VTcursor(struct FRAME *frame, int32_t *row, int32_t *column, int32_t last_row,
                 int32_t last_column, int32_t ignored1, int32_t ignored2, struct FRS_EVCB *event,
                 VT_MOVE_ROUTINE move, int32_t row0_reserved, int32_t extend, int32_t return_ends,
                 int32_t no_extras, int32_t menu_click);
/* VTglobx clamped to `column`; the cursor in screen coordinates. */
void VTgetScrCurs(int32_t column, int32_t *row, int32_t *screen_column);
void vfcuUp(void);
void vfcuDown(void);
void vfcuLeft(void);
void vfcuRight(int32_t last_column, int32_t extend);
void ZRVTcgCursorGoto(struct FRS_EVCB *event);
void ZRVTfldFrmLocDecode(KEYSTROKE *key, struct FRS_EVCB *event);
void ZRVTgldGetstrLocDecode(KEYSTROKE *key, struct FRS_EVCB *event);

/* A string typed in place on `row` of the form's screen image, in an area
 * from the start column (or further left, for a long initial text) to the
 * end column, at most `maximum` characters (0 or over 150: 150); the text
 * without trailing blanks into `text` (room for 151 bytes); the cells
 * after it are put back. */
void VTgetstring(struct FRAME *frame, int32_t row, int32_t start, int32_t end, const char *initial,
                 char *text, int32_t ignored, int32_t maximum);
void VTshowmode(const char *text);
void adjtWin(TDWINDOW *window, int32_t grow, int32_t limit);
void adjtTab(TDWINDOW *window, int32_t character, int32_t grow, int32_t limit);
/* Row 0 of the window without trailing blanks into `text`; the window is
 * deleted. */
void vfwinstr(TDWINDOW *window, char *text);

/* Binds a character to a command with a mode byte; sets the test dump
 * stream. */
void VTaddcomm(int32_t character, int32_t code, int32_t mode);
void VTdumpset(FILE *stream);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
