/* CALL against the server: a command line through CALL system, whose
 * output comes between the program's own lines; zrtestutil, which takes the
 * program's connection over and inserts a row through it, read back here on
 * the same association; and two calls that fail (a program that is not
 * there, a command that exits with 3). Standard output is flushed before
 * each CALL so that the lines come in order. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int n;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE calls (n integer);
    EXEC SQL COMMIT;
    printf("connected: sqlcode %d\n", sqlca.sqlcode);

    fflush(stdout);
    EXEC SQL CALL system (command = 'echo from the shell');
    printf("call system: sqlcode %d\n", sqlca.sqlcode);

    fflush(stdout);
    EXEC SQL CALL zrtestutil (database = 'db', statement = 'insert into calls values (7)');
    printf("call zrtestutil: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SELECT n INTO :n FROM calls;
    EXEC SQL BEGIN;
        printf("row: %d\n", n);
    EXEC SQL END;
    printf("rows read: %d\n", sqlca.sqlerrd[2]);

    fflush(stdout);
    EXEC SQL CALL nosuchprog (database = 'db');
    printf("call nosuchprog: sqlcode %d\n", sqlca.sqlcode);

    fflush(stdout);
    EXEC SQL CALL system (command = 'exit 3');
    printf("call system exit 3: sqlcode %d\n", sqlca.sqlcode);

    EXEC SQL DISCONNECT;
    printf("disconnect: sqlcode %d\n", sqlca.sqlcode);
    return 0;
}
