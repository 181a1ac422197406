/* WHENEVER SQLERROR STOP: the failing statement prints its error and
 * "SQL STOP." and ends the program with status 255; nothing after it
 * runs. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db;
    printf("connect: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL CREATE TABLE t (a integer);
    printf("create table: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL CREATE TABLE t (a integer);
    printf("not reached\n");
    return 0;
}
