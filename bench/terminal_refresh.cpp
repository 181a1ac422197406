// Bytes sent to the terminal for one script of about 2,000 screen edits
// (terminal_script.h): the forms system's terminal driver (libformsrt on
// the fake terminal, the project's xterm entry) against ncurses (Debian's
// xterm description) doing the same edits, each edit followed by a
// refresh. Each repetition runs both peers as children in turn, the
// driver first (ncurses shows the tall form from the rows the driver's
// view reached). The counters give each side's bytes after set-up, in all
// (bytes_zr, bytes_ncurses), per edit and per kind of step, the ratio
// bytes_zr_over_ncurses, and each child's median time with their ratio. A
// peer that fails, or a count that differs between repetitions, fails the
// run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "alternation.h"
#include "child_process.h"
#include "terminal_script.h"
#include "workspace.h"

namespace {

constexpr unsigned kSeed = 71;

bool run_failed = false;

// What one peer's steps file says: the bytes of each kind of step.
struct Counts {
  long total = 0;
  int edits = 0;
  std::array<long, TS_GROUPS> by_group{};
  bool operator==(const Counts&) const = default;
};

std::optional<Counts> read_counts(const std::string& path) {
  std::ifstream in(path);
  std::string kind;
  long start = 0;
  if (!(in >> kind >> start) || kind != "=") return std::nullopt;
  Counts counts;
  long before = start;
  long end = 0;
  while (in >> kind >> end) {
    const int group = ts_group(kind[0]);
    if (group < 0 || end < before) return std::nullopt;
    counts.by_group[static_cast<std::size_t>(group)] += end - before;
    before = end;
    ++counts.edits;
  }
  counts.total = before - start;
  return counts;
}

// A scratch directory with the script, the peers' files and their logs.
class ScriptRun {
 public:
  ScriptRun() {
    char pattern[] = "/tmp/zrterminalbench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    directory_ = pattern;
    FILE* script = std::fopen(path("script").c_str(), "w");
    if (script == nullptr) return;
    edits_ = ts_generate(kSeed, script);
    std::fclose(script);
  }
  ~ScriptRun() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  bool ready() const { return edits_ > 0; }
  std::string path(const std::string& name) const { return directory_ + "/" + name; }

  bench::ChildResult run(const char* program, const std::string& side) const {
    return bench::run_child(
        {program, path("script"), path(side + ".out"), path(side + ".steps"), path("offsets")}, directory_,
        path(side + ".log"));
  }

 private:
  std::string directory_;
  int edits_ = 0;
};

bool succeeded(benchmark::State& state, const bench::ChildResult& result, const std::string& name,
               const std::string& log) {
  if (result.failure.empty() && result.status == 0) return true;
  std::string reason = name + " failed";
  reason += result.failure.empty() ? " with status " + std::to_string(result.status) : ": " + result.failure;
  reason += "\n" + bench::file_tail(log);
  state.SkipWithError(reason.c_str());
  run_failed = true;
  return false;
}

void fail(benchmark::State& state, const std::string& reason) {
  state.SkipWithError(reason.c_str());
  run_failed = true;
}

void BM_TerminalRefresh(benchmark::State& state) {
  const ScriptRun run;
  if (!run.ready()) return fail(state, "cannot write the script");
  bench::Alternation sides;
  std::optional<Counts> ours;
  std::optional<Counts> theirs;
  for (auto _ : state) {
    const bench::ChildResult zr = run.run(TERMINAL_SCRIPT_ZR, "zr");
    if (!succeeded(state, zr, "terminal_script_zr", run.path("zr.log"))) return;
    const bench::ChildResult ncurses = run.run(TERMINAL_SCRIPT_NCURSES, "ncurses");
    if (!succeeded(state, ncurses, "terminal_script_ncurses", run.path("ncurses.log"))) return;
    sides.add(zr.seconds, ncurses.seconds);
    const std::optional<Counts> zr_counts = read_counts(run.path("zr.steps"));
    const std::optional<Counts> ncurses_counts = read_counts(run.path("ncurses.steps"));
    if (!zr_counts || !ncurses_counts || zr_counts->edits != ncurses_counts->edits)
      return fail(state, "the peers' step files do not read");
    if ((ours && *ours != *zr_counts) || (theirs && *theirs != *ncurses_counts))
      return fail(state, "a peer's bytes differ between repetitions");
    ours = zr_counts;
    theirs = ncurses_counts;
  }
  if (!ours || !theirs || theirs->total <= 0) return;
  state.counters["edits"] = ours->edits;
  state.counters["bytes_zr"] = static_cast<double>(ours->total);
  state.counters["bytes_ncurses"] = static_cast<double>(theirs->total);
  state.counters["bytes_zr_over_ncurses"] =
      static_cast<double>(ours->total) / static_cast<double>(theirs->total);
  state.counters["bytes_per_edit_zr"] = static_cast<double>(ours->total) / ours->edits;
  state.counters["bytes_per_edit_ncurses"] = static_cast<double>(theirs->total) / theirs->edits;
  for (std::size_t group = 0; group < TS_GROUPS; ++group) {
    const std::string name = ts_group_names[group];
    state.counters["bytes_zr_" + name] = static_cast<double>(ours->by_group[group]);
    state.counters["bytes_ncurses_" + name] = static_cast<double>(theirs->by_group[group]);
  }
  state.counters["seconds_zr"] = sides.ours_median();
  state.counters["seconds_ncurses"] = sides.peer_median();
  if (sides.peer_median() > 0)
    state.counters["time_zr_over_ncurses"] = sides.ours_median() / sides.peer_median();
}

BENCHMARK(BM_TerminalRefresh)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::default_installation();
  return bench::run_benchmarks(argc, argv, run_failed);
}
