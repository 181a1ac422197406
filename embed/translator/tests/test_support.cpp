// Helpers of the translator's tests; see test_support.h.
#include "test_support.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codegen/arguments.h"
#include "codegen/labels.h"

namespace esqltest {
namespace {

// Diverts output into strings, runs a child program with a chosen input, and puts the translator's
// globals back to a known state. The two capture classes work by scope: the constructor redirects
// and the destructor restores. Generated code arrives one character at a time through collect() in
// this string, which all CapturedCode objects share, so a new object empties what an earlier one
// gathered. run_esql() forks, feeds the input, gathers both outputs through drain() while it
// waits, and returns them with the exit status.
std::string code_text;
void collect(char c) { code_text += c; }

// Appends what `fd` holds; notes when it has closed.
void drain(int fd, std::string &into, bool &open)
{
    std::array<char, 4096> buffer;
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    // An interrupted or not yet ready read leaves the stream open for another try. Other errors
    // count as closed, such as the EIO that Linux gives on a terminal's master side once the
    // child's side is gone.
    if (n > 0)
        into.append(buffer.data(), static_cast<std::size_t>(n));
    else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
        open = false;
}

}  // namespace

CapturedStdout::CapturedStdout()
{
    // Text still buffered from before must reach the old standard output, or it would turn up in
    // the capture.
    std::fflush(stdout);
    file_ = std::tmpfile();
    saved_ = dup(fileno(stdout));
    dup2(fileno(file_), fileno(stdout));
}

CapturedStdout::~CapturedStdout()
{
    // Flushed while descriptor 1 is still the file; after the dup2 the captured rest would go to
    // the real output.
    std::fflush(stdout);
    dup2(saved_, fileno(stdout));
    close(saved_);
    std::fclose(file_);
}

std::string CapturedStdout::text()
{
    std::fflush(stdout);
    std::string result;
    // Standard output and file_ share one file offset. Reading through to the end puts it back
    // behind the last byte, so later output is appended and another call returns everything since
    // the start.
    std::rewind(file_);
    int c;
    while ((c = std::fgetc(file_)) != EOF)
        result += static_cast<char>(c);
    return result;
}

std::string without_addresses(std::string text)
{
    // The search resumes at `at + 1` to get past the "0x" just written back. "p=0x1f2e, q=0x9"
    // becomes "p=0x#, q=0x#".
    for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 1)) {
        std::size_t end = at + 2;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) != 0)
            ++end;
        text.replace(at, end - at, "0x#");
    }
    return text;
}

CapturedCode::CapturedCode()
{
    code_text.clear();
    record_ = {collect, 0, 0};
    previous_ = out_switch(&record_);
}

CapturedCode::~CapturedCode() { out_switch(previous_); }

// Refers to the shared string, so a caller that needs the text after clear() or the next capture
// must copy it.
const std::string &CapturedCode::text() const { return code_text; }

void CapturedCode::clear()
{
    code_text.clear();
    record_.o_col = 0;
    record_.o_lastch = 0;
}

std::filesystem::path fresh_directory()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("esqltest-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        // A name already taken gives false and another number is tried; other failures throw, so
        // the loop cannot spin on them.
        if (std::filesystem::create_directory(candidate))
            return candidate;
    }
}

std::string read_file(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_file(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

std::string files_directory() { return ZR_FILES_DIR; }

Run run_esql(const std::filesystem::path &directory, const std::vector<std::string> &arguments,
             const RunOptions &options)
{
    Run run;
    int out_pipe[2];
    int err_pipe[2];
    int in_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(in_pipe) != 0)
        return run;
    // Stays -1 unless the input is a terminal, and the code below tests it for that.
    int terminal = -1;
    int terminal_child = -1;
    if (options.input == Input::Terminal && openpty(&terminal, &terminal_child, nullptr, nullptr, nullptr) != 0)
        return run;

    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (options.input == Input::Terminal) {
            setsid();
            dup2(terminal_child, 0);
            dup2(terminal_child, 1);
            dup2(terminal_child, 2);
        } else {
            if (options.input == Input::DevNull) {
                const int null = open("/dev/null", O_RDONLY);
                dup2(null, 0);
            } else {
                dup2(in_pipe[0], 0);
            }
            dup2(out_pipe[1], 1);
            dup2(err_pipe[1], 2);
        }
        // This also closes the child's copy of the write end of its own input pipe. With that copy
        // open, the program would never see end of input.
        for (int fd = 3; fd < 256; ++fd)
            close(fd);
        if (chdir(directory.c_str()) != 0)
            _exit(126);
        // putenv() keeps the pointer instead of copying, which works because the strings in
        // `options` last until the exec.
        for (const std::string &setting : options.environment)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> argv;
        std::string program = options.program;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string &argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // No search along PATH is made, and a relative program path is resolved in `directory`,
        // after the chdir. Status 127 tells a failed exec from the 126 of a failed chdir.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held these write ends, its own reads could never reach end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    close(in_pipe[0]);
    if (terminal_child >= 0)
        close(terminal_child);

    // Standard input: text then end of input, closed at once, or left open.
    if (options.input == Input::Text) {
        const ssize_t ignored = write(in_pipe[1], options.text.data(), options.text.size());
        (void)ignored;
        close(in_pipe[1]);
        // Marks the end as closed so that the cleanup does not close the number a second time.
        in_pipe[1] = -1;
    } else if (options.input == Input::ClosedPipe) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
    }

    const int out_fd = terminal >= 0 ? terminal : out_pipe[0];
    bool out_open = true;
    bool err_open = terminal < 0;
    // `answered` is the offset in run.out behind the last prompt served, `next_answer` the offset
    // of the next reply. With answers "\nq\n" the first prompt gets "\n" and moves next_answer to
    // 1; the second gets "q\n" and moves it to 3.
    std::size_t answered = 0;
    std::size_t next_answer = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    int status = 0;
    bool exited = false;
    while (!exited) {
        std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_pipe[0], POLLIN, 0}}};
        // The 50 ms limit keeps the loop turning for a silent program, so its exit and the
        // deadline are still noticed.
        poll(fds.data(), 2, 50);
        if (out_open && (fds[0].revents & (POLLIN | POLLHUP)) != 0)
            drain(out_fd, run.out, out_open);
        if (err_open && (fds[1].revents & (POLLIN | POLLHUP)) != 0)
            drain(err_pipe[0], run.err, err_open);
        // On the terminal, each prompt of the pager gets the next answer.
        if (terminal >= 0 && next_answer < options.answers.size()) {
            const std::string prompt = "-- more --";
            std::size_t found = run.out.find(prompt, answered);
            if (found != std::string::npos) {
                answered = found + prompt.size();
                const std::size_t end = options.answers.find('\n', next_answer);
                const std::string reply = options.answers.substr(next_answer, end - next_answer + 1);
                next_answer = end == std::string::npos ? options.answers.size() : end + 1;
                const ssize_t ignored = write(terminal, reply.data(), reply.size());
                (void)ignored;
            }
        }
        // Again at every turn until the program ends: an interrupt that
        // comes just before it waits for input is only noted.
        if (!options.interrupt_after.empty() && run.out.find(options.interrupt_after) != std::string::npos)
            kill(child, SIGINT);
        if (waitpid(child, &status, WNOHANG) == child)
            exited = true;
        else if (std::chrono::steady_clock::now() > deadline) {
            run.timed_out = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
    }
    // What is left after the exit.
    for (int i = 0; i < 20 && out_open; ++i) {
        pollfd fd{out_fd, POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0)
            break;
        drain(out_fd, run.out, out_open);
    }
    for (int i = 0; i < 20 && err_open; ++i) {
        pollfd fd{err_pipe[0], POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0)
            break;
        drain(err_pipe[0], run.err, err_open);
    }
    // A program ended by a signal or by the time-out keeps the status -1.
    if (!run.timed_out && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (in_pipe[1] >= 0)
        close(in_pipe[1]);
    if (terminal >= 0)
        close(terminal);
    return run;
}

// These globals outlive a test, so a fixture calls this first and then sets what differs.
void reset_state()
{
    eq->lang = EQ_C;
    eq->line = 0;
    eq->filename = "prog";
    eq->ext = "sc";
    eq->infile = stdin;
    eq->outfile = stdout;
    eq->listfile = nullptr;
    eq->dumpfile = stdout;
    eq->eq_flags = 0;
    eq_private = 0;
    gr_mechanism(0);
    eq->in_ext = "sc";
    eq->out_ext = "c";
    arg_free();
    lbl_labels = {};
    lbl_index = 0;
}

}  // namespace esqltest
