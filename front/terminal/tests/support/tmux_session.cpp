// The tmux harness: each tmux command is its own process (posix_spawnp,
// no shell), run on this session's socket with the plain environment, its
// output read through a pipe.
#include "tmux_session.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Starts a program inside a private tmux server, types into it and reads back what it shows and
// how it ended. The constructor makes a directory for the socket, the configuration and the end
// file, then starts the session; input, captures and pane queries all go through tmux(), which
// spawns one client process on that socket and waits for it. The program's end takes another path:
// the recording shell writes it into the end file, which ended() reads without asking tmux. The
// two waiting methods poll these sources until a shared time limit. The destructor kills the
// server before it removes the directory.
constexpr const char *kSession = "zr";
constexpr auto kPoll = std::chrono::milliseconds(20);
// Long enough for a program under the sanitizers on a loaded machine; a
// passing test waits only as long as its program takes.
constexpr auto kPatience = std::chrono::seconds(30);

// Runs the program ("$@" after the end file $1), writes its end into the
// file and ends as it ended.
constexpr const char *kRecordingShell =
    "end=$1; shift; \"$@\"; status=$?; echo $status > \"$end\"; "
    "if [ $status -gt 128 ] && [ $status -lt 193 ]; then kill -s \"$(kill -l $status)\" $$; fi; "
    "exit $status";

// With remain-on-exit the pane outlives its program, so the last screen can still be captured and
// the server does not go away with its only session.
constexpr const char *kConfiguration =
    "set -g default-terminal tmux-256color\n"
    "set -g escape-time 0\n"
    "set -g remain-on-exit on\n"
    "set -g status off\n"
    "set -g default-size 80x24\n";

// The environment the server starts with.
std::vector<std::string> plain_environment(const std::vector<std::string> &given)
{
    // Built from nothing, so other variables of the test's own process do not leak in. An unset
    // variable is left out, not passed as empty.
    std::vector<std::string> environment;
    for (const char *name : {"PATH", "HOME"}) {
        const char *value = std::getenv(name);
        if (value != nullptr)
            environment.push_back(std::string(name) + "=" + value);
    }
    environment.emplace_back("LANG=C.UTF-8");
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char *value = std::getenv(name);
        if (value != nullptr)
            environment.push_back(std::string(name) + "=" + value);
    }
    environment.insert(environment.end(), given.begin(), given.end());
    return environment;
}

std::vector<char *> pointers(std::vector<std::string> &texts)
{
    // The list points into the strings of `texts`, which must stay alive and unchanged while it is
    // used. The closing null is the end mark that posix_spawnp expects of both argv and envp.
    std::vector<char *> list;
    for (std::string &text : texts)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// Runs `arguments` (the program first) with `environment`; its standard
// output, its standard error appended to `errors`.
std::string run(std::vector<std::string> arguments, std::vector<std::string> environment,
                int &status, std::string &errors)
{
    // Stays -1 unless the child exits by itself: a failed pipe, a failed start and a death by
    // signal all read as -1.
    status = -1;
    int out[2];
    int err[2];
    // Close-on-exec keeps the pipes' own descriptors out of the child; the copies that adddup2
    // makes on its standard output and error stay open there.
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> envp = pointers(environment);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends before reading, or the reads below would never see the
    // end of the output.
    close(out[1]);
    close(err[1]);
    std::string output;
    std::string error_text;
    if (spawned == 0) {
        // tmux writes little: read the output, then the errors.
        char chunk[4096];
        for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;)
            output.append(chunk, static_cast<std::size_t>(got));
        for (ssize_t got; (got = read(err[0], chunk, sizeof chunk)) > 0;)
            error_text.append(chunk, static_cast<std::size_t>(got));
        // Waiting comes after the reading, since a child blocked on a full pipe could not exit.
        int waited = 0;
        if (waitpid(child, &waited, 0) == child && WIFEXITED(waited))
            status = WEXITSTATUS(waited);
    } else {
        // posix_spawnp returns the error number, so strerror takes `spawned` and not errno.
        error_text = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    }
    close(out[0]);
    close(err[0]);
    errors += error_text;
    return output;
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string> &command,
                         const std::vector<std::string> &environment)
    : environment_(plain_environment({}))
{
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/zrtmux.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        ADD_FAILURE() << "no directory for the tmux server: " << std::strerror(errno);
        return;
    }
    directory_ = pattern;
    socket_ = directory_ + "/s";
    end_file_ = directory_ + "/end";
    const std::string configuration = directory_ + "/tmux.conf";
    // The temporary stream is closed at the end of this statement, so the configuration is
    // complete on disk before tmux reads it.
    std::ofstream(configuration) << kConfiguration;
    std::vector<std::string> arguments = {"tmux", "-S", socket_, "-f", configuration,
                                          "new-session", "-d", "-s", kSession, "-x", "80",
                                          "-y", "24"};
    // The given variables reach the session through -e options; environment_, used for each tmux
    // client, holds only the plain ones.
    for (const std::string &variable : environment) {
        arguments.emplace_back("-e");
        arguments.push_back(variable);
    }
    // After -c and its script, "recorded" becomes the shell's $0 and the end file $1. The command
    // follows as $2 onwards, and the script's shift leaves it as "$@", so an argument such as "a
    // b" stays one argument without quoting.
    arguments.insert(arguments.end(),
                     {"--", "/bin/sh", "-c", kRecordingShell, "recorded", end_file_});
    arguments.insert(arguments.end(), command.begin(), command.end());
    int status = -1;
    std::string errors;
    run(arguments, environment_, status, errors);
    started_ = status == 0;
    if (!started_)
        ADD_FAILURE() << "tmux did not start the session (status " << status << "): " << errors;
}

TmuxSession::~TmuxSession()
{
    if (started_)
        tmux({"kill-server"});
    if (!directory_.empty()) {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

std::string TmuxSession::tmux(const std::vector<std::string> &arguments, int *status)
{
    std::vector<std::string> full = {"tmux", "-S", socket_};
    full.insert(full.end(), arguments.begin(), arguments.end());
    int ended = -1;
    std::string errors;
    std::string output = run(full, environment_, ended, errors);
    // A caller that passes `status` judges the result itself; without it a nonzero end fails the
    // test.
    if (status != nullptr)
        *status = ended;
    else if (ended != 0)
        ADD_FAILURE() << "tmux " << arguments.front() << " failed (status " << ended
                      << "): " << errors;
    return output;
}

void TmuxSession::keys(std::initializer_list<std::string_view> names)
{
    std::vector<std::string> arguments = {"send-keys", "-t", kSession};
    for (std::string_view name : names)
        arguments.emplace_back(name);
    tmux(arguments);
}

void TmuxSession::hex(std::string_view bytes)
{
    std::vector<std::string> arguments = {"send-keys", "-t", kSession, "-H"};
    for (std::size_t at = 0; at < bytes.size();) {
        // The last group has no blank after it, so npos is cut to the size. For "1b 4f 50" the
        // groups start at 0, 3 and 6, and `at` then becomes 9, which ends the loop. Repeated
        // blanks give empty groups, which are skipped.
        const std::size_t blank = std::min(bytes.find(' ', at), bytes.size());
        if (blank > at)
            arguments.emplace_back(bytes.substr(at, blank - at));
        at = blank + 1;
    }
    tmux(arguments);
}

void TmuxSession::text(std::string_view literal)
{
    // With -l the text "Enter" is typed as five letters, where keys() would press the key.
    tmux({"send-keys", "-t", kSession, "-l", std::string(literal)});
}

std::string TmuxSession::screen() { return tmux({"capture-pane", "-p", "-t", kSession}); }

std::string TmuxSession::screenWithAttributes()
{
    return tmux({"capture-pane", "-p", "-e", "-t", kSession});
}

bool TmuxSession::waitFor(std::string_view wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string shown;
    for (;;) {
        // The screen is read before the clock is checked, so there is at least one look. Captured
        // rows are separated by newlines, so text that runs over two rows matches only if `wanted`
        // has the newline too.
        shown = screen();
        if (shown.find(wanted) != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(kPoll);
    }
    ADD_FAILURE() << "\"" << wanted << "\" did not show within 10 s; the screen shows:\n" << shown;
    return false;
}

std::optional<TmuxSession::End> TmuxSession::ended()
{
    std::ifstream file(end_file_);
    int recorded = -1;
    // A file that does not exist yet, or is still empty, has no number to read and counts as still
    // running.
    if (!(file >> recorded))
        return std::nullopt;
    End end;
    // The same range as in the recording shell: 139 gives signal 11 and leaves status at -1, while
    // 3 gives status 3 and signal 0.
    if (recorded > 128 && recorded < 193)
        end.signal = recorded - 128;
    else
        end.status = recorded;
    return end;
}

std::optional<TmuxSession::End> TmuxSession::waitForEnd()
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        if (std::optional<End> end = ended())
            return end;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(kPoll);
    }
    ADD_FAILURE() << "the program did not end within 10 s; the screen shows:\n" << screen();
    return std::nullopt;
}

pid_t TmuxSession::panePid()
{
    return static_cast<pid_t>(
        std::atoi(tmux({"display-message", "-p", "-t", kSession, "#{pane_pid}"}).c_str()));
}

pid_t TmuxSession::processNamed(std::string_view name)
{
    // Searches the pane's process tree from the shell down, the shell included. The kernel cuts
    // comm to 15 characters, so a longer `name` cannot match.
    std::vector<pid_t> pending = {panePid()};
    while (!pending.empty()) {
        const pid_t process = pending.back();
        pending.pop_back();
        std::string comm;
        // A process that has gone meanwhile leaves comm empty and adds no children, so the search
        // just moves on.
        std::getline(std::ifstream("/proc/" + std::to_string(process) + "/comm"), comm);
        if (comm == name)
            return process;
        std::ifstream children("/proc/" + std::to_string(process) + "/task/" +
                               std::to_string(process) + "/children");
        for (pid_t child; children >> child;)
            pending.push_back(child);
    }
    return 0;
}

std::string TmuxSession::paneTty()
{
    std::string tty = tmux({"display-message", "-p", "-t", kSession, "#{pane_tty}"});
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == '\r'))
        tty.pop_back();
    return tty;
}
