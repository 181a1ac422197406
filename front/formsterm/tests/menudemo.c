/* menudemo: a form with a menu on the bottom line in a real terminal. The
 * form shows a heading; the menu offers Save, Send, End and Help, each
 * with an explanation after ";" (shown by the ring style). The user types
 * the start of an item's name after ": " (or, with ZR_MENU=ring, moves
 * along the ring); the chosen item's value is shown on the message line
 * until Return, and End ends. Arguments: "long" adds items until the menu no longer fits
 * one line; "shell" and "editor" allow the shell and editor commands. The
 * public headers only; of the system's libraries it links libformsrt
 * alone. Exits 1 when the forms cannot start. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_formsterm.h"
#include "fe_memory.h"
#include "forms_program.h"

#define MOST_ITEMS 16
#define END_VALUE 3

static FRAME *entry_form(void)
{
    FRAME *form = forms_program_form("entry", 6, 0, 2);
    form->frtrim[0] = FDnewtrim("Data entry", 0, 2);
    form->frtrim[1] = FDnewtrim("Choose from the menu below.", 2, 2);
    return form;
}

int main(int argc, char **argv)
{
    /* The texts are cut at ";" in place, so they live in arrays. */
    static char texts[MOST_ITEMS][64] = {
        "Save;Keeps the entry", "Send;Sends the entry on", "End;Leaves the program", "Help;Explains the menu",
    };
    static MENUITEM items[MOST_ITEMS + 1];
    int32_t count = 4;
    int32_t options = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "long") == 0)
            for (; count < 12; ++count)
                snprintf(texts[count], sizeof texts[count], "Option%d;The option numbered %d", (int)count,
                         (int)count);
        else if (strcmp(argv[i], "shell") == 0)
            options |= FRS_GL_SHELL;
        else if (strcmp(argv[i], "editor") == 0)
            options |= FRS_GL_EDITOR;
    }
    for (int32_t i = 0; i < count; ++i) {
        items[i].mu_text = texts[i];
        items[i].mu_value = i + 1;
        items[i].mu_explanation = strchr(texts[i], ';') + 1;
    }
    MENUHDR menu = {0};
    menu.mu_items = items;
    menu.mu_count = count;
    menu.mu_flags = FT_MENU_RELAYOUT;
    if (getenv("ZR_MENU") != NULL)
        FTmuset();
    forms_program_global.options = options;
    if (forms_program_show("menudemo", entry_form, "") == NULL)
        return 1;
    for (;;) {
        FTputmenu(&menu);
        const int32_t value = FTgetmenu(&menu, &forms_program_event);
        if (value == END_VALUE)
            break;
        if (value > 0)
            FTmessage("You chose %s (value %d)", 0, 1, items[value - 1].mu_text, (int)value);
    }
    FTclose(NULL);
    return 0;
}
