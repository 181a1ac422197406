// The real terminal: standard input and output where they are terminals,
// /dev/tty for the one that is not. TEopen keeps the terminal's modes and
// sets forms modes; TErestore moves between the two; TEclose gives the kept
// modes back. While it is open, the signals that end or stop the process
// give the terminal its kept modes first and then go on to what was there
// before (a handler, or the default action), and SIGCONT brings back the
// modes in force; so does a handler that returns. Keys come from the
// terminal's descriptor (poll, then read) once standard input's stream has
// handed out what it held; output is written whole, through partial writes
// and interruptions.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio_ext.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <portlayer/pc.h>

#include "te_backend.h"

namespace {

// What the signal handlers read.
volatile sig_atomic_t is_open = 0;
int input_fd = -1;        // the keys
int output_fd = -1;       // the screen
int device_fd = -1;       // /dev/tty, when TEopen opened it
termios kept_modes{};     // of TEopen
termios modes_in_force{};

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT};
struct sigaction before[NSIG];   // what each was before TEopen
bool taken_over[NSIG];

termios forms_modes(termios modes)
{
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Sets the modes (also from a signal handler): 0 or TE_CANT_SET.
int32_t put(const termios &modes)
{
    for (;;) {
        if (tcsetattr(input_fd, TCSADRAIN, &modes) == 0)
            return OK;
        if (errno != EINTR)
            return TE_CANT_SET;
    }
}

// Runs the handler that was there before TEopen: false when it was the
// default action.
bool run_handler_before(int signal, siginfo_t *info, void *context)
{
    const struct sigaction &old = before[signal];
    if ((old.sa_flags & SA_SIGINFO) != 0) {
        if (old.sa_sigaction == nullptr)
            return false;
        old.sa_sigaction(signal, info, context);
        return true;
    }
    if (old.sa_handler == SIG_DFL || old.sa_handler == SIG_IGN)
        return old.sa_handler == SIG_IGN;
    old.sa_handler(signal);
    return true;
}

void on_signal(int signal, siginfo_t *info, void *context);

void take_over(int signal)
{
    struct sigaction ours {};
    ours.sa_sigaction = on_signal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    for (int other : kSignals)
        sigaddset(&ours.sa_mask, other);
    sigaction(signal, &ours, nullptr);
}

// The default action of the signal: the process ends or stops here; after
// a stop it goes on, with the handler taken over again.
void default_action(int signal)
{
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    pthread_sigmask(SIG_BLOCK, &just, nullptr);
    take_over(signal);
}

void on_signal(int signal, siginfo_t *info, void *context)
{
    const int saved_errno = errno;
    if (is_open != 0 && signal == SIGCONT) {
        put(modes_in_force);
        run_handler_before(signal, info, context);
    } else {
        if (is_open != 0)
            put(kept_modes);
        if (!run_handler_before(signal, info, context) && signal != SIGCONT)
            default_action(signal);
        if (is_open != 0)
            put(modes_in_force);
    }
    errno = saved_errno;
}

void take_over_signals()
{
    for (int signal : kSignals) {
        sigaction(signal, nullptr, &before[signal]);
        const bool ignored = (before[signal].sa_flags & SA_SIGINFO) == 0 &&
                             before[signal].sa_handler == SIG_IGN;
        taken_over[signal] = !ignored;
        if (!ignored)
            take_over(signal);
    }
}

// Gives back what was there before TEopen, unless someone has put a
// handler of their own in ours' place since.
void give_back_signals()
{
    for (int signal : kSignals) {
        if (!taken_over[signal])
            continue;
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if ((now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == on_signal)
            sigaction(signal, &before[signal], nullptr);
        taken_over[signal] = false;
    }
}

void close_at_exit()
{
    if (is_open != 0)
        TEclose();
}

using Clock = std::chrono::steady_clock;

// The end of a wait of `seconds` from now; none for 0.
std::optional<Clock::time_point> deadline_after(int32_t seconds)
{
    if (seconds <= 0)
        return std::nullopt;
    return Clock::now() + std::chrono::seconds(seconds);
}

// Waits until `descriptor` can be read: 1, 0 when the deadline passed
// first, -1 on an error.
int wait_readable(int descriptor, const std::optional<Clock::time_point> &deadline)
{
    for (;;) {
        int milliseconds = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0)
                return 0;
            milliseconds = static_cast<int>(left);
        }
        pollfd ready{descriptor, POLLIN, 0};
        const int polled = poll(&ready, 1, milliseconds);
        if (polled > 0)
            return 1;
        if (polled == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

int32_t key_after_wait(int ready)
{
    return ready == 0 ? TE_TIMEOUT : TE_END_OF_INPUT;
}

// The next byte of standard input's stream, waiting for it at most
// `seconds` when the stream holds none.
int32_t stream_key(int32_t seconds)
{
    if (te::stream_pending() == 0 && seconds > 0) {
        const int ready = wait_readable(STDIN_FILENO, deadline_after(seconds));
        if (ready <= 0)
            return key_after_wait(ready);
    }
    for (;;) {
        const int key = std::fgetc(stdin);
        if (key != EOF)
            return key;
        if (std::ferror(stdin) == 0 || errno != EINTR)
            return TE_END_OF_INPUT;
        std::clearerr(stdin);
    }
}

// The next byte of the terminal's descriptor.
int32_t descriptor_key(int32_t seconds)
{
    const std::optional<Clock::time_point> deadline = deadline_after(seconds);
    for (;;) {
        const int ready = wait_readable(input_fd, deadline);
        if (ready <= 0)
            return key_after_wait(ready);
        unsigned char byte = 0;
        const ssize_t got = read(input_fd, &byte, 1);
        if (got == 1)
            return byte;
        if (got == 0 || (errno != EINTR && errno != EAGAIN))
            return TE_END_OF_INPUT;
    }
}

class RealTerminal final : public te::Terminal {
public:
    int32_t open(TEENV_INFO *info) override
    {
        if (is_open == 0) {
            const int32_t status = take_terminal();
            if (status != OK)
                return status;
        }
        if (info != nullptr) {
            winsize window{};
            const bool sized = ioctl(output_fd, TIOCGWINSZ, &window) == 0 ||
                               ioctl(input_fd, TIOCGWINSZ, &window) == 0;
            info->delay_constant = 0;
            info->lines = sized ? window.ws_row : 0;
            info->cols = sized ? window.ws_col : 0;
        }
        modes_in_force = forms_modes(kept_modes);
        return put(modes_in_force);
    }

    int32_t restore(int32_t mode) override
    {
        if (is_open == 0)
            return TE_NOT_OPEN;
        modes_in_force = mode == TE_NORMAL ? kept_modes : forms_modes(kept_modes);
        return put(modes_in_force);
    }

    int32_t close() override
    {
        if (is_open == 0)
            return TE_NOT_OPEN;
        const int32_t status = put(kept_modes);
        is_open = 0;
        give_back_signals();
        if (device_fd >= 0)
            ::close(device_fd);
        device_fd = input_fd = output_fd = -1;
        return status;
    }

    int32_t get(int32_t seconds) override
    {
        if (is_open == 0 || (input_fd == STDIN_FILENO && te::stream_pending() > 0))
            return stream_key(seconds);
        return descriptor_key(seconds);
    }

    void drop_input() override
    {
        if (is_open != 0)
            tcflush(input_fd, TCIFLUSH);
        else if (isatty(STDIN_FILENO) == 1)
            tcflush(STDIN_FILENO, TCIFLUSH);
        if (is_open == 0 || input_fd == STDIN_FILENO)
            __fpurge(stdin);
    }

    void send(std::string_view bytes) override
    {
        const int descriptor = is_open != 0 ? output_fd : STDOUT_FILENO;
        std::fflush(stdout);
        while (!bytes.empty()) {
            const ssize_t written = write(descriptor, bytes.data(), bytes.size());
            if (written > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (written < 0 && errno == EAGAIN) {
                pollfd ready{descriptor, POLLOUT, 0};
                poll(&ready, 1, -1);
            } else if (written == 0 || errno != EINTR) {
                return;
            }
        }
    }

private:
    // The terminal's descriptors and modes, the signals and the end of the
    // process taken over: 0 or TE_NOT_TERMINAL.
    static int32_t take_terminal()
    {
        const bool input_terminal = isatty(STDIN_FILENO) == 1;
        const bool output_terminal = isatty(STDOUT_FILENO) == 1;
        int device = -1;
        if (!input_terminal || !output_terminal) {
            device = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (device < 0)
                return TE_NOT_TERMINAL;
        }
        const int input = input_terminal ? STDIN_FILENO : device;
        termios modes{};
        if (tcgetattr(input, &modes) != 0) {
            if (device >= 0)
                ::close(device);
            return TE_NOT_TERMINAL;
        }
        input_fd = input;
        output_fd = output_terminal ? STDOUT_FILENO : device;
        device_fd = device;
        kept_modes = modes;
        modes_in_force = modes;
        static const bool closed_at_exit = PCatexit(close_at_exit) == OK;
        (void)closed_at_exit;
        take_over_signals();
        is_open = 1;
        return OK;
    }
};

}  // namespace

te::Terminal &te::real_terminal()
{
    static RealTerminal terminal;
    return terminal;
}
