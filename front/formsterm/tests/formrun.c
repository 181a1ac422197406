/* formrun: a person runs a form in a real terminal through the forms
 * display loop, with the form layer's own validation. The order form
 * takes a name (which must not be empty), a quantity (an integer) and a
 * price (a number) whose total is derived from them and shown as they are
 * left, the lines of the order in a table field of three columns and four
 * rows, and a remark whose field reports activation code 5 when it is
 * left; F2 is an frs key with the activation code 20. The customers form
 * is read-only: its fields and rows are browsed. Each pass of the display
 * loop ends with a code, shown on the message line with the event that
 * ended the pass; after the menu key the menu offers Switch (to the other
 * form) and Quit. Control-V edits a field's text in the user's editor;
 * with the argument "shell" the shell command is allowed too. The public
 * headers only; of the system's libraries it links libformsrt alone.
 * Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <string.h>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_memory.h"
#include "forms_codes.h"
#include "forms_program.h"

#define REMARK_ACTIVATION 5
#define HELP_KEY_ACTIVATION 20
#define SWITCH_VALUE 1
#define QUIT_VALUE 2

struct column_layout {
    const char *name;
    int32_t width;
};

static FRAME *new_form(const char *name, int32_t lines, int32_t fields, const char *heading)
{
    FRAME *form = forms_program_form(name, lines, fields, 1);
    form->frtrim[0] = FDnewtrim(heading, 0, 2);
    return form;
}

/* A simple field at `line`, its title before its data. */
static FIELD *add_field(FRAME *form, int32_t at, const char *name, const char *title, int32_t line,
                        int32_t width)
{
    FIELD *entry = FDnewfld(name, at, FD_REGULAR);
    SIMPLEFLD *field = entry->fld_var.flregfld;
    forms_program_describe(&field->flhdr, &field->fltype, width);
    field->flhdr.fltitle = FEsalloc(title);
    field->flhdr.flposy = line;
    field->flhdr.flposx = 2;
    field->fltype.fldatax = 11;
    field->flhdr.flmaxx = 11 + width;
    form->frfld[at] = entry;
    return entry;
}

/* A field of `datatype` under `format` at (line, column), its title
 * before its data. */
static FIELD *add_typed_field(FRAME *form, int32_t at, const char *name, const char *title, int32_t line,
                              int32_t column, int32_t datatype, int32_t length, const char *format,
                              int32_t width)
{
    FIELD *entry = FDnewfld(name, at, FD_REGULAR);
    SIMPLEFLD *field = entry->fld_var.flregfld;
    forms_program_describe(&field->flhdr, &field->fltype, width);
    field->fltype.fldatatype = datatype;
    field->fltype.fllength = length;
    field->fltype.flfmtstr = FEsalloc(format);
    field->flhdr.fltitle = FEsalloc(title);
    field->flhdr.flposy = line;
    field->flhdr.flposx = column;
    field->fltype.fldatax = (int32_t)strlen(title) + (column == 2 ? 2 : 1);
    field->flhdr.flmaxx = field->fltype.fldatax + width;
    form->frfld[at] = entry;
    return entry;
}

/* A table field at `line` of `rows` rows, each row under a line of its
 * own. */
static TABLEFLD *add_table(FRAME *form, int32_t at, const char *name, int32_t line, int32_t rows,
                           const struct column_layout *columns, int32_t count)
{
    FIELD *entry = FDnewfld(name, at, FD_TABLE);
    TABLEFLD *table = entry->fld_var.fltblfld;
    table->tfhdr.flposy = line;
    table->tfhdr.flposx = 2;
    table->tfrows = rows;
    table->tfcols = count;
    table->tfstart = 3;
    table->tfrowlines = 1;
    table->tfflds = FEreqmem(0, (uint32_t)((count + 1) * sizeof(TFCOLUMN *)), 1, NULL);
    int32_t position = 1;
    for (int32_t c = 0; c < count; ++c) {
        TFCOLUMN *column = FDnewcol(columns[c].name, c);
        forms_program_describe(&column->flhdr, &column->fltype, columns[c].width);
        column->flhdr.flposx = position;
        column->flhdr.fltitle = FEsalloc(columns[c].name);
        column->flhdr.fltity = 1;
        position += columns[c].width + 1;
        table->tfflds[c] = column;
    }
    table->tfhdr.flmaxx = position;
    table->tfhdr.flmaxy = table->tfstart + rows + rows - 1 + 1;
    form->frfld[at] = entry;
    return table;
}

static int complete(FRAME *form)
{
    for (int32_t at = 0; at < form->frfldno; ++at)
        if (FDcrfld(form, form->frfld[at]) != 1)
            return 0;
    return 1;
}

/* The order form: name, quantity, price and their total, the order's
 * lines and a remark. */
static FRAME *order_form(void)
{
    static const struct column_layout columns[] = {{"item", 10}, {"qty", 4}, {"note", 12}};
    FRAME *form = new_form("order", 20, 6, "Order entry");
    add_field(form, 0, "name", "Name:", 2, 20)->fld_var.flregfld->flhdr.fldflags |= FD_FLD_MANDATORY;
    add_typed_field(form, 1, "qty", "Quantity:", 4, 2, DB_INT_TYPE, 4, "-i6", 6);
    add_typed_field(form, 2, "price", "Price:", 4, 24, DB_FLT_TYPE, 8, "-f8.2", 8);
    FIELD *total = add_typed_field(form, 3, "total", "Total:", 4, 41, DB_FLT_TYPE, 8, "f10.2", 10);
    SIMPLEFLD *derived = total->fld_var.flregfld;
    derived->flhdr.fld2flags |= FD_FLD2_DERIVED | FD_FLD2_DISPLAY_ONLY;
    derived->fltype.flvalstr = FEsalloc("qty * price");
    TABLEFLD *lines = add_table(form, 4, "lines", 6, 4, columns, 3);
    FIELD *remark = add_field(form, 5, "remark", "Remark:", 18, 30);
    remark->fld_var.flregfld->flhdr.flintrp = REMARK_ACTIVATION;
    if (!complete(form) || FDparse(form) != 0)
        return NULL;
    /* Every row takes input; moving down past the last reports -32. */
    lines->tflastrow = 3;
    lines->tfdowncode = -32;
    lines->tfupcode = -33;
    form->frmode = 2;
    return form;
}

/* The customers form, read-only: a region and a table of three people. */
static FRAME *customers_form(void)
{
    static const struct column_layout columns[] = {{"customer", 14}, {"town", 10}};
    static const char *const people[][2] = {{"Ann Baker", "Leeds"}, {"Carl Dunn", "York"}, {"Eve Ford", "Hull"}};
    FRAME *form = new_form("customers", 14, 2, "Customers (read only)");
    FIELD *region = add_field(form, 0, "region", "Region:", 2, 10);
    TABLEFLD *table = add_table(form, 1, "people", 4, 3, columns, 2);
    if (!complete(form))
        return NULL;
    /* The region is shown as if typed (validation takes it in); the
     * people are values already valid, shown as they are. */
    forms_program_show_text(&region->fld_var.flregfld->flval, "North");
    region->fld_var.flregfld->flhdr.fldflags |= FD_WAITING;
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t c = 0; c < 2; ++c) {
            FLDVALUE *cell = &table->tfvalues[row * 2 + c];
            forms_program_show_text(cell, people[row][c]);
            memset(cell->fldata->db_data, ' ', (size_t)cell->fldata->db_length);
            memcpy(cell->fldata->db_data, people[row][c], strlen(people[row][c]));
            table->tfflags[row * 2 + c] |= FD_VALID;
        }
    table->tflastrow = 2;
    form->frmode = 4;
    return form;
}

/* Errors of the forms system on the message line, until Return. */
static int32_t show_error(const char *title, const char *text)
{
    (void)title;
    FTboxerr(text, NULL, NULL);
    return 0;
}

static void show(FRAME *form)
{
    FTsyncdisp(NULL, 0);
    FTclear();
    FTsyncdisp(form, 1);
    FTredraw(form, 0, -1, 0);
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "shell") == 0)
        forms_program_global.options |= FRS_GL_SHELL;
    static char texts[][48] = {"Switch;The other form", "Quit;Leaves the program"};
    static MENUITEM items[3];
    items[0].mu_text = texts[0];
    items[0].mu_value = SWITCH_VALUE;
    items[1].mu_text = texts[1];
    items[1].mu_value = QUIT_VALUE;
    MENUHDR menu = {0};
    menu.mu_items = items;
    menu.mu_count = 2;
    menu.mu_flags = FT_MENU_RELAYOUT;

    FRAME *forms[2];
    forms_program_form_layer = 1;
    forms[0] = forms_program_show("formrun", order_form, "F1 menu: Switch, Quit");
    if (forms[0] == NULL)
        return 1;
    zrugfrs_setting(NULL, show_error);
    forms[1] = customers_form();
    if (forms[1] == NULL) {
        FTclose("the customers form cannot be made");
        return 1;
    }
    FTaddfrs(2, HELP_KEY_ACTIVATION, NULL, 0, 0);
    FTsetmap(FK_CODE_FRSKEY(2), FRS_KEY_PF_BASE + 2);

    int32_t shown = 0;
    for (;;) {
        FRAME *form = forms[shown];
        const int32_t code = FTrun(form, form->frmode == 4 ? 4 : 2, 0, &forms_program_control);
        FTmessage("Code %d, event %d", 0, 0, (int)code, (int)forms_program_event.event);
        if (code != FRS_EV_MENU_KEY)
            continue;
        FTputmenu(&menu);
        const int32_t value = FTgetmenu(&menu, &forms_program_event);
        FTputmenu(NULL);
        if (value == QUIT_VALUE)
            break;
        if (value == SWITCH_VALUE) {
            shown = 1 - shown;
            show(forms[shown]);
            FTmessage("Form %s", 0, 0, forms[shown]->frname);
        }
    }
    FTclose(NULL);
    return 0;
}
