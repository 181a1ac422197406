/* Text statements against the server under WHENEVER SQLERROR CALL
 * sqlprint: views and indexes are created, used and dropped (the unique
 * index refuses a second row of the same b until it is dropped), SET
 * statements pass, one with a host value, and a GRANT, which the server
 * refuses, prints its error while the program goes on. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int n;
char u[20];
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR CALL sqlprint;
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (a integer, b integer);
    EXEC SQL INSERT INTO t VALUES (1, 10);
    EXEC SQL INSERT INTO t VALUES (2, 20);
    EXEC SQL INSERT INTO t VALUES (3, 30);
    EXEC SQL CREATE VIEW v (a) AS SELECT a FROM t WHERE b > 15;
    printf("create view: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SELECT count(*) INTO :n FROM v;
    printf("rows in v: %d\n", n);
    EXEC SQL CREATE INDEX i ON t (a, b desc);
    printf("create index: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL CREATE UNIQUE INDEX u ON t (b);
    printf("create unique index: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL INSERT INTO t VALUES (4, 30);
    printf("insert a second b of 30: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SET autocommit on;
    printf("set autocommit on: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SET autocommit off;
    printf("set autocommit off: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SET lockmode session WHERE readlock = nolock;
    printf("set lockmode: sqlcode %d\n", sqlca.sqlcode);
    strcpy(u, "ann");
    EXEC SQL SET SESSION AUTHORIZATION :u;
    printf("set session authorization: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL GRANT select ON t TO public;
    printf("grant: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DROP VIEW v;
    printf("drop view: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DROP INDEX i;
    printf("drop index: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DROP INDEX u;
    printf("drop index u: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL INSERT INTO t VALUES (4, 30);
    printf("insert after the drop: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SELECT count(*) INTO :n FROM v;
    printf("select from the dropped view: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DROP TABLE t;
    EXEC SQL DISCONNECT;
    printf("disconnect: sqlcode %d\n", sqlca.sqlcode);
    return 0;
}
