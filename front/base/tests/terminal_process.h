/* Runs a piece of a test in a child process whose standard streams are a
 * pseudo-terminal, for the front end's tests of what a person at a
 * terminal sees and types. The child inherits the parent's state, as with
 * child_process.h. */
#ifndef FRONT_BASE_TESTS_TERMINAL_PROCESS_H
#define FRONT_BASE_TESTS_TERMINAL_PROCESS_H

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Runs body() with a pseudo-terminal as its standard streams, types
// `keys` once `wait_for` has been shown, and gives back everything shown
// and the child's exit status. With `hang_up` the terminal is closed right
// after the keys, which ends the child's input.
struct TerminalOutcome {
    std::string shown;
    int exit_status = -1;
};

template <class Body>
TerminalOutcome on_terminal(Body body, const std::string &wait_for, const std::string &keys,
                            bool hang_up = false)
{
    TerminalOutcome outcome;
    int master = -1;
    std::fflush(nullptr);
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    if (child < 0)
        return outcome;
    char chunk[256];
    bool typed = false;
    for (;;) {
        const ssize_t count = read(master, chunk, sizeof chunk);
        if (count <= 0)
            break;
        outcome.shown.append(chunk, static_cast<std::size_t>(count));
        if (!typed && outcome.shown.find(wait_for) != std::string::npos) {
            typed = true;
            if (write(master, keys.data(), keys.size()) < 0 || hang_up)
                break;
        }
    }
    close(master);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.exit_status = WEXITSTATUS(status);
    return outcome;
}

#endif
