/* The server benchmarks' client of this system: the calls that translated
 * embedded SQL makes (as esql writes them), linked with libembedrt alone.
 * Connects to the database named by ZR_BENCH_DATABASE (default "bench")
 * through the server named by ZR_DBMS_SERVER; see client.h for what it
 * runs. */
#include <valgrind/callgrind.h>

#include "client.h"
#include "eqdefc.h"
#include "eqsqlca.h"

extern ZRSQLCA sqlca;

/* EXEC SQL BEGIN DECLARE SECTION */
static int a;
static char b[31];
static short b_null;
static double c;
static short c_null;
static int key;
/* EXEC SQL END DECLARE SECTION */

static const char *database = "bench";

#define NO_CONNECT_FLAGS                                                                   \
    (const char *)0, (const char *)0, (const char *)0, (const char *)0, (const char *)0,   \
        (const char *)0, (const char *)0, (const char *)0, (const char *)0,                \
        (const char *)0, (const char *)0, (const char *)0, (const char *)0

/* Stops the program after a failed statement. */
static void check(const char *what)
{
    if (sqlca.sqlcode < 0) {
        fprintf(stderr, "%s: sqlcode %d: %.*s\n", what, sqlca.sqlcode, (int)sqlca.sqlerrml,
                sqlca.sqlerrmc);
        exit(1);
    }
}

/* EXEC SQL CONNECT :database; */
static void open_session(void)
{
    ZRsqInit(&sqlca);
    ZRsqConnect(0, database, NO_CONNECT_FLAGS);
    check("connect");
}

/* EXEC SQL DISCONNECT; */
static void close_session(void)
{
    ZRsqInit(&sqlca);
    ZRsqDisconnect();
    check("disconnect");
}

/* EXEC SQL <text>; */
static void execute(const char *text)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, text);
    ZRsyncup((char *)0, 0);
    check(text);
}

/* EXEC SQL COMMIT; */
static void commit(void)
{
    ZRsqInit(&sqlca);
    ZRxact(3);
    check("commit");
}

/* EXEC SQL SELECT a, b, c INTO :a, :b:b_null, :c:c_null FROM t;
 * EXEC SQL BEGIN; sum; EXEC SQL END; */
static long select_loop(double *checksum)
{
    long rows = 0;
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, CLIENT_SELECT);
    ZRretinit((char *)0, 0);
    if (ZRerrtest() != 0)
        goto done;
next:
    while (ZRnextget() != 0) {
        ZRgetdomio((short *)0, 1, 30, 4, &a);
        ZRgetdomio(&b_null, 1, 32, 30, b);
        ZRgetdomio(&c_null, 1, 31, 8, &c);
        if (ZRerrtest() != 0)
            goto next;
        *checksum += client_sum(a, b, b_null, c, c_null);
        ++rows;
    }
    ZRflush((char *)0, 0);
done:
    check(CLIENT_SELECT);
    return rows;
}

/* The row of a singleton SELECT into :a, :b:b_null, :c:c_null, when one
 * came: 1, else 0. */
static long take_row(double *checksum)
{
    if (ZRnextget() == 0)
        return 0;
    ZRgetdomio((short *)0, 1, 30, 4, &a);
    ZRgetdomio(&b_null, 1, 32, 30, b);
    ZRgetdomio(&c_null, 1, 31, 8, &c);
    *checksum += client_sum(a, b, b_null, c, c_null);
    return 1;
}

/* EXEC SQL SELECT a, b, c INTO :a, :b:b_null, :c:c_null FROM t WHERE a = :key; */
static long select_one(double *checksum)
{
    long rows = 0;
    ZRsqInit(&sqlca);
    ZRsqMods(1);
    ZRwritio(0, (short *)0, 1, 32, 0, CLIENT_BY_KEY);
    ZRputdomio((short *)0, 1, 30, 4, &key);
    ZRretinit((char *)0, 0);
    rows = take_row(checksum);
    ZRsqFlush((char *)0, 0);
    check(CLIENT_BY_KEY);
    return rows;
}

/* EXEC SQL REPEATED SELECT a, b, c INTO :a, :b:b_null, :c:c_null FROM t
 *          WHERE a = :key; */
static long repeated_select_one(double *checksum)
{
    long rows = 0;
    ZRsexec();
    while (ZRnexec() == 0) {
        ZRsqInit(&sqlca);
        ZRexExec(1, "bench2", 1580, 26128);
        ZRputdomio((short *)0, 1, 30, 4, &key);
        ZRretinit((char *)0, 0);
        if (ZRnexec() == 0) {
            ZRsqInit(&sqlca);
            ZRsqMods(1);
            ZRexDefine(1, "bench2", 1580, 26128);
            ZRwritio(0, (short *)0, 1, 32, 0, "select a, b, c from t where a=");
            ZRwritio(0, (short *)0, 1, 32, 0, " $0=");
            ZRputdomio((short *)0, 1, 30, 4, &key);
            ZRexDefine(0, "bench2", 1580, 26128);
            if (ZRerrtest() == 0)
                ZRsexec();
        }
    }
    rows = take_row(checksum);
    ZRsqFlush((char *)0, 0);
    check("repeated select");
    return rows;
}

/* EXEC SQL INSERT INTO s VALUES (:a, :b, :c); */
static void insert_one(void)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, "insert into s values(");
    ZRputdomio((short *)0, 1, 30, 4, &a);
    ZRwritio(0, (short *)0, 1, 32, 0, ", ");
    ZRputdomio((short *)0, 1, 32, 0, b);
    ZRwritio(0, (short *)0, 1, 32, 0, ", ");
    ZRputdomio((short *)0, 1, 31, 8, &c);
    ZRwritio(0, (short *)0, 1, 32, 0, ")");
    ZRsyncup((char *)0, 0);
    check("insert");
}

/* EXEC SQL REPEATED INSERT INTO s VALUES (:a, :b, :c); */
static void repeated_insert_one(void)
{
    ZRsexec();
    while (ZRnexec() == 0) {
        ZRsqInit(&sqlca);
        ZRexExec(1, "bench1", 1579, 25103);
        ZRputdomio((short *)0, 1, 30, 4, &a);
        ZRputdomio((short *)0, 1, 32, 0, b);
        ZRputdomio((short *)0, 1, 31, 8, &c);
        ZRsyncup((char *)0, 0);
        if (ZRnexec() == 0) {
            ZRsqInit(&sqlca);
            ZRexDefine(1, "bench1", 1579, 25103);
            ZRwritio(0, (short *)0, 1, 32, 0, "insert into s values(");
            ZRwritio(0, (short *)0, 1, 32, 0, " $0=");
            ZRputdomio((short *)0, 1, 30, 4, &a);
            ZRwritio(0, (short *)0, 1, 32, 0, ", ");
            ZRwritio(0, (short *)0, 1, 32, 0, " $1=");
            ZRputdomio((short *)0, 1, 32, 0, b);
            ZRwritio(0, (short *)0, 1, 32, 0, ", ");
            ZRwritio(0, (short *)0, 1, 32, 0, " $2=");
            ZRputdomio((short *)0, 1, 31, 8, &c);
            ZRwritio(0, (short *)0, 1, 32, 0, ")");
            ZRexDefine(0, "bench1", 1579, 25103);
            if (ZRerrtest() == 0)
                ZRsexec();
        }
    }
    check("repeated insert");
}

/* COUNT rows into s, each by `insert`, then COMMIT. */
static long insert_rows(long count, void (*insert)(void), double *checksum)
{
    long i;
    for (i = 0; i < count; ++i) {
        client_row(i, &a, b, sizeof b, &c);
        insert();
        *checksum += client_sum(a, b, 0, c, 0);
    }
    commit();
    return count;
}

/* EXEC SQL DECLARE c1 CURSOR FOR SELECT a, b, c FROM t;
 * EXEC SQL OPEN c1 FOR READONLY;
 * EXEC SQL FETCH c1 INTO :a, :b:b_null, :c:c_null; until NOT FOUND
 * EXEC SQL CLOSE c1; */
static long cursor_loop(double *checksum)
{
    long rows = 0;
    ZRsqInit(&sqlca);
    ZRcsOpen("c1", 1, 2);
    ZRwritio(0, (short *)0, 1, 32, 0, CLIENT_SELECT);
    ZRwritio(0, (short *)0, 1, 32, 0, " for readonly ");
    ZRcsQuery("c1", 1, 2);
    check("open");
    for (;;) {
        ZRsqInit(&sqlca);
        if (ZRcsRetrieve("c1", 1, 2) != 0) {
            ZRcsGetio((short *)0, 1, 30, 4, &a);
            ZRcsGetio(&b_null, 1, 32, 30, b);
            ZRcsGetio(&c_null, 1, 31, 8, &c);
            ZRcsERetrieve();
        }
        if (sqlca.sqlcode != 0)
            break;
        *checksum += client_sum(a, b, b_null, c, c_null);
        ++rows;
    }
    check("fetch");
    ZRsqInit(&sqlca);
    ZRcsClose("c1", 1, 2);
    check("close");
    return rows;
}

int main(int argc, char **argv)
{
    enum client_what what;
    long count = 0, rows = 0, i;
    double checksum = 0, start;
    char load[512];
    const char *named = getenv("ZR_BENCH_DATABASE");
    if (client_arguments(argc, argv, &what, &count) != 0)
        return 2;
    if (named != NULL)
        database = named;
    if (what == CLIENT_CURSOR && count > 0) {
        /* SET_SQL (prefetchrows = COUNT), as the session starts. */
        snprintf(load, sizeof load, "prefetchrows %ld", count);
        setenv("ZR_EMBED_SET", load, 1);
    }

    open_session();
    if (what == CLIENT_INSERT || what == CLIENT_REPEATED_INSERT) {
        execute(CLIENT_EMPTY_S);
        commit();
    }
    start = client_now();
    CALLGRIND_TOGGLE_COLLECT;
    switch (what) {
    case CLIENT_LOAD:
        execute(CLIENT_CREATE);
        snprintf(load, sizeof load,
                 "insert into t select i, 'row ' || i, i * 0.5 from (with recursive n(i) as "
                 "(select 1 union all select i + 1 from n where i < %ld) select i from n)",
                 count);
        execute(load);
        execute(CLIENT_INDEX);
        execute(CLIENT_CREATE_S);
        commit();
        rows = count;
        break;
    case CLIENT_LOOP:
        rows = select_loop(&checksum);
        break;
    case CLIENT_CURSOR:
        rows = cursor_loop(&checksum);
        break;
    case CLIENT_SINGLETON:
    case CLIENT_REPEATED_SELECT:
        for (i = 0; i < count; ++i) {
            key = client_key(i, count);
            rows += what == CLIENT_SINGLETON ? select_one(&checksum) : repeated_select_one(&checksum);
        }
        break;
    case CLIENT_INSERT:
        rows = insert_rows(count, insert_one, &checksum);
        break;
    case CLIENT_REPEATED_INSERT:
        rows = insert_rows(count, repeated_insert_one, &checksum);
        break;
    case CLIENT_CONNECTS:
        close_session();
        for (i = 0; i < count; ++i) {
            open_session();
            close_session();
        }
        open_session();
        rows = count;
        break;
    case CLIENT_CONNECT:
    case CLIENT_WHATS:
        break;
    }
    CALLGRIND_TOGGLE_COLLECT;
    client_report(rows, client_now() - start, checksum);
    close_session();
    return 0;
}
