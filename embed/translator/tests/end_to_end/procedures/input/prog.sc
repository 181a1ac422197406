/* Database procedures against the server: a procedure that inserts its
 * parameters into a table and returns one of them doubled, run with
 * constants (its status through INTO) and with host variables (one NULL
 * through its indicator, the status through INQUIRE_SQL); a procedure
 * that adds to a by-reference parameter; the rows the first one stored;
 * and the error of a procedure that was dropped. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int status;
int n;
char s[21];
short ind;
int r;
int total;
int a;
char b[21];
short bnull;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL CONNECT db;
    printf("connect: %d\n", sqlca.sqlcode);
    EXEC SQL CREATE TABLE t (a integer, b varchar(20));
    printf("create table: %d\n", sqlca.sqlcode);
    EXEC SQL CREATE PROCEDURE p (a integer, b varchar(20)) AS
    BEGIN
        INSERT INTO t VALUES (:a, :b);
        :a = :a * 2;
        RETURN :a;
    END;
    printf("create procedure: %d\n", sqlca.sqlcode);

    EXEC SQL EXECUTE PROCEDURE p (a = 21, b = 'x') INTO :status;
    printf("execute: %d\n%d\n", sqlca.sqlcode, status);

    n = 7;
    s[0] = 'y';
    s[1] = '\0';
    ind = -1;
    EXEC SQL EXECUTE PROCEDURE p (a = :n, b = :s:ind);
    EXEC SQL INQUIRE_SQL (:r = zrret);
    printf("execute again: %d\n%d\n", sqlca.sqlcode, r);

    EXEC SQL CREATE PROCEDURE add_one (n integer, total integer) AS
    BEGIN
        :total = :total + :n;
        RETURN 0;
    END;
    printf("create procedure: %d\n", sqlca.sqlcode);
    total = 10;
    EXEC SQL EXECUTE PROCEDURE add_one (n = 5, total = BYREF(:total));
    printf("by reference: %d\n%d\n", sqlca.sqlcode, total);

    EXEC SQL SELECT a, b INTO :a, :b:bnull FROM t ORDER BY a DESC;
    EXEC SQL BEGIN;
        printf("%d %s\n", a, bnull == -1 ? "NULL" : b);
    EXEC SQL END;
    printf("select: %d\n", sqlca.sqlcode);

    EXEC SQL DROP PROCEDURE p;
    printf("drop procedure: %d\n", sqlca.sqlcode);
    EXEC SQL EXECUTE PROCEDURE p (a = 1, b = 'z');
    printf("dropped: %d\n", sqlca.sqlcode);
    EXEC SQL SET_SQL (errortype = 'dbmserror');
    EXEC SQL EXECUTE PROCEDURE p (a = 1, b = 'z');
    printf("dbmserror: %d\n", sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    return 0;
}
