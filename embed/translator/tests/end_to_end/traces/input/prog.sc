/* The query and server traces of a program: printqry writes each statement
 * with its host values written in, printtrace the server's trace text.
 * The program prints both files at the end, without the lines of times. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int a;
char b[21];
short bind;
EXEC SQL END DECLARE SECTION;

static int timed(const char *line)
{
    static const char *const times[] = {"Query Send Time:", "Query Response Time:",
                                        "Response CPU Time:", "Qry End CPU Time:"};
    size_t i;
    for (i = 0; i < sizeof times / sizeof times[0]; ++i)
        if (strncmp(line, times[i], strlen(times[i])) == 0)
            return 1;
    return 0;
}

static void show(const char *name)
{
    char line[512];
    FILE *file = fopen(name, "r");
    printf("== %s\n", name);
    if (file == NULL)
        return;
    while (fgets(line, sizeof line, file) != NULL)
        if (!timed(line))
            fputs(line, stdout);
    fclose(file);
}

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (a integer not null, b varchar(20));
    a = 1;
    strcpy(b, "o'neil");
    bind = 0;
    EXEC SQL INSERT INTO t (a, b) VALUES (:a, :b:bind);
    a = 2;
    bind = -1;
    EXEC SQL INSERT INTO t (a, b) VALUES (:a, :b:bind);
    EXEC SQL SELECT a, b INTO :a, :b:bind FROM t ORDER BY a;
    EXEC SQL BEGIN;
        printf("row %d %s\n", a, bind < 0 ? "NULL" : b);
    EXEC SQL END;
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, "zr_test trace 'a', 'b'");
    ZRsyncup((char *)0, 0);
    printf("trace statement: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    show("zrprtqry.log");
    show("zrprttrc.log");
    return 0;
}
