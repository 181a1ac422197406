// Runs a translator as a child process for the benchmark and its tests:
// standard input closed, standard output and error into a log file, and the
// child's exit status, wall time and peak memory (its wait4 rusage, taken
// by the measure_child program that starts it).
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildResult {
  int status = -1;       // exit status; -1 when it could not start or was killed
  double seconds = 0;    // wall time from start to reaping
  long peak_kb = 0;      // the program's peak resident set (ru_maxrss)
  std::string failure;   // why it could not start, or the signal that ended it
};

// Runs `arguments` (the program first, looked up on PATH when it holds no
// slash) with `directory` as its working directory and writes its output to
// `log_path` (its peak goes to `log_path`.peak). A program that cannot be
// found ends with status 127 and says why in the log.
ChildResult run_child(const std::vector<std::string>& arguments, const std::string& directory,
                      const std::string& log_path);

// The last `bytes` bytes of a file, for a failure's message.
std::string file_tail(const std::string& path, std::size_t bytes = 600);

}  // namespace bench
