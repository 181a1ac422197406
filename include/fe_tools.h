/* The front-end tools' shared services (libformsrt): help for a tool's
 * screens, starting other tools, temporary names and files, the routines
 * on a table field's rows, the test harness and its files, and the
 * last-resort exception handler. */
#ifndef FE_TOOLS_H
#define FE_TOOLS_H

#include <stdint.h>
#include <stdio.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct LOCATION;   /* <portlayer/lo.h> */
struct EX_ARGS;    /* <portlayer/ex.h> */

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

/* The trace routine (libformsrtdata, null at first): called with a format
 * and one text at the main steps. */
typedef void (*ZRUF_TRACE_ROUTINE)(const char *format, const char *text);
extern ZRUF_TRACE_ROUTINE zruftfdDiagFunc;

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
ZRUF_TRACE_ROUTINE ZRUFtfrTblFldRegister(ZRUF_TRACE_ROUTINE routine);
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

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
