/* The fetch benchmark's client of this system: the calls that translated
 * embedded SQL makes, linked with libembedrt alone. Connects to the
 * database named by ZR_BENCH_DATABASE (default "bench") through the server
 * named by ZR_DBMS_SERVER; see fetch_client.h for what it runs. */
#include <valgrind/callgrind.h>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "fetch_client.h"

extern ZRSQLCA sqlca;

/* EXEC SQL BEGIN DECLARE SECTION */
static int a;
static char b[31];
static short b_null;
static double c;
static short c_null;
static int key;
/* EXEC SQL END DECLARE SECTION */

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

/* EXEC SQL <text>; */
static void execute(const char *text)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, text);
    ZRsyncup((char *)0, 0);
    check(text);
}

/* EXEC SQL SELECT a, b, c INTO :a, :b:b_null, :c:c_null FROM t;
 * EXEC SQL BEGIN; sum; EXEC SQL END; */
static long select_loop(double *checksum)
{
    long rows = 0;
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, FETCH_SELECT);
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
        *checksum += fetch_sum(a, b, b_null, c, c_null);
        ++rows;
    }
    ZRflush((char *)0, 0);
done:
    check(FETCH_SELECT);
    return rows;
}

/* EXEC SQL SELECT a, b, c INTO :a, :b:b_null, :c:c_null FROM t WHERE a = :key; */
static long select_one(double *checksum)
{
    long rows = 0;
    ZRsqInit(&sqlca);
    ZRsqMods(1);
    ZRwritio(0, (short *)0, 1, 32, 0, FETCH_BY_KEY);
    ZRputdomio((short *)0, 1, 30, 4, &key);
    ZRretinit((char *)0, 0);
    if (ZRnextget() != 0) {
        ZRgetdomio((short *)0, 1, 30, 4, &a);
        ZRgetdomio(&b_null, 1, 32, 30, b);
        ZRgetdomio(&c_null, 1, 31, 8, &c);
        *checksum += fetch_sum(a, b, b_null, c, c_null);
        rows = 1;
    }
    ZRsqFlush((char *)0, 0);
    check(FETCH_BY_KEY);
    return rows;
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
    ZRwritio(0, (short *)0, 1, 32, 0, FETCH_SELECT);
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
        *checksum += fetch_sum(a, b, b_null, c, c_null);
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
    enum fetch_what what;
    long count = 0, rows = 0, i;
    double checksum = 0, start;
    char load[512];
    const char *database = getenv("ZR_BENCH_DATABASE");
    if (fetch_arguments(argc, argv, &what, &count) != 0)
        return 2;
    if (what == FETCH_CURSOR && count > 0) {
        /* SET_SQL (prefetchrows = COUNT), as the session starts. */
        snprintf(load, sizeof load, "prefetchrows %ld", count);
        setenv("ZR_EMBED_SET", load, 1);
    }

    ZRsqInit(&sqlca);
    ZRsqConnect(0, database != NULL ? database : "bench", NO_CONNECT_FLAGS);
    check("connect");
    start = fetch_now();
    CALLGRIND_TOGGLE_COLLECT;
    switch (what) {
    case FETCH_LOAD:
        execute(FETCH_CREATE);
        snprintf(load, sizeof load,
                 "insert into t select i, 'row ' || i, i * 0.5 from (with recursive n(i) as "
                 "(select 1 union all select i + 1 from n where i < %ld) select i from n)",
                 count);
        execute(load);
        execute(FETCH_INDEX);
        rows = count;
        break;
    case FETCH_LOOP:
        rows = select_loop(&checksum);
        break;
    case FETCH_SINGLETON:
        for (i = 0; i < count; ++i) {
            key = fetch_key(i, count);
            rows += select_one(&checksum);
        }
        break;
    case FETCH_CURSOR:
        rows = cursor_loop(&checksum);
        break;
    case FETCH_CONNECT:
        break;
    }
    CALLGRIND_TOGGLE_COLLECT;
    fetch_report(rows, fetch_now() - start, checksum);
    ZRsqInit(&sqlca);
    ZRsqDisconnect();
    check("disconnect");
    return 0;
}
