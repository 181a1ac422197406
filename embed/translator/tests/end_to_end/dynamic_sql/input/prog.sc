/* Dynamic SQL and run-time items against the server: a table made by
 * EXECUTE IMMEDIATE, rows inserted through a prepared statement with
 * values (one NULL), a SELECT described into a descriptor area with its
 * names and read back through it, the server's local number under
 * errortype dbmserror, state items inquired after a good statement, and
 * an error handler set by SET_SQL. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;
EXEC SQL INCLUDE SQLDA;

EXEC SQL BEGIN DECLARE SECTION;
char text[100];
char sel[100];
int a;
char b[21];
short bnull;
int n;
int e;
int s;
char c[33];
EXEC SQL END DECLARE SECTION;

static ZRSQLDA_DECLARE(area, 5);
SQLDA *da;

static int handled = 0;

int h(void);

int h(void)
{
    handled++;
    return 0;
}

static void insert(int value, const char *name, short null)
{
    a = value;
    strcpy(b, name);
    bnull = null;
    EXEC SQL EXECUTE s USING :a, :b:bnull;
    printf("insert %d: %d\n", value, sqlca.sqlcode);
}

int main(void)
{
    int i;
    da = (SQLDA *)&area;
    area.sqln = 5;
    area.sqldabc = ZRSQLDA_SIZE(5);

    EXEC SQL CONNECT db;
    printf("connect: %d\n", sqlca.sqlcode);
    EXEC SQL EXECUTE IMMEDIATE 'create table t (a integer not null, b varchar(20))';
    printf("create table: %d\n", sqlca.sqlcode);
    strcpy(text, "insert into t values (?, ?)");
    EXEC SQL PREPARE s FROM :text;
    printf("prepare: %d\n", sqlca.sqlcode);
    insert(1, "one", 0);
    insert(2, "two", -1);
    insert(3, "three", 0);

    EXEC SQL PREPARE q INTO da USING NAMES FROM 'select a, b from t order by a';
    printf("prepare into: %d\n", sqlca.sqlcode);
    printf("%d\n", area.sqld);
    for (i = 0; i < area.sqld && i < area.sqln; i++)
        printf("%d %d %.*s\n", area.sqlvar[i].sqltype, area.sqlvar[i].sqllen,
               area.sqlvar[i].sqlnamel, area.sqlvar[i].sqlnamec);

    /* The rows into the area's variables: b as a nullable C string. */
    area.sqlvar[0].sqldata = (char *)&a;
    area.sqlvar[1].sqltype = -32;
    area.sqlvar[1].sqllen = 20;
    area.sqlvar[1].sqldata = b;
    area.sqlvar[1].sqlind = &bnull;
    strcpy(sel, "select a, b from t order by a");
    EXEC SQL EXECUTE IMMEDIATE :sel USING DESCRIPTOR da;
    EXEC SQL BEGIN;
        printf("%d %s\n", a, bnull == -1 ? "NULL" : b);
    EXEC SQL END;
    printf("select: %d\n", sqlca.sqlcode);

    EXEC SQL SET_SQL (errortype = 'dbmserror');
    EXEC SQL INSERT INTO nosuch VALUES (1);
    printf("dbmserror: %d\n", sqlca.sqlcode);
    EXEC SQL SET_SQL (errortype = 'genericerror');
    EXEC SQL INSERT INTO nosuch VALUES (1);
    printf("genericerror: %d\n", sqlca.sqlcode);

    EXEC SQL INSERT INTO t VALUES (4, 'four');
    EXEC SQL INQUIRE_SQL (:n = rowcount, :e = errorno, :s = session, :c = connection_name);
    printf("%d\n%d\n%d\n%s\n", n, e, s, c);

    EXEC SQL SET_SQL (errorhandler = h);
    EXEC SQL DROP TABLE nosuch;
    printf("handler ran %d time(s), sqlcode %d\n", handled, sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    return 0;
}
