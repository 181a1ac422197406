/* keytest: what each key does in the forms. Opens the terminal as the
 * forms system does (its type from TERM_TAMRIS, else TERM), loads the key
 * maps (the installation's frs.map, the terminal's key-map file and the
 * file TAMRIS_KEYS names), then shows for each key stroke the key, the
 * command it maps to with its mode, and the key's label, until "q" is
 * typed twice in a row. Exits 1 when the terminal cannot be opened,
 * after the error has been reported. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_keys.h"
#include "fe_terminal.h"
#include "forms_control.h"

/* The key's entry in the key map, or -1 for a plain character. */
static int entry_of(const KEYSTROKE *key)
{
    if (key->code >= TD_KEY_UP && key->code <= TD_KEY_PF40)
        return FK_ENTRY_OF_KEY(key->code);
    if (key->code != 0)
        return -1;
    if (key->character >= 1 && key->character <= 26)
        return key->character - 1;
    if (key->character == 0x1b)
        return FK_ENTRY_ESC;
    if (key->character == 0x7f)
        return FK_ENTRY_DEL;
    return -1;
}

/* The label of entry `entry`, which holds `code`, or "(none)". The key map
 * is reached through the entry FTmptrget finds. */
static const char *label_of(int entry, int32_t code)
{
    int32_t first = 0;
    const KEYMAPENT *found = entry >= 0 ? FTmptrget(code, &first) : NULL;
    if (found == NULL)
        return "(none)";
    found -= first;
    return found[entry].label != NULL ? found[entry].label : "(none)";
}

/* The terminal type the forms system takes. */
static const char *terminal_type(void)
{
    const char *type = getenv("TERM_TAMRIS");
    if (type == NULL || type[0] == '\0')
        type = getenv("TERM");
    return type != NULL ? type : "";
}

int main(void)
{
    int typed_q = 0;
    if (TDinitscr() != 0)
        return 1;
    FKinit_keys();
    printf("key map of %s; q twice ends\r\n", terminal_type());
    fflush(stdout);
    while (typed_q < 2) {
        KEYSTROKE *key = FTgetch();
        FRS_EVCB event;
        int32_t code = 0, mode = 0, validate = 0;
        char name[FK_KEY_NAME_SIZE];
        const int entry = entry_of(key);
        memset(&event, 0, sizeof event);
        const int32_t result = FKmapkey(key, NULL, &code, &mode, &validate, NULL, &event);
        if (entry >= 0)
            FTnlabel(entry, name, 1);
        else if (key->code == 0)
            snprintf(name, sizeof name, "'%c'", key->character >= 0x20 ? key->character : '?');
        else
            snprintf(name, sizeof name, "code %d", (int)key->code);
        if (result != 0)
            printf("key %s: no command\r\n", name);
        else if (code == -1)
            printf("key %s: data\r\n", name);
        else
            printf("key %s: command %d mode %d label %s\r\n", name, (int)code, (int)mode,
                   label_of(entry, code));
        fflush(stdout);
        typed_q = key->code == 0 && key->character == 'q' ? typed_q + 1 : 0;
    }
    TDendwin();
    return 0;
}
