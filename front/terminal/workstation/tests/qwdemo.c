/* qwdemo: the forms terminal layer on a graphical workstation. Starts the
 * layer as a forms program does (a hook table filled with the form
 * layer's routines, FTinit) on a terminal whose entry has qw, shows a form
 * of one field, which goes to the workstation, then prints each key stroke
 * the workstation's user input gives until the input ends, and closes
 * with a last message. Public headers only; of the system's libraries it
 * links libformsrt alone. Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <string.h>

#include "fe_formsterm.h"
#include "fe_memory.h"
#include "forms_program.h"

/* A form with a heading and the customer's name, "Smith". */
static FRAME *customer_form(void)
{
    FRAME *form = FDnewfrm("customer");
    form->frmaxy = 4;
    form->frmaxx = 30;
    form->frtrimno = 1;
    form->frfldno = 1;
    form->frmode = 2;
    FRRES2 *extension = FEreqmem(0, sizeof(FRRES2), 1, NULL);
    extension->last_field = -1;
    extension->height = form->frmaxy;
    form->frres2 = extension;
    FDfralloc(form);
    form->frtrim[0] = FDnewtrim("Customer", 0, 2);
    FIELD *name = FDnewfld("name", 0, FD_REGULAR);
    SIMPLEFLD *field = name->fld_var.flregfld;
    field->fltype.fldatatype = DB_CHA_TYPE;
    field->fltype.fllength = 12;
    field->fltype.flwidth = 12;
    field->fltype.fldataln = 12;
    field->fltype.flfmtstr = FEsalloc("c12");
    field->flhdr.fltitle = FEsalloc("Name:");
    field->flhdr.flposy = 2;
    field->flhdr.flposx = 2;
    field->flhdr.flmaxy = 1;
    field->flhdr.flmaxx = 18;
    field->fltype.fldatax = 6;
    form->frfld[0] = name;
    if (FDcrfld(form, name) != 1)
        return NULL;
    uint16_t count = 5;
    memcpy(field->flval.fldisp->db_data, &count, sizeof count);
    memcpy(field->flval.flbufr, "Smith", count);
    return form;
}

int main(void)
{
    if (forms_program_start("qwdemo") != 0)
        return 1;
    FRAME *form = customer_form();
    if (form == NULL) {
        FTclose("qwdemo: the form cannot be made");
        return 1;
    }
    FTsyncdisp(form, 1);
    for (KEYSTROKE *key = FTTDgetch(NULL); key != NULL; key = FTTDgetch(NULL)) {
        printf("key code %d character %d words %d %d %d\r\n", (int)key->code, (int)key->character,
               (int)key->first_word, (int)key->second_word, (int)key->third_word);
        fflush(stdout);
    }
    printf("the input has ended\r\n");
    fflush(stdout);
    FTclose("Goodbye");
    return 0;
}
