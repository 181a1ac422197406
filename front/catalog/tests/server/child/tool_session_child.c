/* A tool started by a parent tool with its hand-over flag: opens the tool
 * session on the database of argv[1] with the flag of argv[2], prints what
 * its session record and the run time say, and closes the session. */
#include <stdio.h>

#include "eqdefc.h"
#include "fe_catalog.h"

int main(int argc, char **argv)
{
    const UI_DBDATA *record;
    int session = 0;
    int32_t opened;
    if (argc != 3)
        return 2;
    opened = FEtamris(argv[1], argv[2], (const char *)0);
    printf("open %d\n", (int)opened);
    if (opened != 0)
        return 1;
    ZRLQisInqSqlio((short *)0, 1, 30, (int)sizeof session, &session, 11);
    record = ZRUIdbdata();
    printf("session %d, language %d, levels %s %s %s %s\n", session, (int)ZRUIdml(),
           ZRUIisl_TamrisSQLLevel(), ZRUIcsl_CommonSQLLevel(), ZRUIscl_StdCatLevel(),
           ZRUIiql_TamrisDralLevel());
    printf("user %s, DBA %s, owner %s, DBA flag %d\n", record->ui_user, record->ui_dba,
           record->ui_system_owner, (int)record->ui_is_dba);
    printf("handed over %d, autocommit %d\n", (int)record->ui_handed_over,
           (int)record->ui_connect_autocommit);
    FEtmz_exit();
    printf("closed\n");
    return 0;
}
