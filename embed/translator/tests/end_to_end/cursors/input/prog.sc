/* Cursors against the server: an updatable cursor whose rows are changed
 * and deleted where they stand, a read-only cursor fetched ahead
 * (prefetchrows 4) to its end, a COMMIT that closes a cursor, a REPEATED
 * cursor run three times with different host values, and a cursor on a
 * prepared statement opened with a value and fetched through a described
 * descriptor area. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;
EXEC SQL INCLUDE SQLDA;

EXEC SQL BEGIN DECLARE SECTION;
int a;
char b[21];
short bnull;
int k;
int i;
EXEC SQL END DECLARE SECTION;

static ZRSQLDA_DECLARE(area, 2);

static void show(void)
{
    if (bnull == -1)
        printf("%d NULL\n", a);
    else
        printf("%d %s\n", a, b);
}

int main(void)
{
    SQLDA *da = (SQLDA *)&area;
    area.sqln = 2;
    area.sqldabc = ZRSQLDA_SIZE(2);

    EXEC SQL CONNECT db;
    printf("connect: %d\n", sqlca.sqlcode);
    EXEC SQL CREATE TABLE t (a integer not null, b varchar(20));
    for (i = 1; i <= 20; i++) {
        sprintf(b, "row %d", i);
        bnull = (short)(i == 7 ? -1 : 0);
        EXEC SQL INSERT INTO t VALUES (:i, :b:bnull);
    }
    EXEC SQL COMMIT;

    EXEC SQL DECLARE c1 CURSOR FOR SELECT a, b FROM t WHERE a <= 5 FOR UPDATE OF b;
    EXEC SQL OPEN c1;
    printf("open c1: %d\n", sqlca.sqlcode);
    EXEC SQL WHENEVER NOT FOUND GOTO c1_done;
    for (;;) {
        EXEC SQL FETCH c1 INTO :a, :b:bnull;
        if (a == 2) {
            EXEC SQL UPDATE t SET b = 'two' WHERE CURRENT OF c1;
            printf("update %d: %d %d\n", a, sqlca.sqlcode, sqlca.sqlerrd[2]);
        } else if (a == 3) {
            EXEC SQL DELETE FROM t WHERE CURRENT OF c1;
            printf("delete %d: %d %d\n", a, sqlca.sqlcode, sqlca.sqlerrd[2]);
        }
    }
c1_done:
    EXEC SQL WHENEVER NOT FOUND CONTINUE;
    EXEC SQL CLOSE c1;
    EXEC SQL SELECT a, b INTO :a, :b:bnull FROM t WHERE a <= 5 ORDER BY a;
    EXEC SQL BEGIN;
        show();
    EXEC SQL END;

    EXEC SQL SET_SQL (prefetchrows = 4);
    EXEC SQL DECLARE c2 CURSOR FOR SELECT a, b FROM t ORDER BY a;
    EXEC SQL OPEN c2 FOR READONLY;
    for (;;) {
        EXEC SQL FETCH c2 INTO :a, :b:bnull;
        if (sqlca.sqlcode != 0)
            break;
        show();
    }
    printf("c2: %d\n", sqlca.sqlcode);
    EXEC SQL CLOSE c2;
    EXEC SQL OPEN c2;
    EXEC SQL COMMIT;
    EXEC SQL FETCH c2 INTO :a, :b:bnull;
    printf("after commit: %d\n", sqlca.sqlcode);

    EXEC SQL DECLARE c3 CURSOR FOR REPEATED SELECT a FROM t WHERE a >= :k;
    for (i = 0; i < 3; i++) {
        k = 19 - 2 * i;
        EXEC SQL OPEN c3;
        for (;;) {
            EXEC SQL FETCH c3 INTO :a;
            if (sqlca.sqlcode != 0)
                break;
            printf("c3 run %d: %d\n", i + 1, a);
        }
        EXEC SQL CLOSE c3;
    }

    EXEC SQL PREPARE s4 FROM 'select a from t where a > ?';
    EXEC SQL DESCRIBE s4 INTO da;
    printf("describe s4: %d %d\n", sqlca.sqlcode, area.sqld);
    area.sqlvar[0].sqldata = (char *)&a;
    EXEC SQL DECLARE c4 CURSOR FOR s4;
    k = 17;
    EXEC SQL OPEN c4 USING :k;
    for (;;) {
        EXEC SQL FETCH c4 USING DESCRIPTOR da;
        if (sqlca.sqlcode != 0)
            break;
        printf("c4: %d\n", a);
    }
    printf("c4 end: %d\n", sqlca.sqlcode);
    EXEC SQL CLOSE c4;
    EXEC SQL DISCONNECT;
    return 0;
}
