/* Queries and data changes: a singleton, a loop left by ENDSELECT, the
 * three data changes, a host condition and the repeated forms. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int n;
short bi;
char b[21];
char cond[80];
long l;
double d;
struct { int a; int b; int c; } rec;
short ind[3];
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL SELECT count(*) INTO :n FROM t;
    EXEC SQL SELECT a, b INTO :n, :b:bi FROM t WHERE a > :n ORDER BY a DESC;
    EXEC SQL BEGIN;
        printf("%d %s\n", n, b);
        if (n > 2)
            EXEC SQL ENDSELECT;
    EXEC SQL END;
    EXEC SQL SELECT * INTO :rec:ind FROM t WHERE :cond;
    EXEC SQL INSERT INTO t (a, b) VALUES (:n, :b:bi);
    EXEC SQL UPDATE t SET a = :l, b = :d WHERE a = :n;
    EXEC SQL DELETE FROM t WHERE b = :b;
    EXEC SQL REPEATED INSERT INTO t (a) VALUES (:n);
    EXEC SQL REPEATED SELECT a INTO :n FROM t WHERE a = :n;
    return 0;
}
