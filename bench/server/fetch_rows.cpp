// Fetching rows through this system's run time against libpq, on the same
// table t (a integer not null, b varchar(30), c float) of ZR_BENCH_ROWS rows
// (100,000 by default) in the benchmark's own dbserver and PostgreSQL 15
// (setting.h). The retrieve loop reads every row, and so do the two cursor
// cases: a read-only cursor with this system's default rows per load
// against FETCH FORWARD of the same count, then prefetchrows 1000 against
// FETCH FORWARD 1000. Counters give each client's rows per second, system
// calls and instructions per row, and the ratios of this system's over
// libpq's.
#include "setting.h"

namespace {

void BM_RetrieveLoop(benchmark::State &state) { bench::run_case(state, {"loop", 0, "row"}); }
void BM_CursorDefaultRows(benchmark::State &state) { bench::run_case(state, {"cursor", 0, "row"}); }
void BM_Cursor1000Rows(benchmark::State &state) { bench::run_case(state, {"cursor", 1000, "row"}); }

BENCHMARK(BM_RetrieveLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorDefaultRows)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cursor1000Rows)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return bench::run_server_benchmarks("fetch_rows", argc, argv); }
