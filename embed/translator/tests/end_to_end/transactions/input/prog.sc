/* The main road against the server: connect, create a table, fail to
 * create it again (WHENEVER SQLERROR GOTO), commit, drop the table, roll
 * the drop back, drop it again (so the rollback restored it) and
 * disconnect. Each step prints the SQLCA's code, the SQLCODE variable,
 * which follows it, and the SQLSTATE variable. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int SQLCODE;
char SQLSTATE[6];
EXEC SQL END DECLARE SECTION;

static void show(const char *step)
{
    printf("%s: sqlcode %d, SQLCODE %d, SQLSTATE %s\n", step, sqlca.sqlcode, SQLCODE, SQLSTATE);
}

int main(void)
{
    EXEC SQL WHENEVER SQLERROR GOTO create_failed;
    EXEC SQL CONNECT db;
    show("connect");
    EXEC SQL CREATE TABLE t (a integer not null, b varchar(20), primary key (a));
    show("create table");
    EXEC SQL CREATE TABLE t (a integer not null, b varchar(20), primary key (a));
    show("create table again");
    return 1;

create_failed:
    printf("create table again failed: sqlcode %d, sqlerrd[0] %d, SQLSTATE %s, SQLCODE %d\n",
           sqlca.sqlcode, sqlca.sqlerrd[0], SQLSTATE, SQLCODE);
    EXEC SQL WHENEVER SQLERROR CONTINUE;
    EXEC SQL COMMIT;
    show("commit");
    EXEC SQL DROP TABLE t;
    show("drop table");
    EXEC SQL ROLLBACK;
    show("rollback");
    EXEC SQL DROP TABLE t;
    show("drop table after the rollback");
    EXEC SQL DISCONNECT;
    show("disconnect");
    return 0;
}
