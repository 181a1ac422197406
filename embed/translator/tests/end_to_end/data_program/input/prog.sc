/* Data against the server: rows inserted with host values of every kind
 * (integers of 1, 2, 4 and 8 bytes, a NULL through an indicator of -1),
 * read back by a singleton and by a loop left with ENDSELECT, updated
 * and deleted with host values in WHERE, an UPDATE of no row taking the
 * NOT FOUND branch, repeated queries run three times each, and a string
 * that would be SQL if it were spliced into the query text: it is stored
 * and read back as it is. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char i1;
short i2;
int i4;
long long i8;
float f4;
double f8;
char s[41];
varchar struct { short len; char text[20]; } v;
short vind;
int n;
int k;
EXEC SQL END DECLARE SECTION;

static void show_row(void)
{
    printf("%d %d %d %lld %g %g '%s' ", i1, i2, i4, i8, f4, f8, s);
    if (vind == -1)
        printf("NULL\n");
    else
        printf("'%.*s'\n", v.len, v.text);
}

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE t (i1 integer1, i2 smallint, i4 integer, i8 integer, f4 real, f8 float, s varchar(40), v varchar(20));
    for (k = 1; k <= 3; k++) {
        i1 = (char)(k * 10);
        i2 = (short)k;
        i4 = k * 1000;
        i8 = k * 100000LL;
        f4 = (float)k + 0.5f;
        f8 = k / 4.0;
        sprintf(s, "row %d", k);
        sprintf(v.text, "v%d", k);
        v.len = (short)strlen(v.text);
        vind = (short)(k == 2 ? -1 : 0);
        EXEC SQL INSERT INTO t (i1, i2, i4, i8, f4, f8, s, v) VALUES (:i1, :i2, :i4, :i8, :f4, :f8, :s, :v:vind);
    }
    EXEC SQL SELECT count(*) INTO :n FROM t;
    printf("rows: %d\n", n);

    k = 3;
    EXEC SQL SELECT i1, i2, i4, i8, f4, f8, s, v INTO :i1, :i2, :i4, :i8, :f4, :f8, :s, :v:vind FROM t WHERE i2 = :k;
    show_row();

    EXEC SQL SELECT i1, i2, i4, i8, f4, f8, s, v INTO :i1, :i2, :i4, :i8, :f4, :f8, :s, :v:vind FROM t ORDER BY i2;
    EXEC SQL BEGIN;
        show_row();
        if (i2 == 2)
            EXEC SQL ENDSELECT;
    EXEC SQL END;
    printf("loop left\n");

    i4 = 42;
    k = 1;
    EXEC SQL UPDATE t SET i4 = :i4 WHERE i2 = :k;
    EXEC SQL SELECT i4 INTO :n FROM t WHERE i2 = :k;
    printf("updated: %d\n", n);
    k = 2;
    EXEC SQL DELETE FROM t WHERE i2 = :k;
    EXEC SQL SELECT count(*) INTO :n FROM t;
    printf("after delete: %d\n", n);

    EXEC SQL WHENEVER NOT FOUND GOTO none_updated;
    k = 99;
    EXEC SQL UPDATE t SET i4 = 0 WHERE i2 = :k;
    printf("a row was updated\n");
none_updated:
    printf("no row updated\n");
    EXEC SQL WHENEVER NOT FOUND CONTINUE;

    for (k = 10; k < 13; k++) {
        i2 = (short)k;
        sprintf(s, "repeated %d", k);
        EXEC SQL REPEATED INSERT INTO t (i2, s) VALUES (:i2, :s);
    }
    for (k = 10; k < 13; k++) {
        EXEC SQL REPEATED SELECT count(*) INTO :n FROM t WHERE i2 >= :k;
        printf("at least %d: %d\n", k, n);
    }

    strcpy(s, "o'neil'); drop table t; --");
    EXEC SQL INSERT INTO t (i2, s) VALUES (100, :s);
    s[0] = '\0';
    EXEC SQL SELECT s INTO :s FROM t WHERE i2 = 100;
    printf("stored: %s\n", s);
    EXEC SQL SELECT count(*) INTO :n FROM t WHERE s = 'o''neil''); drop table t; --';
    printf("found by its text: %d\n", n);
    EXEC SQL SELECT count(*) INTO :n FROM t;
    printf("rows: %d\n", n);

    EXEC SQL DROP TABLE t;
    EXEC SQL DISCONNECT;
    return 0;
}
