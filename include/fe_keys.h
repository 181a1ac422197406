/* Key strokes of the forms system (libformsrt): every key the forms read,
 * from the terminal's byte to a KEYSTROKE record. The terminal driver
 * reads raw bytes with the input prefix translated, a push-back stack, a
 * time-out and the end of input; the forms terminal layer's input
 * functions match the byte sequences of the arrow and function keys,
 * expand function-key macros and hand locator reports to their parsers;
 * the forms readers add the time-out event, the emulator's reports, the
 * test harness's exchanges and skipped stretches, and the keystroke
 * recovery file. The globals are those of libformsrtdata.
 *
 * A record returned by a reader is the driver's one KEYSTROKE (or the
 * workstation's): it holds until the next read. End of input is the
 * portability layer's exception TD_END_OF_INPUT (EXsignal), which the
 * caller's exception handler takes.
 *
 * Results: 0 for success and 1 for failure unless a routine says
 * otherwise. */
#ifndef FE_KEYS_H
#define FE_KEYS_H

#include <stdint.h>
#include <stdio.h>

#include "fe_window.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct LOCATION;   /* <portlayer/lo.h> */
struct FRS_EVCB;   /* "forms_control.h" */

/* ---- Key strokes ---- */

/* One key stroke: a plain character (code 0), a key or command code above
 * 256, or a negative report code with its data words. */
typedef struct KEYSTROKE {
    int32_t code;
    unsigned char character;
    unsigned char second_byte;   /* of a two-byte character, else 0 */
    unsigned char spare[2];
    int32_t first_word;          /* report data: a locator's row, a report's first number */
    int32_t second_word;         /* a locator's column, a report's second number */
    int32_t third_word;          /* an object or menu index, a report's third number */
} KEYSTROKE;

/* Codes of the arrow and function keys: the arrows, then PF1 to PF40,
 * in the order of KEYSEQ (code TD_KEY_UP + i for KEYSEQ[i]). */
#define TD_KEY_UP    257
#define TD_KEY_DOWN  258
#define TD_KEY_RIGHT 259
#define TD_KEY_LEFT  260
#define TD_KEY_PF1   261
#define TD_KEY_PF40  300
#define TD_KEY_PF(n) (TD_KEY_PF1 - 1 + (n))   /* PFn, n from 1 to 40 */
#define TD_KEY_COUNT_PF 40

/* Report codes: the emulator's reports of a field, a menu item, its
 * version and a trim item, and a locator (mouse) report. */
#define TD_REPORT_FIELD     (-1)   /* the three numbers in the three words */
#define TD_REPORT_MENU_ITEM (-2)   /* the two numbers in the first two words */
#define TD_REPORT_VERSION   (-3)   /* the version in the first word */
#define TD_REPORT_TRIM      (-4)   /* the number in the first word */
#define TD_REPORT_LOCATOR   (-5)   /* row and column, from 0, in the first two words */

/* The exception that ends the terminal's input (the bytes of a test input
 * file, or a terminal that hung up). */
#define TD_END_OF_INPUT (-1)

/* Bytes with a meaning of their own to the readers. */
#define TD_BYTE_SKIP_START  0x11   /* control-Q: a test stretch to skip begins */
#define TD_BYTE_SKIP_END    0x13   /* control-S: it ends */
#define TD_BYTE_TEST_ASK    0x1C   /* the test harness asks whether the program waits */
#define TD_BYTE_REPORT      0x1D   /* introduces (and ends) an emulator report */
#define TD_BYTE_TEST_READY  0x1E   /* opens the test output */
#define TD_BYTE_MACRO_KEY   0x1F   /* a stored macro text: the byte of a key number follows */
#define TD_BYTE_MENU_KEY    0xFF   /* a macro's reference to PF1, read back as PF1 */

/* Messages (facility 0x42), shown on the message line (FKmacmsg) unless
 * a routine says otherwise. */
#define E_TD0001_PUSHBACK_OVERFLOW 0x420001  /* the driver's push-back stack is full (standard output) */
#define E_TD0002_MACRO_TOO_DEEP    0x420002  /* argument: the key number */
#define E_TD0016_KEYS_OVERFLOW     0x420016  /* the key input's push-back buffer is full */
#define E_TD0017_MACRO_BAD_KEY     0x420017  /* argument: the key number */
#define E_TD0018_MACRO_TOO_LONG    0x420018  /* argument: the key number */
#define E_TD0019_MACRO_NO_TEXT     0x420019  /* argument: the key number */
#define E_TD001A_MACRO_EMPTY       0x42001A  /* argument: the key number */

/* Messages of the forms terminal layer (facility 0x3D). */
#define E_FT0039_NO_RECOVERY_FILE 0x3D0039   /* argument: the file's name; fatal */
#define E_FT003A_NO_TEST_FILES    0x3D003A   /* arguments: the input and output names */

/* The driver's record with code and character 0 (the rest as it was). */
KEYSTROKE *TDgetKS(void);

/* Sets `record` from `value` with mode 1: a value up to 256 becomes the
 * character (code 0, second byte 0), a larger one the code (character 0);
 * mode 0 only clears code and character; any other mode changes nothing.
 * Returns `record`. */
KEYSTROKE *TDsetKS(KEYSTROKE *record, int32_t value, int32_t mode);

/* One key stroke through the input function in_func (the stream is not
 * used: the terminal is read). On a terminal with WS the report byte
 * 0x1D introduces an emulator report, which is read instead. */
KEYSTROKE *TDgetch(FILE *stream);

/* Switches the expansion of PFn+1's macro on or off; n outside 0 .. 39 is
 * ignored. */
void TDonmacro(int32_t n);
void TDnomacro(int32_t n);

/* Writes one byte, or the bytes of a text without its NUL, to the recovery
 * file while recording is on and not suspended. */
void TDrcvwrite(int32_t character);
void TDrcvstr(const char *text);

typedef KEYSTROKE *(*TD_INPUT_FUNCTION)(FILE *file);

/* The input function: FKgetc, or FKgetinput once set-up has met ky. */
extern TD_INPUT_FUNCTION in_func;

/* 1 while PFn+1's macro expands (all 1 at first). */
extern int32_t macexp[TD_KEY_COUNT_PF];

/* ---- Raw input ---- */

/* The driver's push-back stack: characters pushed back are read again,
 * first pushed last read, before the terminal. */
#define IT_PUSHBACK_SIZE 256

/* One key stroke with the input prefix translated: the prefix ZA and the
 * character after it give that character plus ZC (8-bit arithmetic); a
 * prefix cut short by another character is delivered as it came, the
 * first character at once. With ITdebug each result is printed. */
KEYSTROKE *ITin(void);

/* One byte, from the push-back stack or else the terminal (waiting at most
 * ZRFTntsNumTmoutSecs seconds, 0 as long as it takes), as a plain
 * character in the driver's record. A time-out gives a blank and sets
 * ZRFTtmout; the end of input raises TD_END_OF_INPUT. */
KEYSTROKE *ITnxtch(void);

/* Pushes `text` back, its first character to be read first; a text that
 * would leave more than IT_PUSHBACK_SIZE characters on the stack is
 * dropped after E_TD0001. */
void ITpushback(const char *text);

/* ---- Function keys and macros ---- */

#define FK_BUFFER_SIZE 256   /* the push-back buffer and the macro expansion buffer */

/* The key input's push-back buffer, a stack of kbufp bytes: pushed in
 * reverse, so that popping gives them in the order of the text. */
extern char INBUF[FK_BUFFER_SIZE];
extern int32_t kbufp;

/* The buffer a macro expands into (the key input's own), the next byte to
 * write and its end, MACBUF + FK_BUFFER_SIZE. */
extern char *MACBUF;
extern char *mp;
extern char *MACBUFEND;

/* The stored macro texts of PF1 to PF40 (KEYNULLDEF: none). A text holds
 * its characters as they are, and TD_BYTE_MACRO_KEY followed by the byte
 * of a key number for a reference to that key's macro; 1 (PF1) inserts
 * the menu key. */
extern char *KEYDEFS[TD_KEY_COUNT_PF];

/* How often each key's macro is open in the expansion under way. */
extern unsigned char KEYUSE[TD_KEY_COUNT_PF];

/* 1: FKnxtch does not record the bytes it takes from the terminal. */
extern int32_t infde_getch;

/* Kept for other programs; nothing in the system reads or writes it. */
extern int32_t F3INUSE;

/* Input function of a terminal without function keys: for the standard
 * input one key stroke from ITin (the key input's push-back buffer is not
 * read); for another file a pushed-back byte, else one character of the
 * file (its end raises TD_END_OF_INPUT). */
KEYSTROKE *FKgetc(FILE *file);

/* Input function of a terminal with function keys: a plain character; an
 * arrow or function key matched against KEYSEQ (with xf an arrow gives
 * its sequence's last byte), PFn's macro expanded when its expansion is
 * on; a locator report when the terminal sends them (DT or XT) and an ESC
 * starts no key; a lone ESC is otherwise dropped and the next key read.
 * A menu key a macro inserted is PF1. Another file than the standard
 * input gives one character of it. */
KEYSTROKE *FKgetinput(FILE *file);

/* The next raw key stroke: a byte of the push-back buffer, else of ITin,
 * which is recorded (unless infde_getch) while recording is on. */
KEYSTROKE *FKnxtch(void);

/* Pushes `length` bytes of `text` back, its first byte to be read first;
 * when they do not fit, nothing is pushed and E_TD0016 is shown. */
void FKungetch(const char *text, int32_t length);

/* Matches the input, of which `first` was just read, against KEYSEQ in
 * order: TD_KEY_UP + i for the first sequence i read in full; 0xFFFF when
 * none matches, `first` then pushed back. Bytes read past a mismatch are
 * pushed back. */
int32_t FKmapfkeys(int32_t first);
#define FK_NO_KEY 0xFFFF

/* Expands the macro of function key `code` (TD_KEY_PF1 .. TD_KEY_PF40)
 * into the push-back buffer and returns its first key stroke; null when
 * the key has no macro or the expansion failed (the message shown). */
KEYSTROKE *FKexpmac(int32_t code);

/* Appends PFn+1's expansion at mp: 1, or 0 after the message: nested too
 * deeply (E_TD0002), a bad key number (E_TD0017), the buffer full
 * (E_TD0018), a referenced key without a macro (E_TD0019). */
int32_t FKmacro(int32_t n);

/* Shows `text` on the message line with the bell, the bottom line and the
 * cursor put back afterwards; a person at the terminal (standard input a
 * terminal) is given two seconds to read it first. Without an open
 * terminal the text goes to standard error. */
void FKmacmsg(const char *text);

/* The byte sequence of key n of KEYSEQ (the arrows, then PF1 to PF40)
 * into *sequence, the empty text KEYNULLDEF for n outside 0 .. 43; returns
 * it too. */
char *ZRTDmfkMapFuncKeys(int32_t n, char **sequence);

/* ---- Locator reports ---- */

/* A locator rectangle: rows and columns from 0, both ends included. */
typedef struct TD_LOCATOR_RECT {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
} TD_LOCATOR_RECT;

/* Called once an ESC was read that starts no key: reads a locator report
 * (the decimal form with DT, the compact one else) into code
 * TD_REPORT_LOCATOR with row and column; anything else is pushed back and
 * the next raw key stroke (the ESC) returned. */
KEYSTROKE *ZRTDplsParseLocString(void);
KEYSTROKE *ZRTDpdlParseDecLoc(void);   /* "[" event ";" button ";" row ";" column ["; page"] "&w" */
KEYSTROKE *ZRTDpxlParseXLoc(void);     /* "[" CR, button, column + 33, row + 33 */

/* 1 when row and column lie in the rectangle, else 0. */
int32_t ZRTDlioLocInObj(const TD_LOCATOR_RECT *rectangle, int32_t row, int32_t column);

/* The locator trace "zrprtloc.log" in the current directory, written while
 * ZRTDdpDebugPrint is set on a terminal that sends locator reports; when
 * the file cannot be created the switch is cleared. Each line is flushed. */
extern int32_t ZRTDdpDebugPrint;
void ZRTDltoLocTraceOn(void);
void ZRTDpliPrtLocInfo(const char *report);   /* "Locator string:  <ESC>" and the report */
void ZRTDpciPrtCoordInfo(const char *routine, const char *object, const TD_LOCATOR_RECT *rectangle);
void ZRTDposPrtObjSelected(const char *object);
void ZRTDptiPrtTraceInfo(const char *text);

/* ---- Key maps ----
 * The key map turns a key into a forms command, a menu item or an frs
 * key: 72 entries, control-A to control-Z (0 .. 25), ESC (26), DEL (27),
 * the arrows up, down, right and left (28 .. 31) and PF1 to PF40
 * (32 .. 71). Built-in defaults are overlaid at start-up by the key-map
 * files, each at its precedence level: the installation's "frs.map", the
 * terminal's "mf" file, the user's file named by TAMRIS_KEYS; an
 * application may read its own later (FTmapfile). A file's lines are
 * statements "left = right [(label)]", comments (a line beginning with
 * "!", or text in C's comment brackets), or macro texts of function keys
 * ("#n=text").
 * Errors found while a file is read go to an error file in the current
 * directory. The frs-key table holds the application's activations on
 * frs keys 1 to 68, the character-operation table the commands that
 * single characters give in the display loops. */

typedef struct KEYMAPENT {
    char *label;    /* shown for the key; null: none (frs keys: the explanation) */
    int16_t code;   /* what the key does (frs keys: the activation value, -1 not bound) */
    int8_t mode;    /* loops the command applies in, FK_MODE_... (frs keys: validate) */
    int8_t level;   /* precedence level of the definition, FK_LEVEL_... (frs keys: activate) */
} KEYMAPENT;

#define FK_KEYMAP_SIZE  72
#define FK_ENTRY_ESC    26
#define FK_ENTRY_DEL    27
#define FK_ENTRY_UP     28   /* then down, right, left */
#define FK_ENTRY_PF1    32   /* PFn is entry FK_ENTRY_PF1 + n - 1 */
#define FK_ENTRY_OF_KEY(code) ((code) - (TD_KEY_UP - FK_ENTRY_UP))   /* of a TD_KEY_... code */
#define FK_FRSKEYS      68
#define FK_MENU_ITEMS   25
#define FK_CHARACTERS   256

/* Codes of an entry besides the (negative) commands. */
#define FK_CODE_OFF           1000   /* switched off by a key-map file */
#define FK_CODE_NONE          1001   /* no command */
#define FK_CODE_MENU_ITEM(n)  (2999 + (n))   /* menu item n, 1 .. 25 */
#define FK_CODE_FRSKEY(n)     (3999 + (n))   /* frs key n, 1 .. 68 */
#define FK_NO_OPERATION       (-1)           /* froperation: the character is data */

/* Modes: the display loops a command applies in. */
#define FK_MODE_EDITOR     2   /* the field editor (fill, update, query) */
#define FK_MODE_BROWSE     4   /* the read-only loop */
#define FK_MODE_BOTH       6
#define FK_MODE_EVERYWHERE 7   /* a character operation an application bound */

/* Precedence levels, from least to most important. */
#define FK_LEVEL_NONE        0
#define FK_LEVEL_DEFAULT     1
#define FK_LEVEL_INSTALLATION 2   /* "frs.map" */
#define FK_LEVEL_TERMINAL    3   /* the terminal's "mf" file */
#define FK_LEVEL_USER        4   /* TAMRIS_KEYS */
#define FK_LEVEL_APPLICATION 5   /* FTmapfile */
#define FK_LEVEL_RUN_TIME    6   /* FTsetmap, FTsetlabel */

/* Word types of FKcmdtype. */
#define FK_WORD_UNKNOWN  0
#define FK_WORD_COMMAND  1    /* the external command number */
#define FK_WORD_FRSKEY   2
#define FK_WORD_MENUITEM 3
#define FK_WORD_CONTROL  4    /* the entry, 0 .. 27 */
#define FK_WORD_PF       5
#define FK_WORD_OFF      6
#define FK_WORD_ARROW    10   /* FRS_KEY_UPARROW .. FRS_KEY_LEFTARROW */

/* Commands the mapping itself treats apart. */
#define FK_CMD_MENU       (-40)
#define FK_CMD_EDITOR     (-28)
#define FK_CMD_SHELL      (-50)

#define FK_LINE_SIZE      150   /* a key-map file is read in records of this size */
#define FK_MESSAGE_SIZE   256   /* the message buffer of FKdomap and FKlvlchk */
#define FK_KEY_NAME_SIZE  32    /* room for a key's name (FTnlabel, FTinqmap) */
#define FT_LABEL_SIZE     512   /* room for a label (FTfindlabel, FTinqlabel) */
#define FK_ERROR_FILE_SIZE 24

/* Messages of the key maps. Facility 0x3D: */
#define E_FT001E_NO_TERMINAL_MAP  0x3D001E   /* the terminal's key-map file; argument: its name */
#define E_FT001F_MAP_ERRORS       0x3D001F   /* arguments: the error file, a prompt */
#define E_FT0020_BAD_NUMBER       0x3D0020   /* argument: the digits */
#define E_FT0022_NO_LEFT_WORD     0x3D0022
#define E_FT0023_NO_NUMBER        0x3D0023   /* argument: the word */
#define E_FT0024_NUMBER_TOO_LARGE 0x3D0024   /* arguments: the word, the limit */
#define E_FT0025_UNKNOWN_WORD     0x3D0025   /* argument: the word */
#define E_FT0026_NO_EQUALS        0x3D0026
#define E_FT0027_NO_PF_NUMBER     0x3D0027
#define E_FT0028_NO_SUCH_PF       0x3D0028   /* arguments: the number, the terminal's keys */
#define E_FT0029_BAD_PAIR         0x3D0029
#define E_FT002A_AFTER_OFF        0x3D002A
#define E_FT002B_BAD_LABEL        0x3D002B
#define E_FT002C_AFTER_LABEL      0x3D002C
#define E_FT002D_NO_RIGHT_WORD    0x3D002D
#define E_FT002E_NO_FRS_MAP       0x3D002E
#define E_FT002F_NO_MAP_FILE      0x3D002F   /* argument: the name */
#define E_FT0030_DEFINED_TWICE    0x3D0030   /* argument: the key's name */
#define E_FT0031_BAD_LEFT         0x3D0031
#define E_FT0032_DEFINED_ABOVE    0x3D0032   /* argument: the key's name */
#define E_FT0033_KEY_TAKES_OFF    0x3D0033
#define E_FT0034_NUMBER_BELOW_1   0x3D0034   /* argument: the word */
#define E_FT0035_MENU_ITEM_LIMIT  0x3D0035   /* argument: the limit */
#define E_FT0036_NO_ESC           0x3D0036
#define E_FT0037_NO_PF_KEYS       0x3D0037
/* Facility 0x42: the error file and macro texts. */
#define E_TD0007_NO_ERROR_FILE    0x420007   /* argument: the file's name */
#define E_TD0008_BAD_CONTROL      0x420008   /* argument: the character */
#define E_TD0009_ESCAPED_DEL      0x420009
#define E_TD000A_BACKSLASH_AT_END 0x42000A
#define E_TD000B_HASH_AT_END      0x42000B
#define E_TD000C_HASH_NO_DIGIT    0x42000C
#define E_TD000D_BAD_KEY_NUMBER   0x42000D   /* argument: the digits */
#define E_TD000E_NO_SUCH_KEY      0x42000E   /* arguments: the number, the terminal's keys */
#define E_TD000F_REFERS_TO_PF4    0x42000F   /* argument: 4 */
#define E_TD0010_REFERS_TO_ITSELF 0x420010   /* argument: the key's number */
#define E_TD0011_MACRO_NO_PF_KEYS 0x420011
#define E_TD0013_MACRO_NO_NUMBER  0x420013
#define E_TD0014_MACRO_NO_EQUALS  0x420014
#define E_TD0015_MACRO_RESERVED   0x420015   /* arguments: 1 and 4 */
#define E_TD001B_CARET_AT_END     0x42001B
/* Plain texts: the arrows' names, up, down, right, left. */
#define FK_TEXT_UP_ARROW          0x103D000A

extern KEYMAPENT keymap[FK_KEYMAP_SIZE];
extern char *menumap[FK_MENU_ITEMS];       /* the labels of menu items 1 .. 25 */
extern KEYMAPENT frsoper[FK_FRSKEYS];      /* frs keys 1 .. 68 */
extern int16_t froperation[FK_CHARACTERS]; /* a character's command, FK_NO_OPERATION */
extern unsigned char fropflg[FK_CHARACTERS];   /* its mode */

/* The key whose macro is being defined, less 1; the error file's name
 * ("tmzkey.err"), its stream, the lines written to it in this run, 1 once
 * it could not be created (it stays 1); 1 while a file is read (errors go
 * to the error file, else to the message line); 1: each statement is
 * traced on the standard output. */
extern int32_t beingdef;
extern char FKerfnm[FK_ERROR_FILE_SIZE];
extern FILE *erfile;
extern int32_t keyerrcnt;
extern int32_t no_errfile;
extern int32_t parsing;
extern int32_t FKdebug;

/* The memory tag of the labels that key-map files give (0 until the forms
 * system starts: the current tag then holds them). */
extern int32_t ZRFTltLabelTag;

/* The form layer's dump routine (slot 7 of the form-layer hooks): a
 * printf format and its arguments, written to the screen-dump and test
 * files. Null until the forms system starts. */
typedef void (*FT_DUMP_HOOK)(const char *format, ...);
extern FT_DUMP_HOOK FTdmpmsg;

/* Builds the key map at start-up: ESC loses the menu command on a terminal
 * with function keys, the macros are emptied, then "frs.map" (level 2;
 * missing: E_FT002E, waited for), the terminal's "mf" file (level 3;
 * missing: E_FT001E, waited for) and the user's TAMRIS_KEYS file (level
 * 4; missing: nothing) are read. Errors go to the error file; after the
 * user's file they are announced (E_FT001F, waited for). The error file
 * is closed at the end and parsing is 0; the emulator is sent its keys. */
void FKinit_keys(void);

/* Reads an application's key-map file at level 5, errors into
 * "app_tmzkey.err" (announced with E_FT001F through ZRUGerr); a file that
 * cannot be opened is E_FT002F. The emulator is sent its keys. */
void FTmapfile(const char *name);

/* Reads the statements of an open file at `level` to its end; errors are
 * reported (FKprserr), never returned. Sets parsing. */
void FK40parse(FILE *file, int32_t level);

/* One macro line "#n=text" (line number `number`): PFn's macro set, or
 * deleted by an empty text; errors reported. */
void FK30parse(const char *line, int32_t number);

/* Translates a macro text into its stored form in `out` (at least as
 * long as `text` with its NUL): control characters from "^x", escapes
 * from "\x", key references "#n" as TD_BYTE_MACRO_KEY and n. 1, or 0
 * after the error was reported. */
int32_t FK2parse(const char *text, char *out);

/* The type of `word` (FK_WORD_...; case-blind), with the external command
 * number (commands, arrows) in *command and the entry (control keys) in
 * *key; `rest` is the line after the word. "controlesc" is unknown, after
 * E_FT0036, on a terminal with function keys or an input prefix that
 * begins with ESC. */
int32_t FKcmdtype(const char *word, int32_t *command, int32_t *key, const char *rest);

/* Applies one statement at `level`: the left side's type, command and
 * number, the right side's, and the label (null: the key's name). 0, or
 * 1 with the refusal's text in `message` (FK_MESSAGE_SIZE bytes). */
int32_t FKdomap(int32_t left_type, int32_t left_command, int32_t left_number,
                int32_t right_type, int32_t right_command, int32_t right_number,
                const char *label, int32_t level, char *message);

/* Whether `level` may redefine `entry`: 0, or 1 with the refusal naming
 * `key_name` in `message` (FK_MESSAGE_SIZE bytes). A more important level
 * is refused below the application's; the same level unless it is the
 * application's or the entry holds no command. */
int32_t FKlvlchk(int32_t entry, int32_t level, char *message, const char *key_name);

/* The internal code and mode of external command `command`: returns the
 * mode; any other number gives code -1 and mode 0. */
int32_t FKxtcmd(int32_t command, int32_t *code, int32_t *mode);

/* Takes `code` off the first entry holding it (no command, at `level`). */
void FKumapcmd(int32_t code, int32_t level);

/* Clears the label of the menu item that `entry` holds, if it holds one. */
void FKunmap(int32_t entry);

/* Clears the label of PFn+1 and of the menu item it holds. */
void FKclrlbl(int32_t n);

/* Error output: while a file is read, a line of the error file (created
 * before the first; when it cannot be, E_TD0007 and the text on the
 * message line, and parsing ends); otherwise the text on the message line
 * with the bell. FKprserr adds where the error is (the line's number and
 * text); FKputerrmsg shows a message and waits for Return. */
void FKerrmsg(const char *text);
void FKprserr(const char *text, int32_t number, const char *line);
void FKputerrmsg(int32_t msgid);

/* The stream FTdmpcfk writes the key map to (null: none). */
void FTfkdfile(FILE *file);
void FTdmpcfk(void);

/* Sends the emulator the keys of its seven commands: menu, upline,
 * downline, rightchar, leftchar, nextfield, previousfield. */
void ZRFTgksGlimrKeystrokeSetup(void);

/* ---- Key mapping ---- */

/* The caller's decoder of a locator report: sets the event record's code
 * (0: nothing there). */
typedef void (*FK_LOCATOR_DECODER)(KEYSTROKE *key, struct FRS_EVCB *event);

/* Maps a key stroke to a command: 0 with the command in *code (-1: a
 * plain data character), its mode and validate byte; 1 when the key is
 * not mapped (*code -1). Reports, menu items and frs keys fill the event
 * record. The shell and editor commands map only while the global
 * options allow them. `key_text` is not written. */
int32_t FKmapkey(KEYSTROKE *key, FK_LOCATOR_DECODER decoder, int32_t *code, int32_t *mode,
                 int32_t *validate, char *key_text, struct FRS_EVCB *event);

/* Resolves a copy of an entry holding a menu item (while a menu is shown)
 * or a bound frs key: 0 with its code replaced, else 1. */
int32_t FKismapped(KEYMAPENT *entry, int32_t *mode, int32_t *validate, struct FRS_EVCB *event);

/* Binds a character to a command for the current display loop. */
void FTaddcomm(int32_t character, int32_t code);

/* Binds frs key n (1 .. 68): 0, or 1 when it is bound already, n is out
 * of range or the value does not fit 16 bits. */
int32_t FTaddfrs(int32_t n, int32_t value, char *explanation, int32_t validate, int32_t activate);

/* The explanation of frs key n into *text: 0, or 1 when it is not bound. */
int32_t ZRFTgfeGetFrskeyExpl(int32_t n, char **text);

/* Unbinds every frs key. */
void FTclrfrsk(void);

/* The first entry holding `code`, its index in *index; null when none. */
KEYMAPENT *FTmptrget(int32_t code, int32_t *index);

/* The name of entry `index`'s key into `buffer` (FK_KEY_NAME_SIZE bytes):
 * "Control-A" ("ControlA" without `dash`), "ESC", "Delete", "PF1", an
 * arrow's name on a terminal with function keys, else empty. Returns
 * `buffer`. */
char *FTnlabel(int32_t index, char *buffer, int32_t dash);

/* The name of the key bound to a command, frs key or menu item (its
 * number: 2000 .. 2029, 3000 .. 3024, 4000 .. 4067), empty when none
 * (FK_KEY_NAME_SIZE bytes). */
char *FTinqmap(int32_t command, char *buffer);

/* The label of the key bound to a command, or its name when it has none;
 * FTinqlabel gives a menu item's label. Empty when none (FT_LABEL_SIZE
 * bytes). */
char *FTfindlabel(int32_t command, char *buffer);
char *FTinqlabel(int32_t command, char *buffer);

/* Binds `key` (FRS_KEY_CONTROL_BASE + entry, FRS_KEY_PF_BASE + n, the
 * arrows FRS_KEY_UPARROW ..) to a command at run time, labelled with the
 * key's name: 1, or 0 when refused (ESC on a terminal with function
 * keys: E_FT0036; a PF key on one without: E_FT0037). */
int32_t FTsetmap(int32_t command, int32_t key);

/* Sets the label of the key bound to a command at run time: 1, or 0 when
 * no key holds it or the text does not fit FT_LABEL_SIZE. */
int32_t FTsetlabel(int32_t command, const char *text);

/* Function-key mode: a nonzero flag switches the keypad off. */
void FTfkset(int32_t flag);

/* ---- Forms key reading ---- */

/* One key stroke for the forms: read with TDgetch (FTTDgetch: in
 * workstation mode from the workstation, null when it delivers none);
 * on a terminal without function keys a plain character is recorded. In
 * test mode (the front end's test flag) the byte 0x1C is answered with
 * 0x1D on the test output ZRFTcommfile, when there is one, and reading
 * goes on; control-Q starts a stretch that is skipped. */
KEYSTROKE *FTgetch(void);
KEYSTROKE *FTTDgetch(TDWINDOW *window);

/* For the standard input a key stroke of the input function, else one
 * character of the file; a plain character is recorded once. */
KEYSTROKE *FTgetc(FILE *file);

/* Skip a test stretch: keys are read (FTwstrip: with TDgetch and recorded
 * as FTgetch records; FTfstrip: with the input function) up to control-S;
 * the key after it is returned unless it is control-Q again. */
KEYSTROKE *FTwstrip(TDWINDOW *window);
KEYSTROKE *FTfstrip(void);

/* 1 with the event's code FRS_EV_TIMEOUT when the last read timed out,
 * which is then forgotten; else 0. */
int32_t ZRFTtoTimeOut(struct FRS_EVCB *event);

/* The next reads wait at most the event record's time-out. */
void ZRFTstsSetTmoutSecs(struct FRS_EVCB *event);

/* 1: the last terminal read timed out; the time-out, in seconds, of the
 * next reads (0: none). */
extern int32_t ZRFTtmout;
extern int32_t ZRFTntsNumTmoutSecs;

/* ---- Emulator reports ---- */

/* Called by TDgetch after the report byte: reads reports through the
 * input function. A version report sets ZRTDgvGlimrVersion and reading
 * goes on (a further report byte starts another report); any other
 * report, or the first key after a version, is returned. */
KEYSTROKE *ZRTDgiGlimrInput(void);

/* One report after its first byte: 0x1D, a letter and its numbers, as the
 * report's key stroke; a report that does not parse is pushed back and
 * the next key stroke of the input function returned. */
KEYSTROKE *ZRTDpgiParseGlimrInput(void);

extern int32_t ZRTDgvGlimrVersion;

/* ---- Keystroke recovery and test files ---- */

/* Recording: on from FTsvinput to FTsvclose; suspended (Rcv_disabled)
 * for stretches not to be replayed; the name, location and stream of the
 * recovery file. */
extern int32_t fdrecover;
extern int32_t Rcv_disabled;
extern char *fdrcvname;
extern struct LOCATION fdrcvloc;
extern FILE *fdrcvfile;

/* Opens the recovery file `name` (a private file: created with mode 0600,
 * never through a symbolic link, only a regular file of the process's
 * user) and starts recording; nothing while one is open. A file that
 * cannot be opened is fatal: E_FT0039 through FTgeterr (ZRUGerr while the
 * hook is not set), the forms terminal layer closed and exit status 1. */
void FTsvinput(const char *name);

/* Ends recording: a newline is recorded, the file closed and, with
 * `remove`, deleted. Nothing when no file is open. */
void FTsvclose(int32_t remove);

/* Test files of the terminal (TEtest): keys from the file `input`, and
 * everything sent to the terminal copied to `output`, each when its name
 * is not empty. 0, or 1 after E_FT003A. */
int32_t FTtest(const char *input, const char *output);

/* The separator test of `name` ("t", or "t,B" with a word beginning with
 * B or b): keys from "in_t.sep", what the terminal is sent copied to
 * "b_t.sep" with B, and the test output "out_t.sep" created, opened with
 * the byte 0x1E and put in ZRFTcommfile and *stream. 0, or 1 on any
 * failure. */
int32_t FTtestsep(const char *name, FILE **stream);

/* The form layer's error routine (slot 4 of the form-layer hooks): the
 * message number, the argument count and that many argument pointers.
 * Null until the forms system starts. */
typedef void (*FT_ERROR_HOOK)(int32_t msgid, int32_t nargs, ...);
extern FT_ERROR_HOOK FTgeterr;

/* ---- Stopping the forms terminal layer ---- */

/* Shows `message` on the message line when it is not null, ends the
 * workstation connection and closes the terminal. */
void FTclose(const char *message);

/* FTclose with no message, then `message` as a line on the standard
 * output and the end of the process with status -1. */
void FTpanic(const char *message) __attribute__((noreturn));

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
