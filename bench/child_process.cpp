// Starting and reaping the benchmark's child processes through posix_spawn,
// so that no time goes into copying the parent; each runs under the small
// measure_child program, which reports the program's own peak memory.
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

// Runs one program to its end and gives back its exit status or a failure text, its wall time and
// its peak memory. run_child puts the measuring program in front of the caller's arguments, sends
// the output to the log, and reads the peak from a file beside that log once the child has been
// reaped. Runs that overlap in time therefore need different log paths. file_tail fetches the end
// of a file such as that log.
extern char** environ;

namespace bench {

namespace {

// Owns the spawn file actions for the duration of one start.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  // A copy would destroy the same file actions a second time.
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildResult run_child(const std::vector<std::string>& arguments, const std::string& directory,
                      const std::string& log_path) {
  ChildResult result;
  if (arguments.empty()) {
    result.failure = "no program to run";
    return result;
  }
  const std::string report_path = log_path + ".peak";
  unlink(report_path.c_str());  // a run that writes none must not read an old one
  std::vector<std::string> command{MEASURE_PROGRAM, report_path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of command, which must stay unchanged until the spawn is
  // done.
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  SpawnActions actions;
  posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());
  posix_spawn_file_actions_addclose(actions.get(), 0);
  posix_spawn_file_actions_addopen(actions.get(), 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Actions run in the order they were added, so this must follow the opening of 1; both streams
  // then share one file offset and do not overwrite each other.
  posix_spawn_file_actions_adddup2(actions.get(), 1, 2);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno.
  const int error = posix_spawn(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
  if (error != 0) {
    result.failure = "cannot start " + arguments[0] + ": " + std::strerror(error);
    return result;
  }
  int wait_status = 0;
  rusage usage{};
  pid_t reaped;
  // A signal can interrupt the wait; giving up then would leave the child unreaped and the time
  // wrong.
  do {
    reaped = wait4(pid, &wait_status, 0, &usage);
  } while (reaped < 0 && errno == EINTR);
  // Taken before the report is read, so that reading does not count; the start of the measuring
  // program does.
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (reaped != pid) {
    result.failure = "cannot wait for " + arguments[0] + ": " + std::strerror(errno);
    return result;
  }
  std::ifstream report(report_path);
  // When no report can be opened, the read fails and peak_kb keeps its initial value.
  report >> result.peak_kb;
  if (WIFEXITED(wait_status)) {
    // A nonzero exit is passed on as a status only, without a failure text.
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.failure = arguments[0] + " ended by signal " + std::to_string(WTERMSIG(wait_status));
  }
  return result;
}

std::string file_tail(const std::string& path, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cut is by bytes, so the text may begin in the middle of a line.
  return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

}  // namespace bench
