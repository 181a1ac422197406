/* tddemo: windows brought to a terminal by the forms system's refresh,
 * through the public headers only. A 60-row window holds a bold title, a
 * box with a table-field grid (its column titles in reverse) and numbered
 * rows below it; the message line asks for keys. Each key but "q" moves
 * the window's cursor five rows down, so that the view scrolls once the
 * cursor passes the last row shown; "q" closes the terminal. Exits 1 when
 * the terminal cannot be set up, after the error has been reported. */
#include <stdio.h>

#include <portlayer/te.h>

#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_window.h"

#define ROWS 60
#define COLUMNS 80
#define STEP 5

/* Text at row, column in the given attribute. */
static void put(TDWINDOW *window, int row, int column, const char *text, unsigned char attribute)
{
    char copy[COLUMNS + 1];
    int length = 0;
    while (text[length] != '\0' && column + length < COLUMNS) {
        copy[length] = text[length];
        ++length;
    }
    copy[length] = '\0';
    TDmvstrwadd(window, row, column, copy);
    for (int i = 0; i < length; ++i)
        window->attributes[row][column + i] = attribute;
    TDtouchwin(window);
}

int main(void)
{
    if (TDinitscr() != 0)
        return 1;
    TDWINDOW *window = TDnewwin(ROWS, COLUMNS, 0, 0);
    if (window == NULL) {
        TDendwin();
        return 1;
    }
    put(window, 0, 2, "Orders of the week", TD_ATTR_BOLD);
    /* A table field: its box, the rule under the column titles and the
     * separators of its columns, meeting in tees and crosses. */
    TDsbox(window, 1, 10, 2, 60, '|', '-', '+', 0, 0, 0);
    TDhline(window, 3, 2, 60, 0, 0);
    TDvline(window, 1, 22, 10, 0, 0);
    TDvline(window, 1, 42, 10, 0, 0);
    put(window, 2, 4, "Customer", TD_ATTR_REVERSE);
    put(window, 2, 24, "Item", TD_ATTR_REVERSE);
    put(window, 2, 44, "Quantity", TD_ATTR_REVERSE);
    static const char *const rows[][3] = {
        {"Adams", "bolts", "120"}, {"Baker", "nuts", "75"}, {"Clark", "washers", "300"},
    };
    for (int i = 0; i < 3; ++i)
        for (int column = 0; column < 3; ++column)
            put(window, 4 + i, 4 + 20 * column, rows[i][column], 0);
    for (int row = 12; row < ROWS; ++row) {
        char line[32];
        snprintf(line, sizeof line, "row %02d of the window", row);
        put(window, row, 2, line, 0);
    }
    TDmove(window, 0, 0);
    TDrefresh(window);
    TDwinmsg("Any key moves the cursor down five rows; q ends.");
    TDrefresh(window);
    int row = 0;
    for (int key = TEget(0); key != 'q' && key != TE_END_OF_INPUT; key = TEget(0)) {
        if (row + STEP < ROWS)
            row += STEP;
        TDmove(window, row, 0);
        TDrefresh(window);
    }
    TDdelwin(window);
    TDendwin();
    return 0;
}
