/* terminal_script_ncurses SCRIPT OUTPUT STEPS OFFSETS: the benchmark's
 * script of screen edits (terminal_script.h) through ncurses, the peer of
 * the forms system's terminal driver: the xterm description of the
 * system's terminfo database (use_env(FALSE), newterm on OUTPUT, a file),
 * a window for the screen form, one for the message line (the bottom row
 * less its last cell) and a pad for the tall form, shown from the rows
 * OFFSETS gives per edit (where the driver's view stood after it); each
 * edit is followed by a refresh. Lines meet in tees and crosses as the
 * driver's junctions do. STEPS gets the lines the driver's run writes: "=
 * N", N the bytes of set-up and the first (empty) refresh, then per edit
 * its kind and the size of OUTPUT after its refresh. Exits 0, or 1 with a
 * message. */
#include <curses.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "terminal_script.h"

/* The directions in which lines leave a cell of the screen form. */
#define UP 1
#define RIGHT 2
#define DOWN 4
#define LEFT 8
static unsigned char lines_at[TS_FORM_LINES][TS_COLUMNS];

static chtype junction(int mask)
{
    switch (mask) {
    case UP | RIGHT: return ACS_LLCORNER;
    case RIGHT | DOWN: return ACS_ULCORNER;
    case DOWN | LEFT: return ACS_URCORNER;
    case UP | LEFT: return ACS_LRCORNER;
    case UP | RIGHT | DOWN: return ACS_LTEE;
    case UP | DOWN | LEFT: return ACS_RTEE;
    case UP | RIGHT | LEFT: return ACS_BTEE;
    case RIGHT | DOWN | LEFT: return ACS_TTEE;
    case UP | RIGHT | DOWN | LEFT: return ACS_PLUS;
    case RIGHT:
    case LEFT:
    case RIGHT | LEFT: return ACS_HLINE;
    default: return ACS_VLINE;
    }
}

/* Adds the line directions `mask` to a cell and draws its junction. */
static void line_cell(WINDOW *form, int row, int column, int mask)
{
    if (row < 0 || row >= TS_FORM_LINES || column < 0 || column >= TS_COLUMNS)
        return;
    lines_at[row][column] |= (unsigned char)mask;
    mvwaddch(form, row, column, junction(lines_at[row][column]));
}

/* A horizontal line of `length` cells, a vertical one, a box. */
static void horizontal(WINDOW *form, int row, int column, int length)
{
    for (int i = 0; i < length; ++i)
        line_cell(form, row, column + i, (i > 0 ? LEFT : 0) | (i < length - 1 ? RIGHT : 0));
}

static void vertical(WINDOW *form, int row, int column, int length)
{
    for (int i = 0; i < length; ++i)
        line_cell(form, row + i, column, (i > 0 ? UP : 0) | (i < length - 1 ? DOWN : 0));
}

static void boxed(WINDOW *form, int row, int column, int rows, int columns)
{
    const int bottom = row + rows - 1;
    const int right = column + columns - 1;
    horizontal(form, row, column, columns);
    horizontal(form, bottom, column, columns);
    vertical(form, row, column, rows);
    vertical(form, row, right, rows);
}

static attr_t attributes_of(int video)
{
    attr_t attributes = A_NORMAL;
    if (video & TS_BOLD)
        attributes |= A_BOLD;
    if (video & TS_UNDERLINE)
        attributes |= A_UNDERLINE;
    if (video & TS_BLINK)
        attributes |= A_BLINK;
    if (video & TS_REVERSE)
        attributes |= A_REVERSE;
    return attributes;
}

static void put_text(WINDOW *window, int row, int column, const char *text, int video, int lined)
{
    int length = (int)strlen(text);
    if (column + length > getmaxx(window))
        length = getmaxx(window) - column;
    wattrset(window, attributes_of(video));
    mvwaddnstr(window, row, column, text, length);
    wattrset(window, A_NORMAL);
    for (int i = 0; lined && i < length; ++i)
        lines_at[row][column + i] = 0;
}

static long written(FILE *out)
{
    struct stat status;
    fflush(out);
    return fstat(fileno(out), &status) == 0 ? (long)status.st_size : -1;
}

int main(int argc, char **argv)
{
    TS_RUN run;
    if (ts_open_run(argc, argv, "terminal_script_ncurses", "r", &run) != 0)
        return 1;
    FILE *out = fopen(run.output, "wb");
    FILE *in = fopen("/dev/null", "r");
    if (out == NULL || in == NULL) {
        fprintf(stderr, "terminal_script_ncurses: cannot open the output\n");
        return 1;
    }
    use_env(FALSE);
    SCREEN *screen = newterm("xterm", out, in);
    if (screen == NULL) {
        fprintf(stderr, "terminal_script_ncurses: no xterm description\n");
        return 1;
    }
    set_term(screen);
    WINDOW *form = newwin(TS_FORM_LINES, TS_COLUMNS, 0, 0);
    WINDOW *message = newwin(1, TS_MESSAGE_COLUMNS, TS_LINES - 1, 0);
    WINDOW *tall = newpad(TS_TALL_LINES, TS_COLUMNS);
    if (form == NULL || message == NULL || tall == NULL)
        return 1;
    int tall_shown = 0;
    wrefresh(form);
    fprintf(run.steps, "= %ld\n", written(out));

    TS_EDIT edit;
    int cursor_row = 0;
    int cursor_column = 0;
    int first_row = 0;
    int result;
    while ((result = ts_read(run.script, &edit)) == 1) {
        if (fscanf(run.offsets, "%d", &first_row) != 1) {
            fprintf(stderr, "terminal_script_ncurses: the offsets end before the script\n");
            return 1;
        }
        int refresh_form = 1;
        int refresh_tall = 0;
        switch (edit.kind) {
        case TS_TRIM: put_text(form, edit.row, edit.column, edit.text, edit.attribute, 1); break;
        case TS_BOX:
            boxed(form, edit.row, edit.column, edit.count, edit.attribute);
            break;
        case TS_TABLE:
            boxed(form, edit.row, edit.column, edit.count, edit.attribute);
            horizontal(form, edit.row + edit.rule, edit.column, edit.attribute);
            for (int i = 0; i < edit.separators; ++i)
                vertical(form, edit.row, edit.column + edit.separator_at[i], edit.count);
            break;
        case TS_KEY:
            put_text(form, edit.row, edit.column, edit.text, edit.attribute, 1);
            cursor_row = edit.row;
            cursor_column = edit.column + 1;
            break;
        case TS_MOVE:
            cursor_row = edit.row;
            cursor_column = edit.column;
            break;
        case TS_ATTRIBUTE:
            mvwchgat(form, edit.row, edit.column, edit.count, attributes_of(edit.attribute), 0, NULL);
            break;
        case TS_MESSAGE:
            refresh_form = 0;
            wbkgdset(message, ' ' | attributes_of(edit.attribute));
            werase(message);
            put_text(message, 0, 0, edit.text, edit.attribute, 0);
            wmove(message, 0, 0);
            wrefresh(message);
            break;
        case TS_REPAINT:
            wbkgdset(message, ' ');
            werase(message);
            wnoutrefresh(message);
            clearok(curscr, TRUE);
            if (tall_shown) {
                refresh_form = 0;
                refresh_tall = 1;
                touchwin(tall);
            } else {
                touchwin(form);
            }
            break;
        case TS_TALL:
            tall_shown = 1;
            refresh_form = 0;
            refresh_tall = 1;
            touchwin(tall);
            wmove(tall, 0, 0);
            break;
        case TS_TALL_ROW:
            refresh_form = 0;
            refresh_tall = 1;
            put_text(tall, edit.row, edit.column, edit.text, edit.attribute, 0);
            wmove(tall, 0, 0);
            break;
        case TS_VIEW:
            refresh_form = 0;
            refresh_tall = 1;
            wmove(tall, edit.row, edit.column);
            break;
        }
        if (refresh_form) {
            wmove(form, cursor_row, cursor_column);
            wrefresh(form);
        }
        if (refresh_tall)
            prefresh(tall, first_row, 0, 0, 0, TS_FORM_LINES - 1, TS_COLUMNS - 1);
        fprintf(run.steps, "%c %ld\n", edit.kind, written(out));
    }
    if (result < 0) {
        fprintf(stderr, "terminal_script_ncurses: a line of the script is not an edit\n");
        return 1;
    }
    endwin();
    delscreen(screen);
    return fclose(run.steps) != 0;
}
