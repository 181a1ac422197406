/* tekeys: the bytes each key sends, as the forms system reads them. Loads
 * the termcap entry of TERM from the termcap file (ZR_TERMCAP_FILE, else
 * the installation's), switches the keypad to its application mode (ks),
 * then shows each byte read in hex, and "--" on a line of its own for each
 * second in which none came, until "q" is typed; switches the keypad back
 * (ke) before it ends. Exits 1 when there is no entry or no terminal. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <portlayer/lo.h>
#include <portlayer/te.h>

#include "fe_termcap.h"

static void send(const char *sequence)
{
    if (sequence != NULL) {
        TEwrite(sequence, (int32_t)strlen(sequence));
        TEflush();
    }
}

int main(void)
{
    static char area[TD_ENTRY_SIZE + 1];
    char *next = area;
    char path[LO_MAX_PATH];
    LOCATION location;
    TEENV_INFO info;
    const char *type = getenv("TERM");
    const char *keypad_on;
    const char *keypad_off;
    if (type == NULL || type[0] == '\0') {
        fprintf(stderr, "tekeys: TERM is not set\n");
        return 1;
    }
    if (TDtcaploc(&location, path) != 0 || TDtgetent(NULL, type, path) != 1) {
        fprintf(stderr, "tekeys: the termcap file has no entry for %s\n", type);
        return 1;
    }
    keypad_on = TDtgetstr("ks", &next);
    keypad_off = TDtgetstr("ke", &next);
    if (TEopen(&info) != 0) {
        fprintf(stderr, "tekeys: there is no terminal to read keys from\n");
        return 1;
    }
    send(keypad_on);
    printf("keys of %s, %d x %d; q ends\r\n", type, (int)info.lines, (int)info.cols);
    fflush(stdout);
    for (;;) {
        const int32_t key = TEget(1);
        if (key == 'q' || key == TE_END_OF_INPUT)
            break;
        if (key == TE_TIMEOUT)
            printf("--\r\n");
        else
            printf("%02x ", (unsigned)key);
        fflush(stdout);
    }
    send(keypad_off);
    TEclose();
    return 0;
}
