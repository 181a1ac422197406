// Single statements through this system's run time against libpq, in the
// benchmark's own dbserver and PostgreSQL 15 (setting.h): singleton SELECTs
// of t by key with a host value (PQexecParams), the same as REPEATED
// statements (PQprepare and PQexecPrepared), single-row INSERTs into s with
// three host values, plain and REPEATED, committed at the end, and
// connecting and disconnecting. Statements: at most 2,000, and no more than
// ZR_BENCH_ROWS; connects: 100. Counters give each client's statements (or
// connects) per second, system calls, receives and instructions per
// statement, and the ratios of this system's over libpq's.
#include <algorithm>

#include "setting.h"

namespace {

constexpr long kStatements = 2000;
constexpr long kConnects = 100;

long statements() { return std::min(bench::table_rows(), kStatements); }

void BM_SingletonSelect(benchmark::State &state)
{
    bench::run_case(state, {"singleton", statements(), "statement"});
}
void BM_RepeatedSelect(benchmark::State &state)
{
    bench::run_case(state, {"repeated_select", statements(), "statement"});
}
void BM_Insert(benchmark::State &state) { bench::run_case(state, {"insert", statements(), "statement"}); }
void BM_RepeatedInsert(benchmark::State &state)
{
    bench::run_case(state, {"repeated_insert", statements(), "statement"});
}
void BM_Connect(benchmark::State &state) { bench::run_case(state, {"connects", kConnects, "connect"}); }

BENCHMARK(BM_SingletonSelect)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedSelect)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedInsert)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Connect)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return bench::run_server_benchmarks("server_statements", argc, argv); }
