/* WHENEVER SQLERROR CALL sqlprint: each failing statement prints its
 * error and the program goes on. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR CALL sqlprint;
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (a integer);
    printf("create table: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL CREATE TABLE t (a integer);
    printf("create table again: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DROP TABLE nosuch;
    printf("drop table nosuch: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    printf("disconnect: sqlcode %d\n", sqlca.sqlcode);
    return 0;
}
