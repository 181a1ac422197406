/* formshow: a form shown by the forms terminal layer in a real terminal.
 * Fills a table of the form-layer hooks with the form layer's routines and small
 * routines of its own, starts the layer, and shows an order form built in
 * code: a heading, a titled boxed field and a table field of three rows
 * and four columns. Then "p" shows a pop-up message, "a" asks for a name
 * and shows the answer, "e" shows an error with a long text behind "h",
 * and "q" ends. Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <string.h>

#include "fe_formsterm.h"
#include "fe_memory.h"
#include "forms_program.h"

/* The order form: its heading, a box around the customer's name, and the
 * lines of the order. */
static FRAME *order_form(void)
{
    static const char *const columns[] = {"qty", "item", "price", "note"};
    static const int32_t widths[] = {4, 8, 7, 10};
    FRAME *form = forms_program_form("order", 16, 2, 1);
    form->frtrim[0] = FDnewtrim("Order entry", 0, 2);

    FIELD *name = FDnewfld("customer", 0, FD_REGULAR);
    SIMPLEFLD *field = name->fld_var.flregfld;
    forms_program_describe(&field->flhdr, &field->fltype, 20);
    field->flhdr.fldflags = FD_FLD_BOXED;
    field->flhdr.fltitle = FEsalloc("Customer");
    field->flhdr.fltitx = 1;
    field->flhdr.flposy = 2;
    field->flhdr.flposx = 2;
    field->flhdr.flmaxy = 3;
    field->flhdr.flmaxx = 22;
    field->fltype.fldatax = 1;
    field->flval.fldatay = 1;
    form->frfld[0] = name;

    FIELD *lines = FDnewfld("lines", 1, FD_TABLE);
    TABLEFLD *table = lines->fld_var.fltblfld;
    table->tfhdr.flposy = 6;
    table->tfhdr.flposx = 2;
    table->tfrows = 3;
    table->tfcols = 4;
    table->tfstart = 3;
    table->tfrowlines = 1;
    table->tfflds = FEreqmem(0, 5 * sizeof(TFCOLUMN *), 1, NULL);
    int32_t position = 1;
    for (int32_t c = 0; c < 4; ++c) {
        TFCOLUMN *column = FDnewcol(columns[c], c);
        forms_program_describe(&column->flhdr, &column->fltype, widths[c]);
        column->flhdr.flposx = position;
        column->flhdr.fltitle = FEsalloc(columns[c]);
        column->flhdr.fltity = 1;
        position += widths[c] + 1;
        table->tfflds[c] = column;
    }
    table->tfhdr.flmaxx = position;
    table->tfhdr.flmaxy = table->tfstart + 3 + 2 + 1;
    form->frfld[1] = lines;
    if (FDcrfld(form, name) != 1 || FDcrfld(form, lines) != 1)
        return NULL;
    forms_program_show_text(&field->flval, "Smith and Sons");
    forms_program_show_text(&table->tfvalues[0 * 4 + 0], "12");
    forms_program_show_text(&table->tfvalues[0 * 4 + 1], "nails");
    forms_program_show_text(&table->tfvalues[1 * 4 + 0], "3");
    forms_program_show_text(&table->tfvalues[1 * 4 + 1], "hammers");
    return form;
}

int main(void)
{
    if (forms_program_show("formshow", order_form, "p pop-up, a ask, e error, q quit") == NULL)
        return 1;
    for (;;) {
        KEYSTROKE *key = FTgetch();
        if (key == NULL || key->code != 0)
            continue;
        if (key->character == 'q')
            break;
        if (key->character == 'p') {
            ZRFTpumPopUpMessage("The order is kept until the end of the day; press Return to go on.", 0, 0,
                                0, 0, 0, NULL, 0);
        } else if (key->character == 'a') {
            char answer[80];
            FT_COUNTED result = {answer, sizeof answer};
            FTprompt("Your name: ", &result, NULL);
            uint16_t count = 0;
            memcpy(&count, answer, sizeof count);
            FTmessage("You typed %.*s", 0, 0, (int)count, answer + 2);
        } else if (key->character == 'e') {
            FTboxerr("The quantity is not a number", "A quantity is a whole number of items, from 1 to 9999.",
                     NULL);
        }
    }
    FTclose(NULL);
    return 0;
}
