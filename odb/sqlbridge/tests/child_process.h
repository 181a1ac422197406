// Runs a program as a child process of the test: its environment changed
// as asked, text on its standard input, and its output and exit status
// collected. Before the program starts, the child may make a symbolic link
// at PATH.PID with its own process id, for the trace tests.
#ifndef SQLBRIDGE_TESTS_CHILD_PROCESS_H
#define SQLBRIDGE_TESTS_CHILD_PROCESS_H

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bridge_testing {

struct ChildRun {
    std::vector<std::string> arguments;                                   // the program first
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;   // none: unset
    std::string input;
    std::string link_at_pid;          // PATH: a link PATH.PID -> link_target is made first
    std::string link_target;
};

struct ChildResult {
    int status = -1;   // exit code, or 128 + signal
    int pid = -1;
    std::string output;
    std::string errors;
};

// Runs it in `scratch` (its output files go there), at most 30 s.
ChildResult run_child(const ChildRun &run, const std::filesystem::path &scratch);

std::string read_file(const std::filesystem::path &path);

}  // namespace bridge_testing

#endif
