/* Windows of the terminal driver through their C interface, linked with
 * libformsrt and, for the screen size and capabilities it sets, the data
 * library libformsrtdata, and run without a terminal: a 6 x 20 window gets a box
 * crossed by a vertical line and a table-field separator, text is added,
 * inserted and deleted left to right and right to left in two sub-windows,
 * the junctions are resolved with an xterm's line-drawing letters, and
 * every row is printed as it would be shown. The same box is then drawn for
 * printing, in plain characters. */
#include <stdio.h>

#include "fe_terminal.h"

static char line_drawing_on[] = "\033(0";
static char qa[] = "j", qb[] = "k", qc[] = "l", qd[] = "m", qe[] = "n", qf[] = "q";
static char qg[] = "t", qh[] = "u", qi[] = "v", qj[] = "w", qk[] = "x";

/* Prints each row of a window between brackets, through a one-row
 * sub-window that is moved from row to row. */
static int print_rows(TDWINDOW *window)
{
    char text[81];
    TDWINDOW *row = NULL;
    int32_t r;
    for (r = 0; r < window->lines; ++r) {
        row = TDsubwin(window, 1, 0, window->begin_row + r, window->begin_column, row);
        if (row == NULL)
            return 1;
        TDwin_str(row, text, 0);
        printf("[%s]\n", text);
    }
    return TDdelwin(row);
}

/* Adds text through a writable copy, as the routines may change it. */
static void add(TDWINDOW *window, const char *text, int right_to_left)
{
    char copy[40];
    snprintf(copy, sizeof copy, "%s", text);
    if (right_to_left)
        TDraddstr(window, copy);
    else
        TDaddstr(window, copy);
}

int main(void)
{
    char letter[] = "n";
    TDWINDOW *window;
    TDWINDOW *left;
    TDWINDOW *right;
    TDWINDOW *plain;
    int32_t column;

    ZRLINES = 24;
    ZRCOLS = 80;
    ZRLD = line_drawing_on;
    ZRQA = qa, ZRQB = qb, ZRQC = qc, ZRQD = qd, ZRQE = qe, ZRQF = qf;
    ZRQG = qg, ZRQH = qh, ZRQI = qi, ZRQJ = qj, ZRQK = qk;
    TDboxsetup();

    window = TDnewwin(6, 20, 0, 0);
    ZRtempwin = TDtmpwin(ZRtempwin, 6, 20);
    if (window == NULL || ZRtempwin == NULL)
        return 1;

    /* A box, a line down through it, and a separator across both. */
    TDbox(window, '|', '-', '+');
    TDvline(window, 0, 12, 6, 0, 0);
    for (column = 1; column < 19; ++column)
        TDtfdraw(window, 3, column, '-');
    TDboxhdlr(window, 3, 0, 2);
    TDboxhdlr(window, 3, 19, 3);

    /* Left to right: "widows" gains an 'n', "boxxes" loses an 'x'. */
    left = TDsubwin(window, 2, 11, 1, 1, NULL);
    if (left == NULL)
        return 1;
    add(left, "widows", 0);
    TDmove(left, 0, 2);
    TDinsstr(left, letter);
    TDmove(left, 1, 0);
    add(left, "boxxes\tok", 0);
    TDmove(left, 1, 3);
    TDdelch(left);
    printf("left cursor %d,%d\n", (int)left->cursor_row, (int)left->cursor_column);

    /* Right to left: what is written last stands leftmost; an insert and a
     * delete at the row start put the row back as it was. */
    right = TDsubwin(window, 2, 6, 1, 13, NULL);
    if (right == NULL)
        return 1;
    TDmove(right, 0, 5);
    add(right, "tfel", 1);
    TDmove(right, 1, 5);
    add(right, "thgir", 1);
    TDmove(right, 0, 5);
    TDrinsstr(right, letter);
    printf("right after the insert, cursor %d,%d:\n", (int)right->cursor_row, (int)right->cursor_column);
    print_rows(right);
    TDmove(right, 0, 5);
    TDrdelch(right);

    TDmvwprintw(window, 4, 1, "%dx%d", (int)window->lines, (int)window->columns);
    TDmove(window, 4, 14);
    add(window, "ok", 0);

    printf("marks pending: %s\n", (window->flags & TD_WIN_BOX_MARKS) != 0 ? "yes" : "no");
    TDboxfix(window);
    print_rows(window);

    /* For printing: plain characters, and no marks. */
    tdprform = 1;
    plain = TDnewwin(3, 20, 10, 0);
    if (plain == NULL)
        return 1;
    TDbox(plain, '|', '-', '+');
    TDboxhdlr(plain, 0, 12, 0);
    TDvline(plain, 1, 12, 1, 0, 0);
    TDboxhdlr(plain, 2, 12, 1);
    printf("plain, marks pending: %s\n", (plain->flags & TD_WIN_BOX_MARKS) != 0 ? "yes" : "no");
    print_rows(plain);

    TDdelwin(right);
    TDdelwin(left);
    TDdelwin(window);
    TDdelwin(plain);
    TDdelwin(ZRtempwin);
    return 0;
}
