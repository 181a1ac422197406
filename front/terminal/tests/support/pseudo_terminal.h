// A piece of a test run in a child process on a pseudo-terminal of its own:
// the terminal's slave side is the child's standard streams and controlling
// terminal, and the test holds the master side, through which it types
// keys, reads what the child shows, reads the terminal's modes (as stty -g
// would), signals the child and waits for its end. For tests of programs
// and routines that need a real terminal without a person at it.
#ifndef FRONT_TERMINAL_TESTS_SUPPORT_PSEUDO_TERMINAL_H
#define FRONT_TERMINAL_TESTS_SUPPORT_PSEUDO_TERMINAL_H

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>
#include <termios.h>

class PseudoTerminal {
public:
    // How the child ended: its exit status, or the signal that ended it.
    struct End {
        bool exited = false;
        int status = -1;   // when exited
        int signal = 0;    // when not
    };

    // How the body runs: as the terminal's session leader, or as a job
    // that a shell started (a process group of its own in the terminal's
    // foreground, which SIGTSTP can stop; its session leader waits for it
    // and ends as it ends).
    enum class As { leader, job };

    // Starts body() in a child on a new terminal of `lines` x `columns`;
    // a body that returns ends the child with status 0, its streams flushed.
    explicit PseudoTerminal(const std::function<void()> &body, int lines = 24, int columns = 80,
                            As as = As::leader);
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    // A child still running is killed (SIGKILL) and reaped.
    ~PseudoTerminal();

    bool started() const { return child_ > 0 && body_ > 0; }
    // The process that runs the body.
    pid_t pid() const { return body_; }

    // Types `keys` as they are, without waiting.
    void type(std::string_view keys);

    // Reads what the child shows until `text` has appeared since the start
    // (true), or `limit` has passed or the terminal closed (false).
    bool waitFor(std::string_view text,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Everything the child has shown so far.
    const std::string &shown() const { return shown_; }

    // The terminal's modes now, and before the body began (the child waits
    // until the test has read them).
    termios modes() const;
    const termios &initialModes() const { return initial_modes_; }

    // Sends the child a signal.
    void signal(int number) const;

    // Waits up to `limit` for the body's process to stop (SIGTSTP and the
    // like).
    bool waitStopped(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Waits for the child's end, reading what it still shows; a child still
    // running after `limit` is killed and reported as ended by SIGKILL.
    End wait(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Closes the master side: the child's terminal hangs up.
    void hangUp();

    // Reads what is there within `milliseconds` into shown(): false once
    // the terminal has closed.
    bool readSome(int milliseconds);

private:

    pid_t child_ = -1;   // the session leader
    pid_t body_ = -1;    // the body's process: the leader, or its job
    int master_ = -1;
    bool reaped_ = false;
    std::string shown_;
    termios initial_modes_{};
};

// True when both sets of terminal modes are the same, as stty -g shows them.
bool sameModes(const termios &a, const termios &b);

#endif
