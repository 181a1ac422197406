/* Runs a piece of a test in a child process with its own standard streams:
 * standard input from a pipe holding the given text, standard output and
 * error into files the parent reads once the child has ended. For the front
 * end's and the embedded run time's tests of what ends the process, waits
 * for keys, or writes on the standard streams. The child inherits the
 * parent's state, so tests keep the exit-handler table empty in the parent. */
#ifndef FRONT_BASE_TESTS_CHILD_PROCESS_H
#define FRONT_BASE_TESTS_CHILD_PROCESS_H

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

struct ChildOutcome {
    int exit_status = -1;   // -1 when the child did not exit normally
    std::string out;
    std::string err;
};

namespace child_process_detail {

inline std::string contents(FILE *file)
{
    std::string text;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, count);
    std::fclose(file);
    return text;
}

}  // namespace child_process_detail

/* Runs body() in a child; a body that returns ends the child with status 0. */
template <class Body>
ChildOutcome run_in_child(Body body, std::string_view input = {})
{
    ChildOutcome outcome;
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    int in[2];
    if (out == nullptr || err == nullptr || pipe(in) != 0)
        return outcome;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(in[1]);
        dup2(in[0], STDIN_FILENO);
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        close(in[0]);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    close(in[0]);
    if (!input.empty()) {
        // A child that ends without reading its input is no failure of the
        // parent's: the write then fails with EPIPE instead of a signal.
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &before);
        if (write(in[1], input.data(), input.size()) < 0 && errno != EPIPE)
            outcome.err = "input not written";
        sigaction(SIGPIPE, &before, nullptr);
    }
    close(in[1]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.exit_status = WEXITSTATUS(status);
    outcome.out = child_process_detail::contents(out);
    outcome.err += child_process_detail::contents(err);
    return outcome;
}

#endif
