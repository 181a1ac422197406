/* The front-end tools' services that the forms system calls (libformsrt):
 * help for a tool's screens, the find command on a table field, the test
 * harness's files, and the output browser, which collects an unbounded
 * stream of a tool's output lines in a block (BCB), shows it on a screen of
 * its own and saves or prints it. */
#ifndef FE_TOOLS_H
#define FE_TOOLS_H

#include <stdint.h>
#include <stdio.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Shows the help file (a bare name, looked up in the help directory of
 * the session language) under the subject. */
void FEhelp(const char *helpfile, const char *subject);

/* The find command on a table field of a form: 0 when the cursor moved to
 * a matching row, 1 when nothing was found. */
int32_t FEtabfnd(const char *form, const char *table);

/* The test run's files (libformsrtdata): copies of the names of the
 * keystroke input and the test output files while a test runs from an
 * input file (null otherwise), and 1 in a child tool that took its test
 * files from its parent, which then ignores the forms test flags. */
extern char *FEtstin;
extern char *FEtstout;
extern int32_t multp;

/* Starts a test from a specification "input[,output]" (a comma at the end
 * means no output): the terminal reads its keys from the input file and
 * copies what it is sent to the output file. On success the front end's
 * test-mode flag is set and FEtstin and FEtstout name the files. Returns
 * FTtest's result: 0, or 1 after its error. */
int32_t FEtest(const char *test);

/* Value help on a field of a form, or on a column of a table field when
 * `column` is not empty: what its help gives. */
int32_t FEhvals(const char *form, const char *field, const char *column);

/* ---- Pickers ---- */

/* Value help on the field the cursor is in (its column when it is a table
 * field): FEhvals's result, or 0 when no form or no field is current. */
int32_t ZRUFfieldHelp(void);

/* Makes the table field of an added form show the smaller of `rows` and
 * `limit` rows, its form's height made to match: the rows shown, or 0 when
 * the form or the table field is not found. */
int32_t ZRUFatsAdjustTfSize(const char *form, const char *table, int32_t rows, int32_t limit);

/* Messages of the pickers (facility 0x88); the arguments follow. */
#define E_FE0025_NO_OBJECTS    0x880025   /* the class's text: it has no objects */
#define E_FE0026_NO_LIST_FORM  0x880026   /* form: the list form cannot be had (fatal) */
#define E_FE005B_BAD_PRECISION 0x88005B   /* the largest precision: out of range */
#define E_FE005C_BAD_SCALE     0x88005C   /* the largest precision: the scale is out of range */

/* Where the datatype picker writes the type text: a simple field of the
 * form, or a column (not null nor empty) of the current row of the table
 * field `field`. */
typedef struct UF_TYPE_TARGET {
    const char *form;
    const char *field;
    const char *column;
} UF_TYPE_TARGET;

/* The datatype picker: the datatypes (those of the `count` ids of `types`,
 * or all but object_key and table_key when it is null) in a pop-up list;
 * with `withLength`, a length (or a decimal's precision and scale) is asked
 * for the types that take one. The chosen text goes into the target, which
 * is marked changed with its form. The result of removing the list's form,
 * or its builder's failing status. */
int32_t ZRUFhlpType(const int16_t *types, int32_t count, int32_t withLength, UF_TYPE_TARGET *target);

/* The object-name picker: shows `message` while it reads the names of
 * the catalog objects of `objectClass` owned by the user or by the
 * database administrator, each once, and lists them under `title`; the
 * help item shows `helpFile` under `helpTitle`. A static buffer with the
 * name picked (empty when cancelled), or null when the class has no
 * object (E_FE0025 shown with `emptyText`). */
char *ZRUFopObjPik(const char *helpTitle, const char *helpFile, const char *objectClass, const char *emptyText,
                   const char *message, const char *title);

/* ---- The output browser ---- */

/* Messages of the browser (facility 0x88). */
#define E_FE0017_SPILL_READ_OPEN   0x880017   /* file, status: cannot be read from its start */
#define E_FE0018_FETCHING_ALL      0x880018   /* shown while all further output is fetched */
#define E_FE0019_CLOSE             0x880019   /* file, status: closing it failed */
#define E_FE001A_SPILL_READ        0x88001A   /* file, status: a record cannot be read back */
#define E_FE001B_SPILL_APPEND      0x88001B   /* file, status: cannot be appended to again */
#define E_FE001C_BROWSER_FAILED    0x88001C   /* the text: the browser ends the program */
#define E_FE001E_OPEN_WRITE        0x88001E   /* file, status: cannot be opened for writing */
#define E_FE001F_WRITING_NEW       0x88001F   /* file: the output goes into a new file */
#define E_FE0020_APPENDING         0x880020   /* file: the output is added at its end */
#define E_FE0022_PRINTING          0x880022   /* file: the output is written for printing */
#define E_FE0023_OVERWRITE         0x880023   /* file: exists; overwrite it? */
#define E_FE0024_NO_SPILL_FILE     0x880024   /* status: no temporary file for the output */
#define E_FE0051_NO_POPUP_FORM     0x880051   /* form: cannot be loaded */
#define E_FE0053_NO_COPIES         0x880053   /* the number of copies is empty */
#define E_FE0054_WRITE_SO_FAR      0x880054   /* the label of writing the output produced so far */
#define E_FE0055_PRINT_SO_FAR      0x880055   /* the label of printing it */
#define E_FE0056_NO_FILE_NAME      0x880056   /* the file name is empty */
#define E_FE0057_BAD_FILE_NAME     0x880057   /* name: not a file name */
#define E_FE0058_DIRECTORY_READONLY 0x880058  /* name: its directory cannot be written */
#define E_FE0059_NO_PRINTER        0x880059   /* the printer is empty */
#define E_FE005A_PRINT_FAILED      0x88005A   /* file: printing it failed */

/* The longest text of one record, and the buffer a more-output routine
 * and the spill file's reading use. */
#define BCB_MAX_TEXT    8190
#define BCB_LINE_BUFFER 8192
#define BCB_BUFFER_SIZE 65536

struct BCB;
struct BCB_SPILL;   /* the spill file: the browser's own */

/* The tool's routine that produces further output: called with the
 * block, a text buffer of `size` bytes, the caller's argument and the
 * address of a count; it adds lines with ZRUFadd_AddRec, stores in the
 * count how many it added (negative when there are no more) and returns a
 * negative value when it produced nothing. */
typedef int32_t (*BCB_MORE_OUTPUT)(struct BCB *bcb, char *buffer, int32_t size, void *argument,
                                   int32_t *count);

/* The browse control block: one per browse session, from ZRUFint_Init to
 * ZRUFdone. Records live in a 64 KB circular buffer; records that no
 * longer fit are moved, oldest first, into the spill file, which always
 * holds records 1 to `spilled`. A tool sets `query_running`,
 * `output_complete`, `stamp` and `more_output`; the rest is the
 * browser's. */
typedef struct BCB {
    int32_t reserved;
    int32_t buffer_size;          /* BCB_BUFFER_SIZE */
    char *buffer_start;
    char *buffer_end;             /* buffer_start + buffer_size */
    int32_t records_added;        /* since the block was last cleared; 0: empty */
    char *oldest;                 /* the oldest record still in the buffer */
    int32_t oldest_number;        /* records are numbered from 1 as they were added */
    char *newest;
    int32_t newest_number;
    char *top;                    /* the record shown on the first line */
    int32_t top_number;           /* -1 forces the display to be drawn again */
    int32_t first_column;         /* the first column shown (1-based) */
    struct BCB_SPILL *spill;
    int32_t spilled;              /* records in the spill file */
    int32_t longest;              /* the length of the longest record added */
    int32_t rows;                 /* screen lines - 2 at creation */
    int32_t columns;              /* screen columns at creation */
    char *read_ahead;             /* the text of a record read back that did not fit, or null */
    int32_t cursor_placed;        /* the cursor went home once the output was complete */
    int32_t query_running;        /* set while a database query feeds the output */
    int32_t output_complete;      /* set when no more output will come; 1 at creation */
    int32_t without_input;        /* 1: no input file was given */
    char input_name[32];
    FILE *input;                  /* the input file, open for reading, or null */
    int32_t input_status;         /* of opening it (0 success) */
    int32_t stamp;                /* saved files get a time stamp */
    int32_t rows_added;           /* by the last call of the more-output routine */
    BCB_MORE_OUTPUT more_output;
} BCB;

/* The browser's trace hook (libformsrtdata, null: no trace): called with
 * a printf-style format and its values at every step of the browser and
 * of the table-field text editor. */
typedef void (*ZRUF_DIAG_FUNC)(const char *format, ...);
extern ZRUF_DIAG_FUNC zruftfdDiagFunc;

/* A new block for the input file (may be null) and the title of the
 * browse screen (not shown when empty): null when memory runs out, the
 * browse screen cannot be made, or the spill file cannot be created
 * (E_FE0024 reported). An input file that cannot be opened leaves its
 * status in the block. */
BCB *ZRUFint_Init(const char *inputfile, const char *title);

/* Adds one record (a text longer than BCB_MAX_TEXT is cut, with a trace):
 * 1, or 0 when it did not fit and `mayspill` is 0 (nothing changed). */
int32_t ZRUFadd_AddRec(BCB *bcb, const char *text, int32_t mayspill);

/* Writes every record of the buffer not yet in the spill file to it. */
void ZRUFfsh_Flush(BCB *bcb);

/* Empties the buffer's bookkeeping; the spill file is kept. */
void ZRUFclb_ClearBcb(BCB *bcb);

/* Makes up to `rows` more records (0: all there are) available behind the
 * newest, first from the spill file, then from the more-output routine: 0
 * when the routine reported that no more output exists, else 1. */
int32_t ZRUFmro_MoreOutput(BCB *bcb, int32_t rows, void *argument);

/* Makes the last records available and puts the top where the end of the
 * output shows. */
void ZRUFbot_Bottom(BCB *bcb);

/* Releases the block; a query still feeding a block without input file is
 * interrupted. */
void ZRUFdone(BCB *bcb);

/* Ends the process after a browser failure: the message with up to two
 * arguments (pointers, as messages take them). */
void zrufBrExit(BCB *bcb, int32_t message, int32_t count, const void *argument1,
                const void *argument2) __attribute__((noreturn));
void ZRUFpan_Panic(BCB *bcb, const char *text) __attribute__((noreturn));

/* The on-output pointer of the tool: stored and returned, read back; the
 * display clears it when it ends. */
void *ZRUFoosOnOutputSet(void *pointer);
void *ZRUFoogOnOutputGet(void);

/* ---- The browse screen ---- */

struct MENUHDR;
struct TDWINDOW;
struct KEYSTROKE;
struct FRS_EVCB;

/* Codes of the browse view. */
#define MT_HELP        101
#define MT_END         102
#define MT_TOP         103
#define MT_BOTTOM      104
#define MT_SAVE        105
#define MT_MENU_KEY    106
#define MT_PRINT       107

/* Plain texts of the browser. */
#define BR_TEXT_TOP_KEY        0x10880001   /* explanation of the top key */
#define BR_TEXT_BOTTOM_KEY     0x10880002   /* explanation of the bottom key */
#define BR_TEXT_PRINT_EXPL     0x10880003
#define BR_TEXT_SAVE_EXPL      0x10880004
#define BR_TEXT_HELP_EXPL      0x10880005
#define BR_TEXT_END_EXPL       0x10880006
#define BR_TEXT_END_OF_OUTPUT  0x10B90001   /* status: the end of the output is shown */
#define BR_TEXT_TOP_OF_OUTPUT  0x10B90002   /* status: the first record is shown */
#define BR_TEXT_END_SO_FAR     0x10B90003   /* status: the newest record is shown */
#define BR_TEXT_TOP_OF_MEMORY  0x10B90004   /* status: the oldest record in memory is shown */
#define BR_TEXT_COLUMNS        0x10B90005   /* status: first column, longest record */
#define BR_TEXT_LINE_OF        0x10B90006   /* status: top number, total */
#define BR_TEXT_LINE           0x10B90007   /* status: top number */
#define BR_DUMP_SCROLL         0xB90001     /* the test dump's line after a scroll command */

/* The five routines of the browse screen, in the order MTinit takes them. */
typedef struct MT_HOOKS {
    void (*put_menu)(struct MENUHDR *menu);
    void (*dump_message)(const char *format, ...);
    int32_t (*more_output)(BCB *bcb, int32_t rows, void *argument);
    void (*dump_cursor)(void);
    ZRUF_DIAG_FUNC diag;
} MT_HOOKS;

/* The browse screen's windows and hooks (libformsrtdata; null until
 * MTinit): the title line (only with a title), the status line, the
 * display window and the border line of "=". */
extern struct TDWINDOW *titlscr;
extern struct TDWINDOW *statscr;
extern struct TDWINDOW *dispscr;
extern struct TDWINDOW *bordscr;
extern void (*MTputmufunc)(struct MENUHDR *menu);
extern void (*MTdmpmsgfunc)(const char *format, ...);
extern int32_t (*MTfsmorefunc)(BCB *bcb, int32_t rows, void *argument);
extern void (*MTdmpcurfunc)(void);
extern ZRUF_DIAG_FUNC MTdiagfunc;

/* The browse loop: shows the block with the browser's menu (print, save,
 * help, end; frs keys 5 and 6 go to the top and the bottom) until the user
 * ends it. The argument goes to the more-output routine, the help file and
 * subject to help, the overlap flag to MTview, the two titles to the save
 * and print pop-ups; with `interruptible`, interrupts are held off during
 * help, save and print. 1 when the user ended it, 0 when more output
 * failed or save or print asked to stop. */
int32_t ZRUFdsp_Display(BCB *bcb, void *argument, const char *helpfile, const char *helpsubject,
                        int32_t overlap, const char *printarg, const char *filearg, int32_t interruptible);

/* Clears the screen and binds the current form's frs keys again. */
void ZRUFdcl_DisplayCleanup(void);

/* Makes the browse windows (again) and keeps the hooks: 0, or 1 when a
 * window cannot be made. */
int32_t MTinit(const MT_HOOKS *hooks, const char *title);

/* The browse view: takes keys until a code of MT_... ends it and returns
 * it. *column and *line give the cursor's screen position (1-based; both
 * 0: home) and receive it. */
int32_t MTview(BCB *bcb, struct MENUHDR *menu, void *argument, int32_t overlap, int32_t *column,
               int32_t *line);

/* Draws the status line and the records from the top record. */
void MTdraw(BCB *bcb, struct MENUHDR *menu, int32_t line, int32_t column);

/* One cursor step for downline (-5), upline (-4), rightchar (-3) and
 * leftchar (-2); other commands do nothing. */
void MTscursor(struct TDWINDOW *window, int32_t command);

/* The display window's cursor to a locator event's position. */
void ZRMTcgCursorGoto(struct FRS_EVCB *event);

/* The locator decoder of the browse view: the menu line as menus decode
 * it, the display window as a pick (-53), anything else as no event. */
void ZRMTfldFrmLocDecode(struct KEYSTROKE *key, struct FRS_EVCB *event);

/* The browse screen as one window (made on the first call), null when it
 * cannot be made; ZRMTlf(1) draws it under the forms when the display is
 * rebuilt, ZRMTlf(0) stops that. */
struct TDWINDOW *ZRMTgl(void);
void ZRMTlf(int32_t on);

/* Save (tofile not 0) or print from the browse view: the pop-up placed at
 * the cursor's column and line, the title of each, the argument for more
 * output. Not 0 when the browse loop must end. */
int32_t zrufBrSave(BCB *bcb, int32_t tofile, int32_t column, int32_t line, const char *printtitle,
                   const char *filetitle, void *argument);

/* ---- Help ---- */

/* Messages of help (facility 0x88 and its plain texts). */
#define E_FE0026_NO_HELP_FORM      0x880026   /* form: a help form cannot be built */
#define E_FE003F_HELP_TITLE        0x88003F   /* subject: the title of a help frame */
#define E_FE0044_NO_HELP           0x880044   /* subject: no help file is found */
#define E_FE0045_EDIT_FAILED       0x880045   /* file, status: editing the help file failed */
#define E_FE0046_HELP_ON_HELP      0x880046   /* the subject of help on the help frame */
#define E_FE_SUBTOPICS_LABEL       0x10880055 /* the Subtopics item */
#define E_FE_PREVIOUS_LABEL        0x10880056 /* the Previous item */
#define E_FE_SUBTOPIC_LIST         0x10880057 /* the title of the subtopic list */
#define E_FE_SUBTOPIC_HELP         0x10880058 /* the subject of help on the subtopic list */
#define E_FE_SUBTOPIC_KEYWORD      0x10880059 /* the word that declares a subtopic */

/* Shows the help file under the subject as the situation (flags) asks:
 * 6 a help frame at once (the help statement, FEhelp), 3 and 5 the same
 * with graphics switched off around it, any other nonzero value clears
 * the screen afterwards. */
int32_t FEfehelp(const char *helpfile, const char *subject, int32_t flags);
int32_t ZRRTfrshelp(const char *file, const char *subject, int32_t flags,
                    void (*valuehook)(const char *form, const char *field, const char *column));

/* The help frame of a file under a title: with the menu flag the frame
 * offers subtopics, going back, paging, editing and help; without it only
 * an end item. 0 when the file or the title is null, else 1. */
int32_t FEhframe(const char *file, const char *title, int32_t withmenu, struct MENUHDR *menu,
                 char **keylabels, char **keyexpls, int32_t flags);

/* The plain help frame of a bare help-file name: the failing status of
 * ZRUGhlpname, else 0. */
int32_t FEhhelp(const char *file, const char *subject);

/* Help on a help file under a subject with the menu's keys: 1 when the
 * help menu was left with its end item before anything was shown. */
int32_t ZRRTdohelp(const char *file, const char *subject, struct MENUHDR *menu, int32_t issubmenu,
                   int32_t flags, void (*valuehook)(const char *form, const char *field, const char *column));

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
