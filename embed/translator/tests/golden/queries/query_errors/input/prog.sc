/* Errors of the query statements: each is reported and the translation
 * goes on. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int n;
struct { int a; int b; } rec;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL SELECT a FROM t;
    EXEC SQL INSERT INTO t VALUES (:n, x);
    EXEC SQL INSERT INTO t VALUES (:rec + 1);
    EXEC SQL SELECT 1 INTO :n WHERE 1 = 1;
    EXEC SQL DELETE t WHERE a = 1;
    EXEC SQL ENDSELECT;
    EXEC SQL DELETE FROM t WHERE :n;
    EXEC SQL OPEN c9;
    return 0;
}
