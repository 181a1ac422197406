/* A one-character array is a fixed-length character of length 1: a fetch
 * writes exactly its one character and no terminator, so the guard byte
 * after it in the structure stays as it was, and a send takes exactly one
 * character though no terminator follows it. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
struct {
    char one[1];
    char guard;
} g;
char two[2];
int n;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (k integer, c char(1), w varchar(10));
    EXEC SQL INSERT INTO t (k, c, w) VALUES (1, 'x', 'x');

    g.one[0] = '-';
    g.guard = '#';
    EXEC SQL SELECT c INTO :g.one FROM t WHERE k = 1;
    printf("fetched '%c', guard '%c'\n", g.one[0], g.guard);
    g.one[0] = '-';
    EXEC SQL SELECT w INTO :g.one FROM t WHERE k = 1;
    printf("fetched from varchar '%c', guard '%c'\n", g.one[0], g.guard);

    g.one[0] = 'y';
    g.guard = '#';
    EXEC SQL INSERT INTO t (k, c, w) VALUES (2, :g.one, :g.one);
    EXEC SQL SELECT count(*) INTO :n FROM t WHERE k = 2 AND c = 'y' AND w = 'y';
    printf("sent one character: %d\n", n);

    EXEC SQL SELECT c INTO :two FROM t WHERE k = 1;
    printf("two stays a string: '%s'\n", two);

    EXEC SQL DROP TABLE t;
    EXEC SQL DISCONNECT;
    return 0;
}
