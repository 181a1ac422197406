/* fieldedit: typing into the fields of a form in a real terminal. A form
 * of four fields: a plain one, a scrolling one of 10 columns over 40
 * characters, a no-echo one and a numeric template. Its own small key
 * loop reads each key for the current field, maps it to a forms command
 * and hands that to the field editor; Tab, or a command that leaves the
 * field, goes on to the next field, control-V edits the field's text in
 * the user's editor ($VISUAL or $EDITOR), and control-D ends. The public
 * headers only; of the system's libraries it links libformsrt alone.
 * Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <string.h>

#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_memory.h"
#include "fe_screen.h"
#include "forms_program.h"

#define FIELDS 4
#define QUIT 0x04

struct layout {
    const char *name;
    const char *title;
    int32_t datatype;
    int32_t length;
    const char *format;
    int32_t width;
    int32_t flags;
    int32_t flags2;
};

static const struct layout layouts[FIELDS] = {
    {"plain", "Plain:", DB_CHA_TYPE, 20, "c20", 20, FD_FLD_NO_AUTOTAB, 0},
    {"scrolling", "Scrolling:", DB_CHA_TYPE, 40, "c10", 10, FD_FLD_NO_AUTOTAB, FD_FLD2_SCROLLING},
    {"secret", "No echo:", DB_CHA_TYPE, 10, "c10", 10, FD_FLD_NO_ECHO | FD_FLD_NO_AUTOTAB, 0},
    {"amount", "Amount:", DB_INT_TYPE, 4, "\"zzz,zzn\"", 7, FD_FLD_NO_AUTOTAB, FD_FLD2_EDIT_MASK},
};

/* The form: each field on its own line, its title before it. */
static FRAME *edit_form(void)
{
    FRAME *form = forms_program_form("fields", 12, FIELDS, 0);
    for (int32_t at = 0; at < FIELDS; ++at) {
        const struct layout *layout = &layouts[at];
        FIELD *entry = FDnewfld(layout->name, at, FD_REGULAR);
        SIMPLEFLD *field = entry->fld_var.flregfld;
        field->fltype.fldatatype = layout->datatype;
        field->fltype.fllength = layout->length;
        field->fltype.flwidth = layout->width;
        field->fltype.fldataln = layout->width;
        field->fltype.flfmtstr = FEsalloc(layout->format);
        field->fltype.fldatax = 12;
        field->flhdr.fltitle = FEsalloc(layout->title);
        field->flhdr.flposy = 1 + 2 * at;
        field->flhdr.flposx = 2;
        field->flhdr.flmaxy = 1;
        field->flhdr.flmaxx = 12 + layout->width;
        field->flhdr.fldflags = layout->flags;
        field->flhdr.fld2flags = layout->flags2;
        form->frfld[at] = entry;
        if (FDcrfld(form, entry) != 1)
            return NULL;
    }
    return form;
}

/* Starts editing field `fieldno`; its window, or null. */
static TDWINDOW *enter(FT_FIELD_EDIT *state, FRAME *form, int32_t fieldno, FRS_EVCB *event)
{
    TDWINDOW *window = FTgetwin(form, &fieldno);
    if (window == NULL)
        return NULL;
    form->frcurfld = fieldno;
    FTeditfield(state, form, window, event);
    TDrefresh(window);
    return window;
}

/* The field's text settled into its display text before it is left. */
static void settle(FT_FIELD_EDIT *state)
{
    if (state->attributes.no_echo != 0)
        FTtxtmv(state->private_text, state->attributes.value);
    else
        FTfld_str(state->attributes.header, state->attributes.value, state->window);
}

int main(void)
{
    static FT_FIELD_EDIT state;
    FRAME *form = forms_program_show("fieldedit", edit_form, "Tab next field, control-D quit");
    if (form == NULL)
        return 1;
    int32_t fieldno = 0;
    if (enter(&state, form, fieldno, &forms_program_event) == NULL) {
        FTclose("fieldedit: no field takes the cursor");
        return 1;
    }
    for (;;) {
        KEYSTROKE *key = FTfieldkey(&state);
        if (key == NULL)
            continue;
        if (key->code == 0 && key->character == QUIT)
            break;
        int32_t command = -1;
        int32_t mode = 0;
        int32_t validate_byte = 0;
        char text[8] = "";
        const int32_t unmapped = key->code == 0 && key->character == '\t'
                                     ? 1
                                     : FKmapkey(key, NULL, &command, &mode, &validate_byte, text, &forms_program_event);
        /* A character bound to a command of the read-only loop alone is data here. */
        if (unmapped == 0 && command != -1 && (mode & FK_MODE_EDITOR) == 0 && key->code == 0)
            command = -1;
        FT_EDIT_ANSWER answer = {FT_EDIT_STAY, 0, 0, 0, 0};
        if (key->code == 0 && key->character == '\t')
            answer.action = FT_EDIT_LEAVE;
        else if (unmapped == 0 || command == -1)
            FTeditcmd(&state, command, key, &answer);
        if (command == FRS_EV_NEXT_FIELD)
            answer.action = FT_EDIT_LEAVE;
        if (answer.action == FT_EDIT_LEAVE) {
            settle(&state);
            fieldno = (form->frcurfld + 1) % FIELDS;
            enter(&state, form, fieldno, &forms_program_event);
        }
    }
    FTclose(NULL);
    return 0;
}
