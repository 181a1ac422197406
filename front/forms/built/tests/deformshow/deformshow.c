/* deformshow: default forms made at run time and shown by the forms
 * terminal layer in a real terminal. It starts the layer with the form
 * layer's routines, makes a record form and a list form for one fixed
 * list of values (a customer's name, town and balance) and shows the
 * record form; the menu key (F1) goes on to the list form, a pop-up, and
 * from there ends the program. Through the public headers only; of the
 * system's libraries it links libformsrt alone. Exits 1 when a form
 * cannot be made or the forms cannot start. */
#include <stdio.h>

#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_memory.h"
#include "forms_codes.h"
#include "forms_program.h"

/* A default form for the customer's values, completed and given its
 * run-time extension; null after a report. */
static FRAME *make_form(const char *heading, const char *name, int32_t rows)
{
    static DB_DATA_VALUE customer = {NULL, 24, DB_CHA_TYPE, 0};
    static DB_DATA_VALUE town = {NULL, 16, DB_CHA_TYPE, 0};
    static DB_DATA_VALUE balance = {NULL, 4, DB_INT_TYPE, 0};
    static char customer_name[] = "customer", town_name[] = "town", balance_name[] = "balance";
    static char customer_title[] = "Customer", town_title[] = "Town", balance_title[] = "Balance";
    FR_ATTR_DESC attributes[] = {
        {customer_name, customer_title, &customer, 0},
        {town_name, town_title, &town, 0},
        {balance_name, balance_title, &balance, 0},
    };
    FRAME *form = NULL;
    if (ZRFRmdfMakeDefaultForm(heading, name, 1, 3, attributes, rows, &form) != 0 || FDcrfrm(&form) != 1) {
        fprintf(stderr, "deformshow: form %s cannot be made\n", name);
        return NULL;
    }
    FRRES2 *extension = FEreqmem((FE_TAG)form->frtag2, sizeof(FRRES2), 1, NULL);
    extension->last_field = -1;
    extension->height = form->frmaxy;
    form->frres2 = extension;
    return form;
}

/* Shows the form until the menu key is pressed. */
static void show(FRAME *form)
{
    FTsyncdisp(form, 1);
    FDinitsp(form, 1, FD_DISPLAY_FILL);
    while (FDputfrm(form, &forms_program_control) != FRS_EV_MENU_KEY)
        ;
}

int main(void)
{
    FRAME *record = make_form("A customer on file", "customer", 0);
    FRAME *list = make_form("Customers on file\nby town", "customers", 4);
    forms_program_validation = FDvalidate;
    if (record == NULL || list == NULL || forms_program_start("deformshow") != 0)
        return 1;
    show(record);
    show(list);
    FTclose(NULL);
    ZRUGtagFree((FE_TAG)list->frtag2);
    ZRUGtagFree((FE_TAG)record->frtag2);
    return 0;
}
