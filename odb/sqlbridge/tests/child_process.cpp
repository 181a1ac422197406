// Child processes of the driver's tests (see child_process.h).
#include "child_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bridge_testing {

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// must tell them apart has to check for the file itself.
std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildResult run_child(const ChildRun &run, const std::filesystem::path &scratch)
{
    const std::filesystem::path output = scratch / "child.out", errors = scratch / "child.err";
    int input[2];
    if (pipe(input) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto &[name, value] : run.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The link is made in the child because its name needs the process id the program will
        // have, and execv keeps that id. A link that cannot be made ends the child with 125.
        if (!run.link_at_pid.empty()) {
            const std::string link = run.link_at_pid + "." + std::to_string(getpid());
            if (symlink(run.link_target.c_str(), link.c_str()) != 0)
                _exit(125);
        }
        std::vector<char *> argv;
        for (const std::string &argument : run.arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves the test's exit handlers and its copied,
        // unflushed output buffers alone.
        _exit(126);
    }
    // With the parent's read end closed, writing to a child that has already gone fails instead of
    // filling the pipe.
    close(input[0]);
    ChildResult result;
    result.pid = pid;
    if (pid < 0) {
        close(input[1]);
        return result;
    }
    // Without this, such a write would kill the test process. The setting stays in force after the
    // call returns.
    signal(SIGPIPE, SIG_IGN);
    if (!run.input.empty() && write(input[1], run.input.data(), run.input.size()) < 0)
        result.errors = "the input could not be written\n";
    // Closing the write end is what gives the child its end of input.
    close(input[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    // waitpid answers 0 while the child still runs, so this polls every 10 ms. After 30 s the
    // child is killed and then reaped, which gives status 128 + 9 = 137.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = read_file(output);
    // Appended, so that a note about a failed write stays in front of the child's own text.
    result.errors += read_file(errors);
    return result;
}

}  // namespace bridge_testing
