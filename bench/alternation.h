// The two sides of a benchmark measured in turn, repetition by repetition
// (ours, the peer's, ours, the peer's, ...), so that a change of load on a
// shared machine moves both alike. Each side's figure is the median of its
// repetitions, and the ratio is the ratio of the two medians.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

class Alternation {
 public:
  // Notes one repetition: the seconds each side took for the same work.
  void add(double ours_seconds, double peer_seconds) {
    ours_.push_back(ours_seconds);
    peer_.push_back(peer_seconds);
  }

  bool empty() const { return ours_.empty(); }
  double ours_median() const { return median(ours_); }
  double peer_median() const { return median(peer_); }

  // Sets the counters `ours_rate` and `peer_rate` (`units` of work per
  // repetition over each side's median seconds) and `ratio`, ours over
  // the peer's. Nothing when no repetition was noted.
  void report(benchmark::State& state, double units, const std::string& ours_rate,
              const std::string& peer_rate, const std::string& ratio) const {
    if (empty() || ours_median() <= 0 || peer_median() <= 0) return;
    state.counters[ours_rate] = units / ours_median();
    state.counters[peer_rate] = units / peer_median();
    state.counters[ratio] = peer_median() / ours_median();
  }

 private:
  static double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
  }

  std::vector<double> ours_;
  std::vector<double> peer_;
};

// A benchmark program's main: runs the benchmarks its arguments select and
// answers 1 when an argument is not understood or when `failed` was set
// during the run, else 0.
inline int run_benchmarks(int argc, char** argv, const bool& failed) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}

}  // namespace bench
