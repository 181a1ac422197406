// The pseudo-terminal fixture: forkpty for the child, poll and read on the
// master for what it shows, waitpid for its end.
#include "pseudo_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The exit code and signal number are read only when the matching test holds. A child that exits
// with 3 gives true, 3, 0; one ended by SIGKILL gives false, -1, 9.
PseudoTerminal::End end_of(int status)
{
    PseudoTerminal::End end;
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// Never negative, because poll takes a negative timeout as no limit at all. Less than a whole
// millisecond counts as 0, that is, as expired.
int left_of(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// In the child: waits for the test's go-ahead on `start`.
void await_start(int start)
{
    char go = 0;
    // The wait ends on the byte or on end of file, when all write ends of the pipe are closed.
    while (read(start, &go, 1) < 0 && errno == EINTR) {
    }
    close(start);
}

[[noreturn]] void run_body(const std::function<void()> &body, int start)
{
    await_start(start);
    body();
    // _exit skips the flushing of stdio and the exit handlers copied from the test process, so the
    // output is flushed by hand first.
    std::fflush(nullptr);
    _exit(0);
}

// In the session leader: runs the body as a foreground job and ends as the
// job ends; the job's pid goes to the test through `report`.
[[noreturn]] void run_as_job(const std::function<void()> &body, int report, int start)
{
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        close(report);
        run_body(body, start);
    }
    close(start);
    // Set here as well as in the job, so that the group exists before the tcsetpgrp below,
    // whichever process runs first.
    setpgid(job, job);
    // Once the job's group is in the foreground, this process is in the background, and its own
    // tcsetpgrp would stop it with SIGTTOU.
    std::signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, job);
    // Sent only after the job has the foreground. The test gives its go-ahead after reading this
    // pid, so the body cannot start earlier.
    if (write(report, &job, sizeof job) != sizeof job)
        _exit(5);
    close(report);
    int status = 0;
    // Without WUNTRACED a job that is merely stopped does not end this wait.
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        // Dying of the same signal passes the job's end on unchanged to the test's waitpid.
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 6);
}

}  // namespace

// On any failure child_ or body_ stays or becomes -1, so started() is false and the caller has to
// check it.
PseudoTerminal::PseudoTerminal(const std::function<void()> &body, int lines, int columns, As as)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(lines);
    size.ws_col = static_cast<unsigned short>(columns);
    int start[2] = {-1, -1};
    int report[2] = {-1, -1};
    if (pipe(start) != 0)
        return;
    if (as == As::job && pipe(report) != 0) {
        close(start[0]);
        close(start[1]);
        return;
    }
    // Text still buffered here would be copied into the child and written a second time by its
    // flush.
    std::fflush(nullptr);
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
        // If the child kept this end open, it would never see end of file should the test close
        // the pipe without writing.
        close(start[1]);
        if (as == As::job) {
            close(report[0]);
            run_as_job(body, report[1], start[0]);
        }
        run_body(body, start[0]);
    }
    close(start[0]);
    if (child_ < 0) {
        close(start[1]);
        if (as == As::job) {
            close(report[0]);
            close(report[1]);
        }
        return;
    }
    body_ = child_;
    if (as == As::job) {
        // With this copy closed, a leader that dies before reporting gives end of file, and body_
        // becomes -1 instead of the read blocking.
        close(report[1]);
        pid_t job = -1;
        body_ = read(report[0], &job, sizeof job) == sizeof job ? job : -1;
        close(report[0]);
    }
    initial_modes_ = modes();
    if (write(start[1], "g", 1) != 1)
        body_ = -1;
    close(start[1]);
}

PseudoTerminal::~PseudoTerminal()
{
    if (child_ > 0 && !reaped_) {
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    if (master_ >= 0)
        close(master_);
}

void PseudoTerminal::type(std::string_view keys)
{
    while (!keys.empty() && master_ >= 0) {
        // A terminal may take only part of the keys, so the rest is offered again; an error other
        // than EINTR drops what is left.
        const ssize_t written = write(master_, keys.data(), keys.size());
        if (written > 0)
            keys.remove_prefix(static_cast<std::size_t>(written));
        else if (written < 0 && errno != EINTR)
            return;
    }
}

// True does not mean that something arrived: a timeout and an interrupted call return it too.
// Callers that need to know compare the size of shown_.
bool PseudoTerminal::readSome(int milliseconds)
{
    if (master_ < 0)
        return false;
    pollfd ready{master_, POLLIN, 0};
    const int polled = poll(&ready, 1, milliseconds);
    if (polled < 0)
        return errno == EINTR;
    if (polled == 0)
        return true;
    char chunk[512];
    const ssize_t got = read(master_, chunk, sizeof chunk);
    if (got > 0) {
        shown_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
    return got < 0 && errno == EINTR;
}

bool PseudoTerminal::waitFor(std::string_view text, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    // The whole of shown_ is searched, so text split between two reads is found, and text shown
    // before the call matches at once.
    while (shown_.find(text) == std::string::npos) {
        const int left = left_of(deadline);
        if (left == 0 || !readSome(left))
            return false;
    }
    return true;
}

termios PseudoTerminal::modes() const
{
    termios modes{};
    if (master_ >= 0)
        tcgetattr(master_, &modes);
    return modes;
}

void PseudoTerminal::signal(int number) const
{
    // After the reaping the pid may belong to another process, so nothing is sent.
    if (body_ > 0 && !reaped_)
        kill(body_, number);
}

bool PseudoTerminal::waitStopped(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    const std::string stat = "/proc/" + std::to_string(body_) + "/stat";
    while (body_ > 0 && !reaped_) {
        // The state follows the name in parentheses: "pid (name) T ...".
        std::ifstream file(stat);
        std::string line;
        std::getline(file, line);
        // The last parenthesis is taken because the name may contain some itself, as in "12 (a) b)
        // T 1".
        const std::size_t name_end = line.rfind(')');
        if (name_end != std::string::npos && line.compare(name_end + 1, 3, " T ") == 0)
            return true;
        if (left_of(deadline) == 0)
            return false;
        // Reading goes on so that a full terminal cannot block the child. Once the terminal has
        // closed, readSome returns at once and the sleep keeps the loop from spinning.
        if (!readSome(20))
            usleep(20000);
    }
    return false;
}

PseudoTerminal::End PseudoTerminal::wait(std::chrono::milliseconds limit)
{
    End end;
    // The end is reported once: a second call returns the default End, with exited false, status
    // -1 and signal 0.
    if (child_ <= 0 || reaped_)
        return end;
    const Clock::time_point deadline = Clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t got = waitpid(child_, &status, WNOHANG);
        if (got == child_)
            break;
        if (left_of(deadline) == 0) {
            kill(child_, SIGKILL);
            waitpid(child_, &status, 0);
            break;
        }
        if (!readSome(20))
            usleep(20000);   // the terminal is closed: only the end is awaited
    }
    reaped_ = true;
    // What it showed last, up to the terminal's close.
    for (;;) {
        const std::size_t before = shown_.size();
        if (!readSome(50) || shown_.size() == before)
            break;
    }
    return end_of(status);
}

void PseudoTerminal::hangUp()
{
    if (master_ >= 0)
        close(master_);
    // From here on type and readSome do nothing, and modes returns zeroed modes.
    master_ = -1;
}

bool sameModes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}
