/* The script of the terminal refresh benchmark: one seeded sequence of
 * about 2,000 screen edits on a 24 x 80 terminal, which both peers (the
 * forms system's terminal driver and ncurses) apply one by one, bringing
 * the terminal up to date after each. The edits paint a form of trim,
 * boxed fields and a table field whose lines meet in tees and crosses,
 * type into its fields a character at a time, move between fields, change
 * field attributes, show messages on the bottom line, clear and repaint
 * the screen, and move the cursor below and above the visible rows of a
 * 60-row form.
 *
 * A script is a text file of one edit a line: the kind letter, four
 * numbers (row, column, count, attribute) and, for the kinds that carry
 * one, a space and a text of printable characters. Rows and columns are
 * 0-based; attributes are video bits (1 bold, 2 underline, 4 blink,
 * 8 reverse). Lines drawn by one edit meet in tees and crosses; those of
 * different edits do not meet (a form's lines are drawn before it is
 * shown). */
#ifndef BENCH_TERMINAL_SCRIPT_H
#define BENCH_TERMINAL_SCRIPT_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TS_LINES 24
#define TS_COLUMNS 80
#define TS_FORM_LINES 23        /* the screen form: every row but the message line */
#define TS_TALL_LINES 60        /* the form taller than the screen */
#define TS_MESSAGE_COLUMNS 79   /* the message line: the bottom row less its last cell */
#define TS_TEXT_SIZE 80

#define TS_BOLD 1
#define TS_UNDERLINE 2
#define TS_BLINK 4
#define TS_REVERSE 8

/* The kinds of edit. */
#define TS_TRIM 'T'        /* text at row, column in attribute */
#define TS_BOX 'B'         /* a box at row, column: count rows high, attribute columns wide */
#define TS_TABLE 'F'       /* a table field's lines: a box at row, column, count rows high,
                            * attribute columns wide; the text holds the row of its title
                            * rule and the columns of its separators, counted from the
                            * box's top-left cell. Lines meet in tees and crosses. */
#define TS_KEY 'K'         /* one character typed at row, column in attribute; the cursor after it */
#define TS_MOVE 'M'        /* the cursor to a field at row, column */
#define TS_ATTRIBUTE 'A'   /* count cells from row, column take attribute */
#define TS_MESSAGE 'G'     /* text on the message line in attribute */
#define TS_REPAINT 'C'     /* the screen cleared and the form shown repainted */
#define TS_TALL 'W'        /* the tall form shown instead of the screen form */
#define TS_TALL_ROW 't'    /* text at row, column of the tall form */
#define TS_VIEW 'S'        /* the tall form's cursor to row, column: the rows shown follow it */

#define TS_MOST_SEPARATORS 8

typedef struct TS_EDIT {
    char kind;
    int row;
    int column;
    int count;
    int attribute;
    char text[TS_TEXT_SIZE];
    /* A table field's: the rows from its top to its title rule, and the
     * columns from its left to each separator. */
    int rule;
    int separators;
    int separator_at[TS_MOST_SEPARATORS];
} TS_EDIT;

/* Writes the script of `seed` to `out`; returns the number of edits. */
int ts_generate(unsigned seed, FILE *out);

/* Reads the next edit: 1, 0 at the end of the script, -1 for a line that
 * is not an edit. */
int ts_read(FILE *in, TS_EDIT *edit);

/* The files of a peer's run from its command line, SCRIPT OUTPUT STEPS
 * OFFSETS: the script read, the steps written, the offsets opened in
 * `offsets_mode`, the output's name left to the peer. 0, or 1 after a
 * message naming `program`. */
typedef struct TS_RUN {
    FILE *script;
    const char *output;
    FILE *steps;
    FILE *offsets;
} TS_RUN;
int ts_open_run(int argc, char **argv, const char *program, const char *offsets_mode, TS_RUN *run);

/* The kinds of step the benchmark counts bytes by, and the group of an
 * edit's kind (an index below TS_GROUPS, or -1). */
#define TS_GROUPS 8
extern const char *const ts_group_names[TS_GROUPS];
int ts_group(char kind);

#ifdef __cplusplus
}
#endif

#endif
