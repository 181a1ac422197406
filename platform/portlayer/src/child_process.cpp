// Starting a program and waiting for it: posix_spawn with an argument
// vector, so that a program that cannot be started is told apart from one
// that ran and failed, and no text passes through a shell.
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace portlayer {

std::string ChildOutcome::describe() const
{
    if (!started)
        return std::string("could not be started: ") + std::strerror(errnum);
    if (exited)
        return "exited with status " + std::to_string(status);
    return "was ended by signal " + std::to_string(status);
}

ChildOutcome run_and_wait(const std::string &path, const std::vector<std::string> &arguments)
{
    ChildOutcome outcome;
    std::vector<char *> vector;
    vector.reserve(arguments.size() + 1);
    for (const std::string &argument : arguments)
        vector.push_back(const_cast<char *>(argument.c_str()));
    vector.push_back(nullptr);
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, vector.data(), environ);
    if (failed != 0) {
        outcome.errnum = failed;
        return outcome;
    }
    outcome.started = true;
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) {
        outcome.started = false;
        outcome.errnum = errno;
        return outcome;
    }
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return outcome;
}

void describe_error(CL_ERR_DESC *error, int32_t status, int errnum, const std::string &text)
{
    if (error == nullptr)
        return;
    error->intern = status;
    error->errnum = errnum;
    const size_t size = std::min(text.size(), sizeof error->moreinfo - 1);
    std::memcpy(error->moreinfo, text.data(), size);
    error->moreinfo[size] = '\0';
}

}  // namespace portlayer
