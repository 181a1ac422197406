/* keyread: the key strokes the forms system reads, one a line. Opens the
 * terminal as the forms system does (its type from TERM_TAMRIS, else TERM,
 * and the termcap file ZR_TERMCAP_FILE names, else the installation's),
 * then shows for each key stroke its code, a name for the code, the
 * character in hex and the three words of a report, until "q" is typed
 * twice in a row. With an argument, the keys are recorded in the
 * keystroke recovery file of that name. Exits 1 when the terminal cannot
 * be opened, after the error has been reported. */
#include <stdio.h>
#include <stdlib.h>

#include "fe_keys.h"
#include "fe_terminal.h"

/* A name for a key stroke's code: the arrows, PF keys and reports. */
static const char *name_of(const KEYSTROKE *key, char *buffer, size_t size)
{
    static const char *const arrows[] = {"up", "down", "right", "left"};
    static const char *const reports[] = {"field", "menuitem", "version", "trim", "locator"};
    if (key->code == 0)
        return "char";
    if (key->code >= TD_KEY_UP && key->code <= TD_KEY_LEFT)
        return arrows[key->code - TD_KEY_UP];
    if (key->code >= TD_KEY_PF1 && key->code <= TD_KEY_PF40) {
        snprintf(buffer, size, "PF%d", (int)(key->code - TD_KEY_PF1 + 1));
        return buffer;
    }
    if (key->code <= TD_REPORT_FIELD && key->code >= TD_REPORT_LOCATOR)
        return reports[-key->code - 1];
    return "other";
}

/* The terminal type the forms system takes. */
static const char *terminal_type(void)
{
    const char *type = getenv("TERM_TAMRIS");
    if (type == NULL || type[0] == '\0')
        type = getenv("TERM");
    return type != NULL ? type : "";
}

int main(int argc, char **argv)
{
    int typed_q = 0;
    char name[16];
    if (TDinitscr() != 0)
        return 1;
    if (argc > 1)
        FTsvinput(argv[1]);
    printf("keys of %s; q twice ends\r\n", terminal_type());
    fflush(stdout);
    while (typed_q < 2) {
        const KEYSTROKE *key = FTgetch();
        printf("code %d %s character %02x words %d %d %d\r\n", (int)key->code,
               name_of(key, name, sizeof name), (unsigned)key->character, (int)key->first_word,
               (int)key->second_word, (int)key->third_word);
        fflush(stdout);
        typed_q = key->code == 0 && key->character == 'q' ? typed_q + 1 : 0;
    }
    FTsvclose(0);
    TDendwin();
    return 0;
}
