/* vtdemo: the forms editor's screen layer in a real terminal. Starts the
 * forms terminal layer as a forms program does, makes the screen image of
 * a small form with the editor's form window routine and runs the editor's
 * cursor loop over it: the arrows move the cursor, Return types a title in
 * place from the cursor (Return again ends the title), Tab ends. The last
 * title and where it stands are printed once the terminal is back. Public
 * headers only; of the system's libraries it links libformsrt alone.
 * Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <string.h>

#include "fe_formsterm.h"
#include "fe_memory.h"
#include "fe_terminal.h"
#include "forms_program.h"

#define SKETCH_LINES 10
#define SKETCH_COLUMNS 60
#define TITLE_MOST 30

static FRAME *sketch_form(void)
{
    FRAME *form = FDnewfrm("sketch");
    form->frmaxy = SKETCH_LINES;
    form->frmaxx = SKETCH_COLUMNS;
    form->frtrimno = 2;
    FDfralloc(form);
    form->frtrim[0] = FDnewtrim("A sketch of a form", 0, 2);
    form->frtrim[1] = FDnewtrim("Arrows move, Return types a title, Tab ends.", 8, 2);
    return form;
}

int main(void)
{
    if (forms_program_start("vtdemo") != 0)
        return 1;
    FRAME *form = sketch_form();
    if (VTnewfrm(form) == 0) {
        FTclose("the form window cannot be made");
        return 1;
    }
    VTxydraw(form, -1, 0);
    char title[151] = "";
    int32_t title_row = -1;
    int32_t title_column = -1;
    int32_t row = 2;
    int32_t column = 2;
    for (;;) {
        FRS_EVCB event = {0};
        const int32_t ending = VTcursor(form, &row, &column, SKETCH_LINES - 1, SKETCH_COLUMNS - 1, 0, 0, &event,
                                        NULL, 0, 0, 1, 0, 0);
        if (ending != -40)
            break;
        VTgetstring(form, row, column, SKETCH_COLUMNS - 1, "", title, 0, TITLE_MOST);
        title_row = row;
        title_column = column;
        VTxydraw(form, row, column);
    }
    ZRVTdfDelFrame(&form);
    FTclose(NULL);
    if (title_row >= 0)
        printf("vtdemo: the title '%s' stands at line %d, column %d\n", title, (int)title_row,
               (int)title_column);
    else
        printf("vtdemo: no title was typed\n");
    return 0;
}
