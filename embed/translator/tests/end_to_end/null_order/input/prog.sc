/* NULL in sorted rows comes after every value in ascending order and
 * before every value in descending order, in SELECT loops and through a
 * cursor; min and max pass over NULL. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int k;
int a;
short anull;
char b[11];
short bnull;
int lo;
int hi;
EXEC SQL END DECLARE SECTION;

static void show(const char *what)
{
    printf("%s: %d ", what, k);
    if (anull == -1)
        printf("NULL\n");
    else
        printf("%d\n", a);
}

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE o (k integer not null, a integer, b varchar(10));
    EXEC SQL INSERT INTO o VALUES (1, 20, 'b');
    EXEC SQL INSERT INTO o VALUES (2, NULL, 'a');
    EXEC SQL INSERT INTO o VALUES (3, 10, NULL);
    EXEC SQL INSERT INTO o VALUES (4, NULL, NULL);

    EXEC SQL SELECT k, a INTO :k, :a:anull FROM o ORDER BY a, k;
    EXEC SQL BEGIN;
        show("ascending");
    EXEC SQL END;
    EXEC SQL SELECT k, a INTO :k, :a:anull FROM o ORDER BY a DESC, k;
    EXEC SQL BEGIN;
        show("descending");
    EXEC SQL END;

    EXEC SQL DECLARE c1 CURSOR FOR SELECT k, b FROM o ORDER BY b, k DESC;
    EXEC SQL OPEN c1;
    for (;;) {
        EXEC SQL FETCH c1 INTO :k, :b:bnull;
        if (sqlca.sqlcode != 0)
            break;
        printf("cursor: %d %s\n", k, bnull == -1 ? "NULL" : b);
    }
    EXEC SQL CLOSE c1;

    EXEC SQL SELECT min(a), max(a) INTO :lo, :hi FROM o;
    printf("min %d, max %d: %d\n", lo, hi, sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    return 0;
}
