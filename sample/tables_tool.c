/* The tables utility as a tool program runs it, linked with libformsrt
 * and libembedrt: "tables_tool DATABASE [FLAGS]" opens a tool session on
 * the database, starts the forms system and runs the utility's main frame
 * with the flags given (a number, default 7: the query, report and quit
 * commands offered; add 16 for empty-catalog mode), then ends the forms
 * system and closes the session. "tables_tool DATABASE pick" pops up the
 * table picker instead, with Examine and Create ("plainpick": without
 * them), and prints the table chosen as SQL text names it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_tools.h"

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: tables_tool DATABASE [FLAGS]\n");
        return 2;
    }
    const int picking = argc == 3 && (strcmp(argv[2], "pick") == 0 || strcmp(argv[2], "plainpick") == 0);
    const int flags = argc == 3 && !picking ? atoi(argv[2]) : TU_QUERY | TU_REPORT | TU_QUIT;
    if (FEtamris(argv[1], (char *)NULL) != 0) {
        fprintf(stderr, "tables_tool: cannot open database %s\n", argv[1]);
        return 1;
    }
    FEsetdbname(argv[1]);
    if (ZRforms(3) == 0) {
        FEtmz_exit();
        return 1;
    }
    char title[] = "Tables";
    if (picking) {
        if (strcmp(argv[2], "plainpick") == 0)
            set_ZRtuMainform(0);
        const char *chosen = ZRTUtpTblPik(NULL, title);
        ZRendforms();
        FEtmz_exit();
        if (chosen == NULL)
            return 1;
        printf("chosen [%s], main tool %d\n", chosen, (int)ZRtuMainform);
        return 0;
    }
    const int32_t status = tu_main(NULL, NULL, flags, title);
    ZRendforms();
    FEtmz_exit();
    return status == 0 ? 0 : 1;
}
