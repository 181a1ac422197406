// Starting a program and waiting for it: posix_spawn with an argument
// vector, so that a program that cannot be started is told apart from one
// that ran and failed, and no text passes through a shell.
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <csignal>

#include <spawn.h>
#include <sys/wait.h>

// Starts one child program, blocks until it ends and hands back a ChildOutcome that describe can
// put into words. words_of turns a command text into an argument vector, and describe_error copies
// a status, an errno and a text into the caller's error block. Nothing is kept between calls, but
// an interactive run changes the whole process's SIGINT and SIGQUIT actions until it returns.
extern char **environ;

namespace portlayer {

std::string ChildOutcome::describe() const
{
    // The order of the tests matters: errnum is read only when started is false, and status is an
    // exit status or a signal number depending on exited.
    if (!started)
        return std::string("could not be started: ") + std::strerror(errnum);
    if (exited)
        return "exited with status " + std::to_string(status);
    const char *name = ::strsignal(status);
    return "was ended by signal " + std::to_string(status) +
           (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

namespace {

// While an interactive child runs, the terminal's interrupt and quit keys
// are its own: the parent ignores them and takes its handlers back after.
class InterruptsIgnored {
public:
    explicit InterruptsIgnored(bool on) : on_(on)
    {
        if (!on_)
            return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
    }
    InterruptsIgnored(const InterruptsIgnored &) = delete;
    InterruptsIgnored &operator=(const InterruptsIgnored &) = delete;
    ~InterruptsIgnored()
    {
        if (!on_)
            return;
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }

private:
    bool on_;
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
};

}  // namespace

ChildOutcome run_and_wait(const std::string &path, const std::vector<std::string> &arguments,
                          Start start)
{
    const bool interactive = start == Start::interactive;
    ChildOutcome outcome;
    // Constructed before the spawn and destroyed on each return, so a failed start also puts the
    // caller's signal actions back.
    const InterruptsIgnored ignored(interactive);
    std::vector<char *> vector;
    vector.reserve(arguments.size() + 1);
    // The vector borrows the strings' own buffers, so `arguments` must stay unchanged until the
    // spawn call returns.
    for (const std::string &argument : arguments)
        vector.push_back(const_cast<char *>(argument.c_str()));
    vector.push_back(nullptr);
    pid_t child = -1;
    // An interactive child gets the default handling of the keys its
    // parent ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, so without this the child would inherit the
    // parent's SIG_IGN.
    if (interactive) {
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    const int failed = start != Start::exact
                           ? ::posix_spawnp(&child, path.c_str(), nullptr, &attributes, vector.data(), environ)
                           : ::posix_spawn(&child, path.c_str(), nullptr, &attributes, vector.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // The spawn functions return the error number itself and need not set errno.
    if (failed != 0) {
        outcome.errnum = failed;
        return outcome;
    }
    outcome.started = true;
    int status = 0;
    pid_t waited;
    // A signal handler that runs during the wait can end it with EINTR; waiting again keeps the
    // child from being left unreaped.
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) {
        outcome.started = false;
        outcome.errnum = errno;
        return outcome;
    }
    outcome.exited = WIFEXITED(status);
    // An exit with 3 gives exited true and status 3; a death by SIGKILL gives exited false and
    // status 9.
    outcome.status = outcome.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return outcome;
}

std::vector<std::string> words_of(std::string_view command)
{
    // "lpr  -h " gives "lpr" and "-h"; blank or empty text gives no words, and quotes have no
    // special meaning.
    std::vector<std::string> words;
    for (;;) {
        const size_t first = command.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return words;
        command.remove_prefix(first);
        const size_t end = command.find_first_of(" \t");
        words.emplace_back(command.substr(0, end));
        if (end == std::string_view::npos)
            return words;
        command.remove_prefix(end);
    }
}

void describe_error(CL_ERR_DESC *error, int32_t status, int errnum, const std::string &text)
{
    if (error == nullptr)
        return;
    error->intern = status;
    error->errnum = errnum;
    // Longer text is cut to leave one byte for the NUL.
    const size_t size = std::min(text.size(), sizeof error->moreinfo - 1);
    std::memcpy(error->moreinfo, text.data(), size);
    error->moreinfo[size] = '\0';
}

}  // namespace portlayer
