// What the server benchmarks share: two servers of the run's own, dbserver
// (with a fresh data directory) and a PostgreSQL 15 server (initdb into a
// temporary directory; as root it runs as the postgres user), both on a
// Unix socket in a short directory under /tmp (dbserver on a free loopback
// port instead when ZR_BENCH_TCP is set), both loaded
// with the same tables (client.h), and the two client programs, zr_client
// through the calls translated code makes and pq_client through libpq. A
// case runs both clients in turn each repetition, their own timing of the
// measured part being the figure (median of each side, ratio of the
// medians: alternation.h), and measures each once under callgrind (the
// client's instructions in its measured part) and under strace (its system
// calls and receives, less those of a run that only connects).
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// One case of a benchmark: the clients' WHAT and COUNT (client.h), and
// the unit its figures count ("row", "statement", "connect").
struct ServerCase {
    const char *what;
    long count;
    const char *unit;
};

// The rows of t: ZR_BENCH_ROWS, 100,000 by default.
long table_rows();

// Runs both clients for `c` as described above and sets the case's
// counters: zr_<unit>s_per_s, pq_<unit>s_per_s and rate_zr_over_pq;
// zr_ and pq_instructions_per_<unit> and instructions_zr_over_pq; the
// system calls (per 1,000 rows for rows) and receives per unit of each.
void run_case(benchmark::State &state, const ServerCase &c);

// The benchmark's main: starts the servers and loads them, then runs the
// benchmarks registered. 1 when a case failed or the servers did not
// start.
int run_server_benchmarks(const char *name, int argc, char **argv);

}  // namespace bench
