// A program run in a real terminal, as a person would see it: a private tmux
// server (its own socket in a fresh directory under /tmp, its own
// configuration: default-terminal tmux-256color, escape-time 0,
// remain-on-exit on, status off) holding one detached 80 x 24 session that
// runs the program. The test types with send-keys and reads the screen with
// capture-pane; when the program ends the pane stays, with its exit status
// or signal. The server is killed and its directory removed at the end;
// nothing else is ever killed.
//
// The pane runs the program under a shell that writes down how it ended and
// then ends the same way (with its signal, when a signal ended it), so that
// the pane's #{pane_dead_status} and #{pane_dead_signal} tell it too; the
// harness reads the shell's record, since tmux does not always learn of its
// pane's end. The program is the shell's child.
//
// The server, and so the program, gets a plain environment: PATH, HOME,
// LANG=C.UTF-8, the sanitizers' options when set, and the variables given;
// tmux sets TERM to tmux-256color.
#ifndef FRONT_TERMINAL_TESTS_SUPPORT_TMUX_SESSION_H
#define FRONT_TERMINAL_TESTS_SUPPORT_TMUX_SESSION_H

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

class TmuxSession {
public:
    // How the pane's program ended: its exit status, or the signal (an
    // exit status above 128 counts as the signal 128 less, as the shell
    // tells it).
    struct End {
        int status = -1;   // -1 when a signal ended it
        int signal = 0;
    };

    // Starts the server and the session running `command` (the program and
    // its arguments), with `environment` ("NAME=value") added. A failure is
    // reported as a test failure and leaves started() false.
    explicit TmuxSession(const std::vector<std::string> &command,
                         const std::vector<std::string> &environment = {});
    TmuxSession(const TmuxSession &) = delete;
    TmuxSession &operator=(const TmuxSession &) = delete;
    ~TmuxSession();

    bool started() const { return started_; }

    // Keys by tmux's names ("F1", "Up", "Enter", "C-q", "BSpace", "a").
    void keys(std::initializer_list<std::string_view> names);
    // Bytes given in hex ("1b 4f 50"), sent as they are.
    void hex(std::string_view bytes);
    // Text typed character by character, no name looked up.
    void text(std::string_view literal);

    // The screen's lines, as shown; with attributes, with the escape
    // sequences that give them.
    std::string screen();
    std::string screenWithAttributes();

    // Waits until `wanted` shows on the screen, looking every 20 ms for up
    // to 10 s; then fails the test with the last screen and returns false.
    bool waitFor(std::string_view wanted);

    // The end of the pane's program; nothing while it runs.
    std::optional<End> ended();
    // Waits for the end, up to 10 s; fails the test when it does not come.
    std::optional<End> waitForEnd();

    // The process the pane runs (the shell), the one of the pane's
    // processes whose name (as /proc/PID/comm gives it) is `name`, or 0,
    // and the terminal device the pane runs on.
    pid_t panePid();
    pid_t processNamed(std::string_view name);
    std::string paneTty();

    // One tmux command on this server: its standard output; `status` gets
    // the exit status when not null.
    std::string tmux(const std::vector<std::string> &arguments, int *status = nullptr);

private:
    std::string directory_;
    std::string socket_;
    std::string end_file_;   // where the pane's shell writes how the program ended
    std::vector<std::string> environment_;
    bool started_ = false;
};

#endif
