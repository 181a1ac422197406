/* What the two clients of the fetch benchmark share: the table, the
 * statements' texts, the command line and the figures each prints. A client
 * is run as "PROGRAM WHAT COUNT": "load" creates t with COUNT rows, "loop"
 * reads every row of t in one retrieve loop, "singleton" runs COUNT
 * singleton SELECTs by key, "cursor" reads every row of t through a cursor
 * (read-only) COUNT rows per request (0: this system's default, which the
 * other client takes as FETCH_DEFAULT_ROWS) and "connect" only connects and
 * disconnects (the base for counting system calls). The measured part runs between two
 * CALLGRIND_TOGGLE_COLLECT requests, so that callgrind started with
 * --collect-atstart=no counts it alone; the client then prints
 * "rows R seconds S checksum X" on standard output. */
#ifndef FETCH_CLIENT_H
#define FETCH_CLIENT_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define FETCH_CREATE "create table t (a integer not null, b varchar(30), c float)"
#define FETCH_INDEX "create unique index t_a on t (a)"
#define FETCH_SELECT "select a, b, c from t"
#define FETCH_BY_KEY "select a, b, c from t where a = "

/* The rows this system's run time loads ahead by default for a row of t:
 * 8192 bytes of 46-byte rows (integer 4, varchar(30) with its count and null
 * byte 33, nullable float 9). */
#define FETCH_DEFAULT_ROWS (8192 / 46)

enum fetch_what { FETCH_LOAD, FETCH_LOOP, FETCH_SINGLETON, FETCH_CONNECT, FETCH_CURSOR };

/* Reads the command line into `what` and `count`: 0, or 2 after printing
 * how to call the program. */
static int fetch_arguments(int argc, char **argv, enum fetch_what *what, long *count)
{
    static const char *const names[] = {"load", "loop", "singleton", "connect", "cursor"};
    char *end = NULL;
    int i;
    if (argc == 3) {
        *count = strtol(argv[2], &end, 10);
        for (i = 0; i < 5 && *end == '\0' && *count >= 0; ++i) {
            if (strcmp(argv[1], names[i]) == 0) {
                *what = (enum fetch_what)i;
                return 0;
            }
        }
    }
    fprintf(stderr, "usage: %s load|loop|singleton|connect|cursor COUNT\n", argv[0]);
    return 2;
}

/* The key of singleton statement `i` of a table of `rows` rows. */
static int fetch_key(long i, long rows) { return (int)(i * 7919 % rows) + 1; }

static double fetch_now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* The sum over the row's values that the clients print, so that both are
 * seen to have read the same rows. */
static double fetch_sum(int a, const char *b, short b_null, double c, short c_null)
{
    return (double)a + (b_null == 0 ? (double)strlen(b) : 0.0) + (c_null == 0 ? c : 0.0);
}

static void fetch_report(long rows, double seconds, double checksum)
{
    printf("rows %ld seconds %.6f checksum %.1f\n", rows, seconds, checksum);
}

#endif
