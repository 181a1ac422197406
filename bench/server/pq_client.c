/* The server benchmarks' libpq client: the same statements as zr_client.c
 * through PQexec, PQexecParams and, for the REPEATED ones, PQprepare and
 * PQexecPrepared, each value converted into the same variables (strtol,
 * strtod, a copy) or from them (snprintf). Connects with the conninfo in
 * ZR_BENCH_CONNINFO; see client.h for what it runs. */
#include <libpq-fe.h>
#include <valgrind/callgrind.h>

#include "client.h"

/* The row in hand, shared by the functions below: take_row fills these from a result, insert_rows
   fills a, b and c through client_row and sends b as a parameter directly. */
static int a;
/* 30 bytes for varchar(30) and one for the null byte. */
static char b[31];
/* 0 for a value, -1 for null, as client_sum tests it; c_null works the same way. */
static short b_null;
static double c;
static short c_null;

static const char *conninfo = "";

#define INSERT_TEXT "insert into s values ($1, $2, $3)"

/* Ends the program after a result that is not `expected`. */
static void check(PGconn *conn, PGresult *result, ExecStatusType expected, const char *what)
{
    /* Does not return on a mismatch, so callers go on without a test of their own. The message
       belongs to the connection and has to be read before PQfinish. A null result counts as
       PGRES_FATAL_ERROR in libpq and ends here too. */
    if (PQresultStatus(result) != expected) {
        fprintf(stderr, "%s: %s", what, PQerrorMessage(conn));
        PQclear(result);
        PQfinish(conn);
        exit(1);
    }
}

static PGconn *open_session(void)
{
    PGconn *conn = PQconnectdb(conninfo);
    if (PQstatus(conn) != CONNECTION_OK) {
        fprintf(stderr, "connect: %s", PQerrorMessage(conn));
        exit(1);
    }
    return conn;
}

/* For statements that return no rows: a SELECT gives PGRES_TUPLES_OK and would end the program in
   check. */
static void execute(PGconn *conn, const char *text)
{
    PGresult *result = PQexec(conn, text);
    check(conn, result, PGRES_COMMAND_OK, text);
    PQclear(result);
}

static void prepare(PGconn *conn, const char *name, const char *text, int values)
{
    /* With no parameter types given, the server infers them from the text: $1 compared with t.a
       becomes an integer. */
    PGresult *result = PQprepare(conn, name, text, values, NULL);
    check(conn, result, PGRES_COMMAND_OK, text);
    PQclear(result);
}

/* Moves row `row` of `result` into the variables and adds it to the sum. */
static void take_row(PGresult *result, int row, double *checksum)
{
    a = (int)strtol(PQgetvalue(result, row, 0), NULL, 10);
    b_null = PQgetisnull(result, row, 1) ? -1 : 0;
    if (b_null == 0) {
        /* A null leaves the previous row's text in b; client_sum skips it because b_null is then
           -1. */
        const char *text = PQgetvalue(result, row, 1);
        size_t length = (size_t)PQgetlength(result, row, 1);
        /* varchar(30) counts characters, so multibyte text can be longer than 30 bytes; it is cut
           to leave room for the null byte. */
        if (length >= sizeof b)
            length = sizeof b - 1;
        memcpy(b, text, length);
        b[length] = '\0';
    }
    c_null = PQgetisnull(result, row, 2) ? -1 : 0;
    if (c_null == 0)
        c = strtod(PQgetvalue(result, row, 2), NULL);
    *checksum += client_sum(a, b, b_null, c, c_null);
}

/* COUNT singleton SELECTs by key, through the prepared statement "by_key"
 * when `prepared`. */
static long select_by_key(PGconn *conn, long count, int prepared, double *checksum)
{
    char key[16];
    /* Points at the buffer itself, so rewriting key in the loop changes the parameter. */
    const char *values[1] = {key};
    long rows = 0, i;
    if (prepared)
        prepare(conn, "by_key", CLIENT_BY_KEY "$1", 1);
    for (i = 0; i < count; ++i) {
        PGresult *result;
        /* The count stands in for the table's size, so t needs at least that many rows for each
           key to be found. With count 2000, i = 0 gives key 1 and i = 1 gives 7919 % 2000 + 1 =
           1920. */
        snprintf(key, sizeof key, "%d", client_key(i, count));
        result = prepared ? PQexecPrepared(conn, "by_key", 1, values, NULL, NULL, 0)
                          : PQexecParams(conn, CLIENT_BY_KEY "$1", 1, NULL, values, NULL, NULL, 0);
        check(conn, result, PGRES_TUPLES_OK, CLIENT_BY_KEY);
        /* A key without a row is no error; it is left out of the returned count. */
        if (PQntuples(result) > 0) {
            take_row(result, 0, checksum);
            ++rows;
        }
        PQclear(result);
    }
    return rows;
}

/* COUNT rows into s in one transaction, through the prepared statement
 * "insert" when `prepared`. */
static long insert_rows(PGconn *conn, long count, int prepared, double *checksum)
{
    char number[16], real[32];
    const char *values[3] = {number, b, real};
    long i;
    if (prepared)
        prepare(conn, "insert", INSERT_TEXT, 3);
    /* Without the transaction block each INSERT would commit by itself, and the commits would
       dominate the time. */
    execute(conn, "begin");
    for (i = 0; i < count; ++i) {
        PGresult *result;
        client_row(i, &a, b, sizeof b, &c);
        snprintf(number, sizeof number, "%d", a);
        /* 17 significant digits carry a double to the server and back unchanged. */
        snprintf(real, sizeof real, "%.17g", c);
        result = prepared ? PQexecPrepared(conn, "insert", 3, values, NULL, NULL, 0)
                          : PQexecParams(conn, INSERT_TEXT, 3, NULL, values, NULL, NULL, 0);
        check(conn, result, PGRES_COMMAND_OK, INSERT_TEXT);
        PQclear(result);
        *checksum += client_sum(a, b, 0, c, 0);
    }
    execute(conn, "commit");
    return count;
}

/* DECLARE ... CURSOR in a transaction, FETCH FORWARD `count` until none. */
static long cursor_loop(PGconn *conn, long count, double *checksum)
{
    char text[64];
    long rows = 0;
    int row;
    execute(conn, "begin");
    execute(conn, "declare c1 no scroll cursor for " CLIENT_SELECT);
    /* Count 0 becomes 8192 / 46 = 178 rows per fetch. */
    snprintf(text, sizeof text, "fetch forward %ld from c1",
             count > 0 ? count : (long)CLIENT_DEFAULT_ROWS);
    /* An empty result marks the end, so there is one fetch more than there are batches: 100,000
       rows by 1000 take 101 fetches. */
    for (;;) {
        PGresult *result = PQexec(conn, text);
        check(conn, result, PGRES_TUPLES_OK, text);
        if (PQntuples(result) == 0) {
            PQclear(result);
            break;
        }
        for (row = 0; row < PQntuples(result); ++row)
            take_row(result, row, checksum);
        rows += PQntuples(result);
        PQclear(result);
    }
    execute(conn, "close c1");
    execute(conn, "commit");
    return rows;
}

int main(int argc, char **argv)
{
    enum client_what what;
    long count = 0, rows = 0, i;
    int row;
    double checksum = 0, start;
    char text[512];
    const char *named = getenv("ZR_BENCH_CONNINFO");
    PGconn *conn;
    PGresult *result;
    if (client_arguments(argc, argv, &what, &count) != 0)
        return 2;
    if (named != NULL)
        conninfo = named;

    conn = open_session();
    if (what == CLIENT_INSERT || what == CLIENT_REPEATED_INSERT)
        execute(conn, CLIENT_EMPTY_S);
    start = client_now();
    CALLGRIND_TOGGLE_COLLECT;
    switch (what) {
    case CLIENT_LOAD:
        execute(conn, CLIENT_CREATE);
        /* Gives the same values as client_row: row 1 is 1, "row 1", 0.5. */
        snprintf(text, sizeof text,
                 "insert into t select i, 'row ' || i, i * 0.5 from generate_series(1, %ld) i",
                 count);
        execute(conn, text);
        execute(conn, CLIENT_INDEX);
        execute(conn, CLIENT_CREATE_S);
        rows = count;
        break;
    case CLIENT_LOOP:
        /* PQexec gathers the whole result in the client's memory before the first row is taken,
           unlike the cursor case. */
        result = PQexec(conn, CLIENT_SELECT);
        check(conn, result, PGRES_TUPLES_OK, CLIENT_SELECT);
        for (row = 0; row < PQntuples(result); ++row)
            take_row(result, row, &checksum);
        rows = PQntuples(result);
        PQclear(result);
        break;
    case CLIENT_CURSOR:
        rows = cursor_loop(conn, count, &checksum);
        break;
    case CLIENT_SINGLETON:
    case CLIENT_REPEATED_SELECT:
        rows = select_by_key(conn, count, what == CLIENT_REPEATED_SELECT, &checksum);
        break;
    case CLIENT_INSERT:
    case CLIENT_REPEATED_INSERT:
        rows = insert_rows(conn, count, what == CLIENT_REPEATED_INSERT, &checksum);
        break;
    case CLIENT_CONNECTS:
        /* The session opened before the measured part is closed first, and a new one is opened
           after the loop so that the PQfinish at the end of main has a connection to close. */
        PQfinish(conn);
        for (i = 0; i < count; ++i)
            PQfinish(open_session());
        conn = open_session();
        rows = count;
        break;
    /* Nothing runs between the two toggles, and the report shows 0 rows. client_arguments never
       yields CLIENT_WHATS. */
    case CLIENT_CONNECT:
    case CLIENT_WHATS:
        break;
    }
    CALLGRIND_TOGGLE_COLLECT;
    client_report(rows, client_now() - start, checksum);
    PQfinish(conn);
    return 0;
}
