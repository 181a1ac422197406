/* Numbers and text do not convert into each other on the way to a host
 * variable: an integer column fetched into a character string and a
 * varchar column fetched into an int are each refused as a conversion
 * failure of the column, and the variable keeps what it held. A program
 * that wants the other form asks for it in the query. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char s[21];
int n;
EXEC SQL END DECLARE SECTION;

static void show(const char *what)
{
    printf("%s: sqlcode %d\n", what, sqlca.sqlcode);
    printf("  %.*s\n", (int)sqlca.sqlerrml, sqlca.sqlerrmc);
}

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (i integer, v varchar(10));
    EXEC SQL INSERT INTO t VALUES (7, '42');
    strcpy(s, "kept");
    EXEC SQL SELECT i INTO :s FROM t;
    show("integer into char[21]");
    printf("  s is still [%s]\n", s);
    n = 99;
    EXEC SQL SELECT v INTO :n FROM t;
    show("varchar into int");
    printf("  n is still %d\n", n);
    EXEC SQL SELECT v INTO :s FROM t;
    printf("varchar into char[21]: sqlcode %d, s [%s]\n", sqlca.sqlcode, s);
    EXEC SQL SELECT i INTO :n FROM t;
    printf("integer into int: sqlcode %d, n %d\n", sqlca.sqlcode, n);
    EXEC SQL DROP TABLE t;
    EXEC SQL DISCONNECT;
    return 0;
}
