// Translation speed of esql against PostgreSQL's ecpg on the same generated
// program: each iteration runs both translators in turn as child processes
// and the counters give lines per second of each (over the median of its
// runs), their ratio (esql over ecpg) and each child's peak memory. A
// translator ending with a status other than 0 fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "alternation.h"
#include "workspace.h"

namespace {

bool run_failed = false;

// One workspace per line count, generated on first use and kept for the
// run, so neither generation nor the file system is timed.
const bench::Workspace& workspace_for(int lines) {
  static std::map<int, std::unique_ptr<bench::Workspace>> workspaces;
  auto& slot = workspaces[lines];
  if (!slot) slot = std::make_unique<bench::Workspace>(lines);
  return *slot;
}

// Checks one child's run; on failure stops the benchmark with its reason.
bool succeeded(benchmark::State& state, const bench::ChildResult& result, const char* name,
               const std::string& log) {
  if (result.failure.empty() && result.status == 0) return true;
  std::string reason = std::string(name) + " failed";
  reason += result.failure.empty() ? " with status " + std::to_string(result.status) : ": " + result.failure;
  reason += "\n" + bench::file_tail(log);
  state.SkipWithError(reason.c_str());
  run_failed = true;
  return false;
}

void BM_Translate(benchmark::State& state) {
  const bench::Workspace* workspace = nullptr;
  try {
    workspace = &workspace_for(static_cast<int>(state.range(0)));
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    run_failed = true;
    return;
  }
  bench::Alternation sides;
  long esql_peak = 0;
  long ecpg_peak = 0;
  for (auto _ : state) {
    const bench::ChildResult esql = workspace->run_esql();
    if (!succeeded(state, esql, "esql", workspace->esql_log())) break;
    const bench::ChildResult ecpg = workspace->run_ecpg();
    if (!succeeded(state, ecpg, "ecpg", workspace->ecpg_log())) break;
    sides.add(esql.seconds, ecpg.seconds);
    esql_peak = std::max(esql_peak, esql.peak_kb);
    ecpg_peak = std::max(ecpg_peak, ecpg.peak_kb);
  }
  if (run_failed) return;
  sides.report(state, static_cast<double>(workspace->lines()), "esql_lines_per_s", "ecpg_lines_per_s",
               "esql_over_ecpg");
  state.counters["esql_peak_kb"] = benchmark::Counter(static_cast<double>(esql_peak));
  state.counters["ecpg_peak_kb"] = benchmark::Counter(static_cast<double>(ecpg_peak));
}

BENCHMARK(BM_Translate)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::default_installation();
  return bench::run_benchmarks(argc, argv, run_failed);
}
