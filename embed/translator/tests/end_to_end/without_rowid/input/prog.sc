/* A table without rowid, keyed by its primary key, keeps dates, money,
 * decimals and c values as a table with rowid does: rows inserted from host
 * variables and literals, changed, deleted and read back; a text that is no
 * date is refused. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int id;
char d[26];
char m[26];
double x;
char c[7];
int n;
EXEC SQL END DECLARE SECTION;

static void show(void)
{
    EXEC SQL SELECT id, d, m, x, c INTO :id, :d, :m, :x, :c FROM keyed ORDER BY id;
    EXEC SQL BEGIN;
        printf("%d [%s] [%s] %.2f [%s]\n", id, d, m, x, c);
    EXEC SQL END;
}

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL EXECUTE IMMEDIATE
        'create table keyed (id integer not null primary key, d date, m money, x decimal(7,2), c c(6)) without rowid';
    printf("create table: %d\n", sqlca.sqlcode);

    id = 1;
    sprintf(d, "05-jan-1998");
    sprintf(m, "$12.50");
    x = 3.25;
    sprintf(c, "a\tb");
    EXEC SQL INSERT INTO keyed VALUES (:id, :d, :m, :x, :c);
    printf("insert 1: %d\n", sqlca.sqlcode);
    EXEC SQL INSERT INTO keyed VALUES (2, '31-dec-1997', 7, 1.5, 'xy');
    printf("insert 2: %d\n", sqlca.sqlcode);
    EXEC SQL INSERT INTO keyed VALUES (3, '01-feb-1998', 1, 2, 'z');
    printf("insert 3: %d\n", sqlca.sqlcode);
    show();

    EXEC SQL UPDATE keyed SET m = '$8', d = '02-jan-1998', c = 'w' WHERE id = 2;
    printf("update: %d %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    EXEC SQL DELETE FROM keyed WHERE d > '31-jan-1998';
    printf("delete: %d %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    EXEC SQL INSERT INTO keyed (id, d) VALUES (4, 'not a date');
    printf("not a date: %d\n", sqlca.sqlcode);
    show();
    EXEC SQL SELECT count(*) INTO :n FROM keyed WHERE d < '03-jan-1998' AND x = 1.5;
    printf("by date and decimal: %d\n", n);
    EXEC SQL DISCONNECT;
    return 0;
}
