/* zrtestutil: a program of the installation that tests run through CALL.
 * Its arguments are "name=value" items: it connects with its "edral" value
 * as the -X connect flag, taking over the connection its caller handed to
 * it, runs its "statement" value there and exits without releasing the
 * association, which stays the caller's. Exit status: 0; 1 for a missing
 * argument, 2 when the connect failed, 3 when the statement failed. */
#include <stdio.h>
#include <string.h>

#include "eqdefc.h"
#include "eqsqlca.h"

extern ZRSQLCA sqlca;

/* The value of argument "name=value", or null. */
static const char *argument(int argc, char **argv, const char *name)
{
    size_t length = strlen(name);
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return argv[i] + length + 1;
    return (const char *)0;
}

int main(int argc, char **argv)
{
    const char *database = argument(argc, argv, "database");
    const char *inherited = argument(argc, argv, "edral");
    const char *statement = argument(argc, argv, "statement");
    char flag[64];
    if (database == (const char *)0 || inherited == (const char *)0 ||
        statement == (const char *)0 || strlen(inherited) + 3 > sizeof flag)
        return 1;
    snprintf(flag, sizeof flag, "-X%s", inherited);
    ZRsqInit(&sqlca);
    ZRsqConnect(0, database, flag, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0,
                (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0);
    if (sqlca.sqlcode != 0) {
        fprintf(stderr, "zrtestutil: connect: %d %.*s\n", sqlca.sqlcode, (int)sqlca.sqlerrml,
                sqlca.sqlerrmc);
        return 2;
    }
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, statement);
    ZRsyncup((char *)0, 0);
    if (sqlca.sqlcode < 0) {
        fprintf(stderr, "zrtestutil: %s: %d %.*s\n", statement, sqlca.sqlcode,
                (int)sqlca.sqlerrml, sqlca.sqlerrmc);
        return 3;
    }
    return 0;
}
