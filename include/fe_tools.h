/* The front-end tools' shared services (libformsrt): help for a tool's
 * screens, starting other tools, temporary names and files, the routines
 * on a table field's rows, the test harness and its files, the
 * last-resort exception handler, and the output browser, which collects an
 * unbounded stream of a tool's output lines in a block (BCB), shows it on
 * a screen of its own and saves or prints it. */
#ifndef FE_TOOLS_H
#define FE_TOOLS_H

#include <stdint.h>
#include <stdio.h>

#include "fe_names.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct LOCATION;   /* <portlayer/lo.h> */
struct EX_ARGS;    /* <portlayer/ex.h> */
struct UI_REL_HELP; /* fe_tables.h */

/* Shows the help file (a bare name, looked up in the help directory of
 * the session language) under the subject. */
void FEhelp(const char *helpfile, const char *subject);

/* The find command on a table field of a form, in its current column (the
 * user is asked for the value): 0 when the cursor moved to a matching row,
 * 1 when nothing was found. */
int32_t FEtabfnd(const char *form, const char *table);

/* Where `value` belongs in a table field kept sorted on `column`: the
 * display row after which the new row is to be inserted (0: at the top,
 * the first record then shown). Rows are compared byte by byte with their
 * trailing white space cut; rows not yet entered and deleted rows are
 * passed over. With `replace` set, a row equal to the value is deleted
 * first. The table field is scrolled to show the place. */
int32_t FEtbsins(const char *form, const char *table, const char *value, const char *column,
                 int32_t replace);

/* Scrolls `record` (from 1) into view with up to three quarters of a
 * window of rows below it, and puts the cursor on it in `column`:
 * ZRrowset's result (0 when the cursor is there); a record below 1 does
 * nothing and gives 0. */
int32_t FEtfscrl(const char *form, const char *table, const char *column, int32_t record);

/* Starting another tool: `program` (a plain name of the installation's
 * bin directory) runs as a child that takes the database session over,
 * with the arguments "database=<name>", "edral=<hand-over flag>", in test
 * mode "testflags=<flags>" (empty for the printing programs report, lisrep,
 * graph and plotrun), then one per item of `parameters` ("name = %S" items
 * separated by ",") with the `count` (0 to FE_SPAWN_ARGUMENTS) texts of
 * `arguments` as values; no shell sees them. The terminal is suspended
 * meanwhile and restored after, and function-key mode is off. Returns 0;
 * 1 when the child failed (after the question E_UT0017);
 * FE_SPAWN_NOT_STARTED when it could not run (E_UT0018 reported); or
 * FE_SPAWN_SIGNALLED plus the signal's number when one ended it
 * (E_UT0042, with the system's text). */
#define FE_SPAWN_ARGUMENTS     10
#define FE_SPAWN_NOT_STARTED   0x1220F
#define FE_SPAWN_SIGNALLED     128
#define FE_SPAWN_TEST_TEMPLATE 0x10580007   /* the child's template in test mode */
#define FE_SPAWN_TEMPLATE      0x10580008   /* and otherwise */
#define E_UT0017_CHILD_FAILED   0x580017
#define E_UT0018_NOT_STARTED    0x580018    /* program name */
#define E_UT0019_CHILD_STATUS   0x580019    /* program name, status */
#define E_UT0042_CHILD_ABNORMAL 0x580042    /* the system's text */
int32_t FEspawn(const char *program, const char *parameters, int32_t count,
                const char *const *arguments);

/* The test harness. FEtstbegin starts a test: with a `record` name the
 * keystrokes are recorded into a new private file of that name; with a
 * `dump` name the screens are dumped into that file; with a `test`
 * specification (FEtest) the keys come from its input file. Null or empty
 * names leave each out. 0, or 1 at the first that fails (the ones before
 * it stay started). FEtstend closes the record file and the dump file:
 * the dump file's close status, else 0. */
int32_t FEtstbegin(const char *dump, const char *record, const char *test);
int32_t FEtstend(void);

/* 0 while a test runs from a keystroke input file, else 1; 0 while
 * keystrokes are recorded, else 1. */
int32_t FEtstrun(void);
int32_t FEtstmake(void);

/* The hand-over text of the test files, for a tool to give a child it
 * starts: "<record descriptor>,<dump descriptor>,<test mode 1 or 0>", a
 * part empty for a file that is not open. The two files are flushed and
 * left open across the start of programs. The text is static, rewritten
 * by each call. */
char *FEfile(void);

/* In a child tool given such a text: multp becomes 1, the test-mode flag
 * is taken from the third part and the keystroke record and the screen
 * dump continue in the files the parent handed over (fdtofp). Returns 0. */
int32_t FEtfile(const char *text);

/* Records keystrokes into the descriptor `record` names (none when null,
 * empty or not an open descriptor) and dumps screens into the descriptor
 * `dump` names; standard input becomes unbuffered. Returns 0. */
int32_t fdtofp(const char *record, const char *dump);

/* Editing the current field of the current form, or the current column of
 * a table field, in the system editor (UTedit): its value (each row's, for
 * a column) goes into a private temporary file "fsXXXXXX.edt", one line a
 * value and a blank for an empty one, the editor runs with the forms
 * screen suspended, and the field takes the first line back (a column:
 * every line becomes a row, the rows it had cleared). The file is removed
 * on every path. 0 when the editor ran, also when the user removed the
 * file (E_FE0002 shown, the field unchanged); 1 when the file could not be
 * made, written or read back (reported), or for a field that does not
 * show what is typed (the bell rings, no file is written). */
#define E_FE0001_EDITING      0x880001   /* field name */
#define E_FE0002_FILE_GONE    0x880002   /* file name */
#define E_FE0003_NO_TEMPORARY 0x880003   /* status */
#define E_FE0004_NOT_WRITTEN  0x880004   /* file name, status */
#define E_FE0005_NOT_REOPENED 0x880005   /* file name, status */
#define E_FE0006_NOT_REMOVED  0x880006   /* file name, status */
int32_t FEfedit(void);

/* The states of a table field's rows, as "_STATE" gives them. */
#define FE_ROW_UNDEFINED 0
#define FE_ROW_DELETED   4

/* ---- A text of many lines in one column of a table field ----------------
 * Each routine names the form, the table field and the column that holds
 * the text, one row a line; the current row is the table field's. Lines
 * longer than the column are folded into several rows (a continuation
 * that starts with one blank more than its line's own indentation loses
 * it); rows marked deleted are never written out. Reported errors go
 * through ZRUGerr; an error text given through `error` (at most 80
 * characters) stays valid until the next call. */

/* The trace routine they share with the output browser (zruftfdDiagFunc,
 * below): a printf-style format and its values. */
typedef void (*ZRUF_DIAG_FUNC)(const char *format, ...);

#define E_FE0009_NO_TEMPORARY   0x880009   /* status */
#define E_FE000A_NOT_CLOSED     0x88000A   /* file name, status */
#define E_FE000B_TEXT_FILE_GONE 0x88000B   /* file name */
#define E_FE000C_NOT_REOPENED   0x88000C   /* file name, status */
#define E_FE000D_NOT_LOADED     0x88000D   /* file name */
#define E_FE000E_LOAD_PROMPT    0x88000E
#define E_FE000F_NO_SUCH_FILE   0x88000F   /* file name */
#define E_FE0010_NOT_OPENED     0x880010   /* file name, status */
#define E_FE0011_NOT_LOADED     0x880011   /* file name */
#define E_FE0012_UNLOAD_PROMPT  0x880012
#define E_FE0013_NOT_CREATED    0x880013   /* file name, status */
#define E_FE0014_NOT_WRITTEN    0x880014   /* file name, status */
#define E_FE0015_JOIN_TOO_LONG  0x880015
#define ZRUF_RETURN_PROMPT      0x10880000

/* Edits the text in the system editor through a private temporary file
 * "tfXXXXXX.edt", removed on every path; the edited lines replace the
 * rows. 0 when done (also when the file vanished or could not be read
 * back, after a message); 1 on a file error, with *error set. */
int32_t ZRUFtfeTblFldEdit(const char *form, const char *table, const char *column, char **error);
/* Asks for a file name and loads its lines at the current row (the rows
 * are kept): 0, or 1 with *error when the file cannot be closed. */
int32_t ZRUFtflTblFldLoad(const char *form, const char *table, const char *column, char **error);
/* Loads the named file without asking: 0, or the open, load or close
 * status. */
int32_t ZRUFtfnTblFldNiLoad(const char *file, const char *form, const char *table, const char *column);
/* Loads the lines of a text, separated by newlines: 0 or the status. */
int32_t ZRUFtfsTblFldString(const char *text, const char *form, const char *table, const char *column);
/* Asks for a file name and writes the rows into it, one a line:
 * *written 1 once the file was written and closed; 0, or 1 with *error. */
int32_t ZRUFtfuTblFldUnload(const char *form, const char *table, const char *column, char **error,
                            int32_t *written);
/* An empty row before the current row; the current row deleted: 0, or 1
 * when the statement failed. */
int32_t ZRUFtfiTblFldInsert(const char *form, const char *table);
int32_t ZRUFtfdTblFldDelete(const char *form, const char *table);
/* Splits the current row at the cursor, the rest into a new row after it;
 * 0, or 1 when there is no current row. */
int32_t ZRUFtfbTblFldBreak(const char *form, const char *table, const char *column);
/* Appends the next row's text to the current row's after a blank and
 * deletes the next row; on the last row nothing happens; a next row that
 * is empty is only deleted; when the joined text would not fit, E_FE0015
 * is shown and nothing changes (1). Else 0. */
int32_t ZRUFtfjTblFldJoin(const char *form, const char *table, const char *column);
/* Sets the trace routine; returns it. */
ZRUF_DIAG_FUNC ZRUFtfrTblFldRegister(ZRUF_DIAG_FUNC routine);
/* The folding format: "cu0.<length>" (ZRUFsifSetIntFmt) or "cf0.<length>"
 * (ZRUFsnfSetNormFmt, the default). */
void ZRUFsifSetIntFmt(void);
void ZRUFsnfSetNormFmt(void);
/* While the forms system runs: hands the terminal to an outside program
 * (1), takes it back (2, 4), or after printing puts it back, asks for
 * Return (ZRUF_RETURN_PROMPT) and shows the form again (3); any other mode
 * does nothing. */
#define ZRUF_TO_PROGRAM           1
#define ZRUF_FROM_PROGRAM         2
#define ZRUF_AFTER_PRINTING       3
#define ZRUF_FROM_PROGRAM_QUIETLY 4
void ZRUFrtmRestoreTerminalMode(int32_t mode);

/* The exceptions the last-resort handler knows by name. */
#define FE_EX_INTERRUPTED      0x10A67
#define FE_EX_BUS_ERROR        0x10A03
#define FE_EX_KILLED           0x10A04
#define FE_EX_END_OF_INPUT     (-1)
#define FE_EX_FORMS_BUG        0x10A13   /* one argument: a routine-name text */
#define FE_EX_EXPRESSION_ERROR 0x10A09   /* raised once an expression error was reported */

#define E_UG0030_PROGRAM_ENDS        0x890030
#define E_UG0031_STOPPED             0x890031
#define E_UG0032_INTERRUPTED         0x890032
#define E_UG0033_BUS_ERROR           0x890033
#define E_UG0034_KILLED              0x890034
#define E_UG0035_END_OF_INPUT        0x890035
#define E_UG0036_FORMS_BUG           0x890036
#define E_UG0037_TOOLS_BUG           0x890037
#define E_UG0038_UNKNOWN             0x890038   /* the exception number */
#define E_UG003B_FORMS_BUG_ROUTINE   0x89003B   /* 10, the routine */
#define E_UG003C_TOOLS_BUG_ROUTINE   0x89003C   /* 10, the routine */
#define E_UG003F_PLEASE_REPORT       0x89003F

/* The last-resort handler of a tool (declare it with EXguard): the first
 * exception that reaches it runs the exit handlers (FEexits, with the
 * closing text E_UG0030), then writes one report line on standard output
 * and, unless it was a system exception the portability layer describes,
 * ends the process with the exception number's low byte as status (1 when
 * that is 0). A later exception, and EX_UNWIND, are passed on without a
 * report. Returns EX_RESIGNAL. */
int32_t FEhandler(struct EX_ARGS *args);

/* EX_DECLARE for FE_EX_EXPRESSION_ERROR, so that the guard that declared
 * the handler returns; EX_RESIGNAL for any other exception. */
int32_t FEjmp_handler(struct EX_ARGS *args);

/* Creates a new file in the directory of temporary files, named from the
 * prefix, a random part and the suffix (none when null or empty): made
 * exclusively with mode 0600, never through a link, and not inherited by
 * programs the tool runs; then open with the fopen `mode` ("r", "w", "a",
 * with "+" or "b"). 0 with its location and stream, or the first failing
 * status (SI_CANT_OPEN_FILE, LO_TOO_LONG, ...) with a null stream. */
int32_t FEt_open_bin(const char *mode, const char *prefix, const char *suffix,
                     struct LOCATION *location, FILE **stream);

/* A temporary file name, "zr", a three-digit count of the calls (modulo
 * 1000), at most 8 characters of the process's unique text and at most 3
 * of the suffix, into `buffer` of FE_TEMPNAME_SIZE bytes; returns the
 * buffer. Nothing is created: a file of that name is the caller's to make
 * safely. */
#define FE_TEMPNAME_SIZE 17
char *FEtempname(char *buffer, const char *suffix);

/* The text cut to `length` characters (1 to FE_TRUNC_MAX; others are taken
 * as the nearer bound), its last one replaced by ">" when something was
 * cut; in a buffer the next call reuses. */
#define FE_TRUNC_MAX 99
char *FEtrunc(const char *text, int32_t length);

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

/* ---- The tables utility: names in SQL, creating a table, column defaults ---- */

/* Messages of the tables utility (facility 0x58) that callers see. */
#define E_TU0027_BAD_COLUMN_NAME 0x580027   /* name: not a valid column name */
#define E_TU0033_NO_MEMORY       0x580033   /* memory exhausted */
#define E_TU0037_BAD_TABLE_NAME  0x580037   /* name: not a valid table name */
#define E_TU0041_NO_FORM         0x580041   /* form: the form cannot be found */

/* A table, owner or column name as this utility writes it into SQL text:
 * `bare` 0 for the name as the user types it (a delimited name between
 * double quotes), 1 for the name as a catalog holds it. The name is
 * normalised under the server's case rules; `written`
 * (UG_WRITTEN_NAME_SIZE bytes) receives it as it stands when it is
 * regular, between double quotes with inner quotes doubled when it is
 * delimited; `normal` (null, or UG_NAME_SIZE bytes) receives the name the
 * server sees. Returns 0 regular, 1 delimited; -1 for a name that is
 * neither (null, empty, too long or badly quoted), with both outputs
 * empty. Nothing is reported. */
int32_t ZRTUsqnSqlName(const char *name, int32_t bare, char *written, char *normal);

/* The clause words of a column in CREATE TABLE. */
extern const char ZRTU_Empty[];
extern const char ZRTU_Blank[];
extern const char ZRTU_With[];
extern const char ZRTU_Not[];
extern const char ZRTU_NotNull[];
extern const char ZRTU_WithNull[];
extern const char ZRTU_NotDef[];
extern const char ZRTU_WithDef[];
extern const char ZRTU_Def[];
extern const char ZRTU_User[];
extern const char ZRTU_Null[];
extern const char ZRTU_NotNullWithDef[];
extern const char ZRTU_SysMaint[];
extern const char ZRTU_TableKey[];
extern const char ZRTU_ObjectKey[];
extern const char ZRTU_WithSysMaint[];
extern const char ZRTU_NotSysMaint[];

/* The create-table frame "tucreatefr" under the title (ZRTUstlSetTitle):
 * the user names a table and describes its columns; End creates it (on
 * the product's own server a keyed table is then given its B-tree key).
 * `result` (at least UG_WRITTEN_NAME_SIZE bytes) receives the new table's
 * name as typed, or an empty text when none was created. */
void newtable(char *result, char *title);

/* The column list (`cols`, `colsize` bytes) and the key list (`keys`)
 * of CREATE TABLE from the rows of the displayed "tucreatefr": 0 on
 * success; 1 on any error, every bad row reported, both texts emptied and
 * *errrow the record of the first bad row (0 when no row applies). */
int32_t parsecreate(char *cols, int32_t colsize, char *keys, int32_t keysize, int32_t *errrow);

/* Results of ZRTUclkCheckLogKey. */
#define TU_NOT_LOGICAL_KEY 11
#define TU_WITH_SYSMAINT   12
#define TU_NOT_SYSMAINT    13
#define TU_BARE_LOGKEY     14

/* Checks a logical-key datatype ("table_key", "object_key", alone or with
 * "with system_maintained" or "not system_maintained"): one of the results
 * above; for 12 to 14 `datafmt` is cut to its type word and `clause`
 * (at least 24 bytes) receives the clause (empty for 14). */
int32_t ZRTUclkCheckLogKey(char *datafmt, char *clause);

/* The key list of a new table: entries in ascending key sequence. */
typedef struct TU_KEYENTRY {
    int32_t             seq;                          /* key sequence, from 1 */
    char                name[UG_WRITTEN_NAME_SIZE];   /* the column as SQL text */
    struct TU_KEYENTRY *next;
} TU_KEYENTRY;

/* Inserts `entry` into the list at `*list` in sequence order: 1 when its
 * sequence is taken already (nothing inserted), else 0. */
int32_t tuaddkey(TU_KEYENTRY **list, TU_KEYENTRY *entry);

/* 1 (after reporting 0x580035 or E_TU0037_BAD_TABLE_NAME) when the table
 * name is empty or is no valid name; else 0. */
int32_t tuchkname(char *name);

/* The column-name table of the duplicate check, over the names the server
 * sees: the chain of a name, 1 when it is absent from its chain, adding it
 * (running out of memory is fatal), 1 and added when new or 0 when a
 * duplicate, and emptying the table. */
int32_t tuhash(char *name);
int32_t tunmchk(int32_t hash, char *name);
void tunmadd(int32_t hash, char *name);
int32_t tunmunique(char *name);
void tustdel(void);

/* One default value of the default list: a handle (from 1) and its text. */
typedef struct TU_DEFNODE {
    int32_t            handle;
    char              *text;
    struct TU_DEFNODE *next;
} TU_DEFNODE;

/* The node most recently created or edited; null when none. */
extern TU_DEFNODE *defitem;

/* The default list's handles: the next one, and the counter set back. */
int32_t ZRTUgukGenUniqKey(void);
void ZRTUrukResetUniqKey(void);

/* A new node holding a copy of the text; it becomes `defitem`. Returns
 * its handle. Running out of memory is fatal (E_TU0033_NO_MEMORY). */
int32_t ZRTUadAddDefault(char *text);

/* The text of the node with the handle, or null when there is none. */
char *ZRTUgcdGetColumnDefault(int32_t handle);

/* Unlinks and frees the node with the handle; nothing when none has it. */
void ZRTUdndDefaultNodeDelete(int32_t handle);

/* Frees every node and empties the list; the handles start again at 1. */
void ZRTUcdlClearDefaultList(void);

/* Adds one node per column of the table (owner's), holding the column's
 * default text from the columns catalog. */
void ZRTUdlcDefaultListCreate(char *table, char *owner);

/* Edits a default value in the pop-up "tudefval": 1 when the user
 * accepted (*handle may have been created, or deleted and set to 0), 0
 * when cancelled or the form cannot be found. */
int32_t ZRTUedEditDefault(int32_t *handle);

/* Shows the handle's default value read-only in "tudefval". */
void ZRTUpdPutDefault(int32_t handle);

/* The words of the default column: the message numbers of value, user
 * and null (written back by the frames). */
#define TU_WORD_VALUE 0x10580074
#define TU_WORD_USER  0x10580079
#define TU_WORD_NULL  0x1058007D

/* TU_WORD_VALUE, TU_WORD_USER or TU_WORD_NULL when the text (case and
 * surrounding blanks ignored) spells that keyword; 0 for anything else,
 * for a null text and for one that trims to nothing. */
int32_t ZRTUvunValueUserNull(char *text);

/* 1 when the default is the keyword null and the nullable text is not a
 * yes word, else 0. */
int32_t ZRTUnndNotNullDefaultNull(char *nullable, char *defval);

/* Copies `from` into `to` (twice its length and 1 bytes) doubling every
 * single quote; returns `to`. */
char *ZRTUeqEscapeQuotes(char *from, char *to);

/* ---- Help ---- */

/* Messages of help (facility 0x88 and its plain texts). */
#define E_FE0026_NO_HELP_FORM      0x880026   /* form: a help form cannot be built */
#define E_FE003F_HELP_TITLE        0x88003F   /* subject: the title of a help frame */
#define E_FE0044_NO_HELP           0x880044   /* subject: no help file is found */
#define E_FE0045_EDIT_FAILED       0x880045   /* file, status: editing the help file failed */
#define E_FE0040_KEYS_TITLE        0x880040   /* subject: the title of the key listing */
#define E_FE0041_HELP_ON_HELP      0x880041   /* the title of help on help */
#define E_FE0046_HELP_ON_HELP      0x880046   /* the subject of help on the help frame */
#define E_FE_HELP_TEXT_LABEL       0x1088000C /* the help menu's item of help text */
#define E_FE_KEYS_LABEL            0x1088000D /* the Keys item */
#define E_FE_VALUES_LABEL          0x10A10022 /* the help menu's item of field values */
#define E_FE_SUBTOPICS_LABEL       0x10880055 /* the Subtopics item */
#define E_FE_PREVIOUS_LABEL        0x10880056 /* the Previous item */
#define E_FE_SUBTOPIC_LIST         0x10880057 /* the title of the subtopic list */
#define E_FE_SUBTOPIC_HELP         0x10880058 /* the subject of help on the subtopic list */
#define E_FE_SUBTOPIC_KEYWORD      0x10880059 /* the word that declares a subtopic */

/* The frs keys whose explanations the key information holds: 1 to 40. */
#define FE_HELP_FRS_KEYS 40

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
 * help menu was left with its end item before anything was shown. The
 * key information handed on to the help frame and the key listing is the
 * menu (a copy of the current one, or null), the labels of the keys bound
 * to its items (parallel to its items, each null when no key is bound;
 * null without a menu) and the explanations of frs keys 1 to
 * FE_HELP_FRS_KEYS (entry n - 1 for key n, null when it has none); it
 * lives until ZRRTdohelp returns. Flags 0 offer the help menu: help text,
 * keys, the current field's values when it takes input, help on help. */
int32_t ZRRTdohelp(const char *file, const char *subject, struct MENUHDR *menu, int32_t issubmenu,
                   int32_t flags, void (*valuehook)(const char *form, const char *field, const char *column));

/* ---- The tables utility: the main frame, the examine frame, the picker ---- */

/* Messages of the main frame, the examine frame and the picker (facility
 * 0x58), severity 0; E_TU0037_BAD_TABLE_NAME and E_TU0041_NO_FORM are
 * theirs too. */
#define E_TU0002_NOT_IN_TABLE     0x580002
#define E_TU0009_BAD_OWNER        0x580009   /* owner name */
#define E_TU000C_NOT_A_VALUE      0x58000C   /* column name, default text */
#define E_TU000E_NO_SUCH_TABLE    0x58000E   /* table, owner (or database) */
#define E_TU0015_NO_COLUMNS       0x580015   /* table */
#define E_TU0016_TABLE_NOT_FOUND  0x580016   /* table */
#define E_TU001C_KEY_MEMORY       0x58001C   /* error-box texts */
#define E_TU001D_COLUMN_CURSOR    0x58001D
#define E_TU0021_DROP_FAILED      0x580021   /* name */
#define E_TU0034_LIST_FAILED      0x580034   /* cursor status */
#define E_TU003D_EMPTY_LIST       0x58003D
#define E_TU003E_NO_NAME          0x58003E   /* name */
#define E_TU003F_NO_MATCH         0x58003F
#define E_TU0040_NOT_OWNER        0x580040
#define E_TU004B_UNKNOWN_KIND     0x58004B   /* name, kind */
#define E_TU004C_DROP_UNPREPARED  0x58004C   /* name */
#define E_TU004D_DESCRIPTION      0x58004D   /* status */
#define E_TU0051_EMPTY_ANSWER     0x580051   /* the two item labels */
#define E_TU0052_NO_TABLES        0x580052
#define E_TU0057_DEADLOCKED       0x580057   /* retries, table */
#define E_TU0058_DEADLOCK_RETRY   0x580058

/* The flags of tu_main. */
#define TU_QUERY        0x01   /* offer the query command */
#define TU_REPORT       0x02   /* offer the report command */
#define TU_QUIT         0x04   /* offer the quit command */
#define TU_QUIT_NOPICK  0x08   /* offer quit; End reports that nothing was picked */
#define TU_EMPTYCAT     0x10   /* the user types a name instead of a list */

/* A calling tool's pick request: the pick item's label, the routine the
 * pick calls with the caller's data and the chosen table's name as SQL
 * writes it (owner.table), and the result the frame leaves when it ends:
 * 1 when End ended it (0 under TU_QUIT_NOPICK), 0 when Quit did while
 * offered. */
typedef struct TU_PICK {
    char   *pk_label;
    void  (*pk_routine)(void *data, char *name);
    void   *pk_data;
    int32_t pk_unused;
    int32_t pk_result;
} TU_PICK;

/* Set while the next command must take the current row as it stands
 * rather than resolve the typed name again; every name check clears it
 * (libformsrtdata). */
extern int32_t second_pass_emode;

/* The main frame "tutopfr" of the tables utility on the connected
 * database (the first argument is not read): lists the tables, views,
 * indexes and synonyms, creates, destroys and examines them, starts the
 * query and report tools and, with a pick request, hands a table back.
 * Runs until End, Quit or a forms error; 0 when the forms settings it
 * changed were restored, else 1. A compiled form that cannot be added is
 * fatal (E_TU_NO_FORM). */
int32_t tu_main(void *ignored, TU_PICK *pick, int32_t flags, char *title);

/* Loads "tbllist" with every relation matching the LIKE pattern and owner
 * (empty: the user's) and scrolls to the first row. */
void gettbls(char *pattern, char *owner);

/* Takes the current row's name and owner into the buffers (FE_NAME_SIZE
 * bytes each) and checks them for the command: 0 when it may go on, 1
 * when it may not (the user was told why). */
int32_t ltcheck(int32_t destroying, char *table, char *owner);

/* Shows the record about three quarters down the window with the cursor
 * on its "table" cell; a record below 1 scrolls to the first row. */
void tblscroll(int32_t record);

/* The single empty row of empty-catalog mode. */
void fix_emptycat_form(void);

/* Starts the query tool "vzk": kind 1 on a table (flag set: its table
 * mode), 0 and 2 without one; other kinds do nothing. */
void mvzkstart(int32_t kind, int32_t flag, char *table);

/* Asks for an output file and starts the report tool "report" on the
 * table in the style (512 wrap, 256 column, 128 block). */
void reportstart(char *table, int32_t style);

/* The name, a blank and the suffix (none when it is empty) into `out`
 * (room for all); an empty or null name is replaced by a text of its own.
 * Returns `out`. */
char *ZRTUstlSetTitle(char *name, char *suffix, char *out);

/* The record after which a row of (name, owner) belongs in a table field
 * sorted by name and owner: 0 for the top. */
int32_t ZRTUfr_FindRow(char *form, char *tablefield, char *namecol, char *ownercol, char *name,
                       char *owner);

/* Scrolls to the record and returns the display row at which the caller
 * inserts (*insert 1) or replaces (*insert 0) the row of `name`. */
int32_t ZRTUstf_ScrollTF(char *form, char *tablefield, char *namecol, int32_t record, char *name,
                         int32_t *insert);

/* The examine frame "tuexaminefr" on a table (an empty name: an empty
 * frame), scrolled to `column` when it is given; the buffers
 * (FE_NAME_SIZE bytes) receive the last table the user examined through
 * the frame's own command. */
void ZRTUtbiTableinfo(char *table, char *owner, char *title, char *column);

/* Asks for a table name in "tutableprompt" (shown with the previous
 * answer): the answer (empty when cancelled) in a static buffer of
 * TU_ANSWER_SIZE bytes, or null when the form cannot be added. */
#define TU_ANSWER_SIZE 133
char *ZRTUprTablePrompt(char *previous);

/* One header field of the examine frame: shown or not, its name and its
 * value text. */
#define TU_HEADER_FIELDS 11
#define TU_VALUE_SIZE    36
typedef struct TU_HEADER {
    int32_t hd_show;
    const char *hd_field;
    char hd_value[TU_VALUE_SIZE];
} TU_HEADER;

/* Loads the columns of the described table into the table field of the
 * form (the create frame "tucreatefr" gets names as SQL writes them) and
 * writes the row width in decimal into `width`: the number of columns, 0
 * on failure (shown in an error box). */
int32_t tugetattr(struct UI_REL_HELP *rel, char *form, char *tablefield, char *width);

/* Fills the header of the examine frame from the description (and, for a
 * synonym, the synonym's own description `synonym`): TU_HEADER_FIELDS
 * entries into `table`, their count into *count. */
void tutabdet(struct UI_REL_HELP *rel, struct UI_REL_HELP *synonym, int32_t ncols, char *width, TU_HEADER *table,
              int32_t *count);

/* Writes the entries into the fields of the form, hiding those not shown. */
void ZRTUputform(TU_HEADER *entries, int32_t count, char *form);

/* The record of the first row whose column equals the value, case
 * ignored; 0 when none. */
int32_t ZRTUtsTblfldSearch(char *form, char *tablefield, char *column, char *value);

/* Copies `from` into `to` dropping each single quote and taking the
 * character after it as it stands (a doubled quote becomes one); returns
 * the end of the copy. */
char *TUstripquotes(char *from, char *to);

/* 1 while the table picker runs for a main tool (with Examine and
 * Create), 0 for a plain pick; the picker sets it back to 1 when it ends
 * (libformsrtdata). set_ZRtuMainform stores a value and returns it. */
extern int32_t ZRtuMainform;
int32_t set_ZRtuMainform(int32_t value);

/* Pops up the tables, views and synonyms of the database (the first
 * argument is not read) and returns the chosen one as SQL writes it: the
 * name (requoted when delimited) when the user owns it, else owner.table;
 * empty when nothing was chosen; null when the list's form cannot be
 * built. The text is static. */
char *ZRTUtpTblPik(void *ignored, char *title);

/* The list pick's call-back for a chosen menu row: returns the row; sets
 * *more to 0 when the pick must end. */
int32_t ZRTUlpWrapper(char *title, int32_t row, int32_t *more, int32_t choice);

/* ---- Key and field-value help ---- */

#define E_FE003E_VALUES_HELP   0x88003E   /* the subject of help on a value list */
#define E_FE0048_KEYS_HELP     0x880048   /* the subject of help on the key listing */
#define E_FE0049_COLUMN_NULL   0x880049   /* the descriptions of a field or column: */
#define E_FE004A_COLUMN        0x88004A   /* name, datatype, check message, check */
#define E_FE004B_COLUMN_CHECK_NULL 0x88004B   /* (or the kind word) and kind word */
#define E_FE004C_COLUMN_CHECK  0x88004C
#define E_FE004D_FIELD_NULL    0x88004D
#define E_FE004E_FIELD         0x88004E
#define E_FE004F_FIELD_CHECK_NULL 0x88004F
#define E_FE0050_FIELD_CHECK   0x880050
#define E_FE_KIND_COLUMN       0x10880008 /* the kind word of a table-field column */
#define E_FE_KIND_FIELD        0x10880009 /* and of a simple field */
#define E_FE_KEY_NOT_ALLOWED   0x10880054 /* added to the editor's and the shell's explanation */

/* The key listing under a title: the menu's items (null: none) with the
 * labels of their keys (keylabels, one per item, a null entry: inquired),
 * the frs keys 1 to 40 whose explanation keyexpls holds (null: none), and
 * the forms commands of the situation the display flags name (2: the
 * output browser). "keysform" that cannot be loaded is reported and
 * nothing is shown. */
void FEhkeys(const char *title, struct MENUHDR *menu, char **keylabels, char **keyexpls, int32_t flags);

/* Value help on a field of a form, or on a column of a table field when
 * `column` is not empty (null counts as empty): a check that is a list of
 * values is offered as a pop-up list to choose from, anything else is
 * described in a pop-up message. The record number of the value chosen
 * into the field, else 0. */
int32_t FEhvals(const char *form, const char *field, const char *column);

/* The same with the three names in one record. */
int32_t ZRUFfldHelp(UF_TYPE_TARGET *names);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
