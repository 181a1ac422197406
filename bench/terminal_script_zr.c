/* terminal_script_zr SCRIPT OUTPUT STEPS OFFSETS: the benchmark's script
 * of screen edits (terminal_script.h) through the forms system's terminal
 * driver, on the portability layer's fake terminal of 24 x 80 with the
 * project termcap file's xterm entry; each edit is followed by a refresh.
 * OUTPUT gets every byte the terminal was sent; STEPS a first line "= N",
 * N the bytes sent by set-up and the first (empty) refresh, then per edit
 * its kind and the bytes sent until its refresh ended; OFFSETS, per edit,
 * the first row of the tall form shown after it. Exits 0, or 1
 * with a message when the terminal cannot be set up or a file written. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <portlayer/te.h>

#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_window.h"
#include "terminal_script.h"

static int32_t sent(void) { return TEoutputForTest(NULL, 0); }

/* Marks cells from .. to of a row changed. */
static void mark(TDWINDOW *window, int row, int from, int to)
{
    if (window->first_changed[row] < 0 || window->first_changed[row] > from)
        window->first_changed[row] = from;
    if (window->last_changed[row] < to)
        window->last_changed[row] = to;
}

/* Text in one attribute at row, column (cut at the row's end). */
static void put_text(TDWINDOW *window, int row, int column, const char *text, int attribute)
{
    int length = (int)strlen(text);
    if (column + length > window->columns)
        length = window->columns - column;
    if (length <= 0)
        return;
    char copy[TS_TEXT_SIZE];
    memcpy(copy, text, (size_t)length);
    copy[length] = '\0';
    TDmvstrwadd(window, row, column, copy);
    for (int i = 0; i < length; ++i)
        window->attributes[row][column + i] = (unsigned char)attribute;
    mark(window, row, column, column + length - 1);
}

int main(int argc, char **argv)
{
    TS_RUN run;
    if (ts_open_run(argc, argv, "terminal_script_zr", "w", &run) != 0)
        return 1;
    setenv("TERM_TAMRIS", "xterm", 1);
    unsetenv("ZR_TERMCAP_FILE");
    TEfakeForTest(TS_LINES, TS_COLUMNS, 0);
    if (TDinitscr() != 0)
        return 1;
    TDWINDOW *form = TDnewwin(TS_FORM_LINES, TS_COLUMNS, 0, 0);
    TDWINDOW *tall = TDnewwin(TS_TALL_LINES, TS_COLUMNS, 0, 0);
    if (form == NULL || tall == NULL)
        return 1;
    TDWINDOW *shown = form;
    TDrefresh(form);
    fprintf(run.steps, "= %ld\n", (long)sent());

    TS_EDIT edit;
    int cursor_row = 0;
    int cursor_column = 0;
    int result;
    while ((result = ts_read(run.script, &edit)) == 1) {
        TDWINDOW *refreshed = form;
        switch (edit.kind) {
        case TS_TRIM: put_text(form, edit.row, edit.column, edit.text, edit.attribute); break;
        case TS_BOX:
            TDsbox(form, edit.row, edit.count, edit.column, edit.attribute, '|', '-', '+', 0, 0, 0);
            break;
        case TS_TABLE:
            TDsbox(form, edit.row, edit.count, edit.column, edit.attribute, '|', '-', '+', 0, 0, 0);
            TDhline(form, edit.row + edit.rule, edit.column, edit.attribute, 0, 0);
            for (int i = 0; i < edit.separators; ++i)
                TDvline(form, edit.row, edit.column + edit.separator_at[i], edit.count, 0, 0);
            break;
        case TS_KEY:
            put_text(form, edit.row, edit.column, edit.text, edit.attribute);
            cursor_row = edit.row;
            cursor_column = edit.column + 1;
            break;
        case TS_MOVE:
            cursor_row = edit.row;
            cursor_column = edit.column;
            break;
        case TS_ATTRIBUTE:
            for (int i = 0; i < edit.count; ++i)
                form->attributes[edit.row][edit.column + i] = (unsigned char)edit.attribute;
            mark(form, edit.row, edit.column, edit.column + edit.count - 1);
            break;
        case TS_MESSAGE:
            ZRTDssaSetStdmsgAttr(edit.attribute);
            refreshed = NULL;
            TDwinmsg(edit.text);
            break;
        case TS_REPAINT:
            TDclear(ZRcurscr);
            TDtouchwin(shown);
            refreshed = shown;
            break;
        case TS_TALL:
            shown = tall;
            TDtouchwin(tall);
            refreshed = tall;
            break;
        case TS_TALL_ROW:
            put_text(tall, edit.row, edit.column, edit.text, edit.attribute);
            TDmove(tall, 0, 0);
            refreshed = tall;
            break;
        case TS_VIEW:
            TDmove(tall, edit.row, edit.column);
            refreshed = tall;
            break;
        }
        if (refreshed == form)
            TDmove(form, cursor_row, cursor_column);
        if (refreshed != NULL)
            TDrefresh(refreshed);
        fprintf(run.steps, "%c %ld\n", edit.kind, (long)sent());
        fprintf(run.offsets, "%d\n", -ZRcurscr->begin_row);
    }
    if (result < 0) {
        fprintf(stderr, "terminal_script_zr: a line of the script is not an edit\n");
        return 1;
    }

    const int32_t total = sent();
    char *bytes = malloc((size_t)total + 1);
    FILE *output = fopen(run.output, "wb");
    if (bytes == NULL || output == NULL)
        return 1;
    TEoutputForTest(bytes, total);
    fwrite(bytes, 1, (size_t)total, output);
    free(bytes);
    TDdelwin(tall);
    TDdelwin(form);
    TDendwin();
    return fclose(output) != 0 || fclose(run.steps) != 0 || fclose(run.offsets) != 0;
}
