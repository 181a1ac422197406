/* What the two clients of the server benchmarks share: the tables, the
 * statements' texts, the command line and the figures each prints. A client
 * is run as "PROGRAM WHAT COUNT":
 *   load             creates t with COUNT rows, and s empty;
 *   loop             reads every row of t in one retrieve loop;
 *   cursor           reads every row of t through a read-only cursor COUNT
 *                    rows per request (0: this system's default, which the
 *                    other client takes as CLIENT_DEFAULT_ROWS);
 *   singleton        runs COUNT singleton SELECTs of t by key;
 *   repeated_select  the same as REPEATED statements (prepared statements
 *                    of the other client);
 *   insert           inserts COUNT rows into s, one INSERT with host values
 *                    each, and commits;
 *   repeated_insert  the same as REPEATED statements (prepared);
 *   connects         connects and disconnects COUNT times;
 *   connect          only connects and disconnects once, outside the
 *                    measured part (the base for counting system calls).
 * Before the measured part an insert run empties s. The measured part runs
 * between two CALLGRIND_TOGGLE_COLLECT requests, so that callgrind started
 * with --collect-atstart=no counts it alone; the client then prints
 * "rows R seconds S checksum X" on standard output, R being the rows read
 * or written, or the statements or connects run. */
#ifndef BENCH_CLIENT_H
#define BENCH_CLIENT_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define CLIENT_CREATE "create table t (a integer not null, b varchar(30), c float)"
#define CLIENT_CREATE_S "create table s (a integer not null, b varchar(30), c float)"
#define CLIENT_INDEX "create unique index t_a on t (a)"
#define CLIENT_SELECT "select a, b, c from t"
#define CLIENT_BY_KEY "select a, b, c from t where a = "
#define CLIENT_EMPTY_S "delete from s"

/* The rows this system's run time loads ahead by default for a row of t:
 * 8192 bytes of 46-byte rows (integer 4, varchar(30) with its count and null
 * byte 33, nullable float 9). */
#define CLIENT_DEFAULT_ROWS (8192 / 46)

enum client_what {
    CLIENT_LOAD,
    CLIENT_LOOP,
    CLIENT_CURSOR,
    CLIENT_SINGLETON,
    CLIENT_REPEATED_SELECT,
    CLIENT_INSERT,
    CLIENT_REPEATED_INSERT,
    CLIENT_CONNECTS,
    CLIENT_CONNECT,
    CLIENT_WHATS
};

/* Reads the command line into `what` and `count`: 0, or 2 after printing
 * how to call the program. */
static int client_arguments(int argc, char **argv, enum client_what *what, long *count)
{
    static const char *const names[CLIENT_WHATS] = {
        "load",   "loop",            "cursor",   "singleton", "repeated_select",
        "insert", "repeated_insert", "connects", "connect"};
    char *end = NULL;
    int i;
    if (argc == 3) {
        *count = strtol(argv[2], &end, 10);
        for (i = 0; i < CLIENT_WHATS && *end == '\0' && *count >= 0; ++i) {
            if (strcmp(argv[1], names[i]) == 0) {
                *what = (enum client_what)i;
                return 0;
            }
        }
    }
    fprintf(stderr,
            "usage: %s load|loop|cursor|singleton|repeated_select|insert|repeated_insert|"
            "connects|connect COUNT\n",
            argv[0]);
    return 2;
}

/* The key of singleton statement `i` of a table of `rows` rows. */
static int client_key(long i, long rows) { return (int)(i * 7919 % rows) + 1; }

/* The values of row `i` of an insert run, and the sum both clients add up. */
static void client_row(long i, int *a, char *b, size_t b_size, double *c)
{
    *a = (int)i + 1;
    snprintf(b, b_size, "row %ld", i + 1);
    *c = (double)(i + 1) * 0.5;
}

static double client_now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* The sum over the row's values that the clients print, so that both are
 * seen to have read the same rows. */
static double client_sum(int a, const char *b, short b_null, double c, short c_null)
{
    return (double)a + (b_null == 0 ? (double)strlen(b) : 0.0) + (c_null == 0 ? c : 0.0);
}

static void client_report(long rows, double seconds, double checksum)
{
    printf("rows %ld seconds %.6f checksum %.1f\n", rows, seconds, checksum);
}

#endif
