/* The fetch benchmark's libpq client: the same statements as fetch_zr.c
 * through PQexec and PQexecParams, each value converted into the same
 * variables (strtol, strtod, a copy). Connects with the conninfo in
 * ZR_BENCH_CONNINFO; see fetch_client.h for what it runs. */
#include <libpq-fe.h>
#include <valgrind/callgrind.h>

#include "fetch_client.h"

/* Connects, runs the one case named on the command line between two callgrind toggles, then prints
   rows, seconds and checksum. Rows pass from a PGresult through take_row into these static
   variables and on to fetch_sum. Statements that return no rows go through execute, and each
   result is tested by check, which ends the process on failure. */
static int a;
static char b[31];
static short b_null;
static double c;
static short c_null;

/* Ends the program after a result that is not `expected`. */
static void check(PGconn *conn, PGresult *result, ExecStatusType expected, const char *what)
{
    /* On success the result stays with the caller, who must clear it. On failure the message is
       printed before PQfinish, which frees the connection that holds it. */
    if (PQresultStatus(result) != expected) {
        fprintf(stderr, "%s: %s", what, PQerrorMessage(conn));
        PQclear(result);
        PQfinish(conn);
        exit(1);
    }
}

static void execute(PGconn *conn, const char *text)
{
    PGresult *result = PQexec(conn, text);
    check(conn, result, PGRES_COMMAND_OK, text);
    PQclear(result);
}

/* Moves row `row` of `result` into the variables and adds it to the sum. */
static void take_row(PGresult *result, int row, double *checksum)
{
    a = (int)strtol(PQgetvalue(result, row, 0), NULL, 10);
    b_null = PQgetisnull(result, row, 1) ? -1 : 0;
    if (b_null == 0) {
        const char *text = PQgetvalue(result, row, 1);
        size_t length = (size_t)PQgetlength(result, row, 1);
        /* Keeps one byte for the terminator: a value of 31 bytes or more is cut to 30. */
        if (length >= sizeof b)
            length = sizeof b - 1;
        memcpy(b, text, length);
        b[length] = '\0';
    }
    c_null = PQgetisnull(result, row, 2) ? -1 : 0;
    if (c_null == 0)
        c = strtod(PQgetvalue(result, row, 2), NULL);
    *checksum += fetch_sum(a, b, b_null, c, c_null);
}

int main(int argc, char **argv)
{
    enum fetch_what what;
    long count = 0, rows = 0, i;
    int row;
    double checksum = 0, start;
    char text[512], key[16];
    const char *values[1] = {key};
    const char *conninfo = getenv("ZR_BENCH_CONNINFO");
    PGconn *conn;
    PGresult *result;
    if (fetch_arguments(argc, argv, &what, &count) != 0)
        return 2;

    conn = PQconnectdb(conninfo != NULL ? conninfo : "");
    if (PQstatus(conn) != CONNECTION_OK) {
        fprintf(stderr, "connect: %s", PQerrorMessage(conn));
        return 1;
    }
    /* Connecting is already done, so neither the time nor the instruction count includes it. */
    start = fetch_now();
    CALLGRIND_TOGGLE_COLLECT;
    switch (what) {
    case FETCH_LOAD:
        execute(conn, FETCH_CREATE);
        /* For i = 3 this stores 3, 'row 3' and 1.5, which adds 3 + 5 + 1.5 = 9.5 to a reader's
           checksum. */
        snprintf(text, sizeof text,
                 "insert into t select i, 'row ' || i, i * 0.5 from generate_series(1, %ld) i",
                 count);
        execute(conn, text);
        execute(conn, FETCH_INDEX);
        rows = count;
        break;
    case FETCH_LOOP:
        /* PQexec returns only when the whole result is in client memory, so this case holds every
           row at once. */
        result = PQexec(conn, FETCH_SELECT);
        check(conn, result, PGRES_TUPLES_OK, FETCH_SELECT);
        for (row = 0; row < PQntuples(result); ++row)
            take_row(result, row, &checksum);
        rows = PQntuples(result);
        PQclear(result);
        break;
    case FETCH_SINGLETON:
        for (i = 0; i < count; ++i) {
            /* values[0] points at key, so rewriting the buffer changes the parameter. With count
               2000, i = 1 gives 7919 % 2000 + 1 = 1920. */
            snprintf(key, sizeof key, "%d", fetch_key(i, count));
            /* The final 0 asks for text results, which take_row needs for strtol and strtod. */
            result = PQexecParams(conn, FETCH_BY_KEY "$1", 1, NULL, values, NULL, NULL, 0);
            check(conn, result, PGRES_TUPLES_OK, FETCH_BY_KEY);
            if (PQntuples(result) > 0) {
                take_row(result, 0, &checksum);
                ++rows;
            }
            PQclear(result);
        }
        break;
    case FETCH_CURSOR:
        /* DECLARE ... CURSOR in a transaction, FETCH FORWARD k until none. */
        execute(conn, "begin");
        execute(conn, "declare c1 no scroll cursor for " FETCH_SELECT);
        /* Count 0 becomes 8192 / 46 = 178 rows per request. */
        snprintf(text, sizeof text, "fetch forward %ld from c1",
                 count > 0 ? count : (long)FETCH_DEFAULT_ROWS);
        /* Only an empty result ends the loop: 1000 rows at 178 take six fetches with rows and a
           seventh without. */
        for (;;) {
            result = PQexec(conn, text);
            check(conn, result, PGRES_TUPLES_OK, text);
            if (PQntuples(result) == 0) {
                PQclear(result);
                break;
            }
            for (row = 0; row < PQntuples(result); ++row)
                take_row(result, row, &checksum);
            rows += PQntuples(result);
            PQclear(result);
        }
        execute(conn, "close c1");
        execute(conn, "commit");
        break;
    case FETCH_CONNECT:
        break;
    }
    CALLGRIND_TOGGLE_COLLECT;
    fetch_report(rows, fetch_now() - start, checksum);
    PQfinish(conn);
    return 0;
}
