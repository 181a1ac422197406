/* Runs a piece of a test in a child process, for behaviour that ends the
 * process or runs at its end: the child's standard output goes to a file,
 * and the parent gets that output and the exit status. */
#ifndef EMBED_RUNTIME_TESTS_CHILD_PROCESS_H
#define EMBED_RUNTIME_TESTS_CHILD_PROCESS_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

// Runs `body` in a child that exits with 0 when the body returns; gives its
// output and exit status (-1 when it did not exit).
template <class Body>
std::pair<std::string, int> run_in_child(Body body)
{
    FILE *out = std::tmpfile();
    if (out == nullptr)
        return {"", -1};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string text;
    std::rewind(out);
    char chunk[4096];
    for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
        text.append(chunk, count);
    std::fclose(out);
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

#endif
