/* qwdemo: the forms terminal layer on a graphical workstation. Starts the
 * layer as a forms program does (a hook table filled with the form
 * layer's routines, FTinit) on a terminal whose entry has qw, shows a form
 * of one field, which goes to the workstation, and runs a display pass on
 * it: the user's input comes from the workstation. The pass's code and
 * the field's text are printed; after the menu key the menu goes there
 * and the item chosen is printed; then a message, a prompt and a yes/no
 * question, answered there, and a forms error. Closes with a last
 * message. Public headers only; of the system's libraries it links
 * libformsrt alone. Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <string.h>

#include "fe_formsterm.h"
#include "fe_memory.h"
#include "fe_workstation.h"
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

/* The field's display text. */
static void print_name(const FRAME *form)
{
    const FLDVALUE *value = &form->frfld[0]->fld_var.flregfld->flval;
    uint16_t count = 0;
    memcpy(&count, value->fldisp->db_data, sizeof count);
    printf("the name is \"%.*s\"\r\n", (int)count, value->flbufr);
}

int main(void)
{
    static char texts[][24] = {"Save;Keeps the name", "Quit;Leaves"};
    static MENUITEM items[3];
    items[0].mu_text = texts[0];
    items[0].mu_value = 1;
    items[1].mu_text = texts[1];
    items[1].mu_value = 2;
    MENUHDR menu = {0};
    menu.mu_items = items;
    menu.mu_count = 2;

    if (forms_program_start("qwdemo") != 0)
        return 1;
    FRAME *form = customer_form();
    if (form == NULL) {
        FTclose("qwdemo: the form cannot be made");
        return 1;
    }
    FTsyncdisp(form, 1);
    const int32_t code = FTrun(form, 2, 0, &forms_program_control);
    printf("the pass ended with code %d\r\n", (int)code);
    print_name(form);
    FTputmenu(&menu);
    const int32_t chosen = FTgetmenu(&menu, &forms_program_event);
    printf("the menu gave %d\r\n", (int)chosen);
    FTmessage("Saved %s", 0, 0, "the name");
    char town[32] = {0};
    FT_COUNTED answer = {town, sizeof town};
    const int32_t answered = FTprompt("Town?", &answer, NULL);
    uint16_t count = 0;
    memcpy(&count, town, sizeof count);
    printf("the prompt gave %d \"%.*s\"\r\n", (int)answered, (int)count, town + 2);
    printf("the question gave %d\r\n", (int)ZRQWguvGetUsrVer("Leave now?"));
    FTboxerr("No such town", NULL, NULL);
    fflush(stdout);
    FTclose("Goodbye");
    return 0;
}
