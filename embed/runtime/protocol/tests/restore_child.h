// Runs the child program of the hand-over tests in a process of its own,
// for the tests that save an association and check that another program
// takes it back and works on it.
#ifndef EMBED_PROTOCOL_TESTS_RESTORE_CHILD_H
#define EMBED_PROTOCOL_TESTS_RESTORE_CHILD_H

#include <sys/wait.h>
#include <unistd.h>

// Runs the child on the association saved as `name`: it restores it,
// checks that it goes to `database` and runs `statement` and a commit on
// it. Gives the child's exit status (0 when every step went, else the step
// that failed), -1 when it did not start or did not exit.
inline int run_restore_child(const char *name, const char *statement, const char *database)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const char *program = RESTORE_CHILD_PROGRAM;
        ::execl(program, program, name, statement, database, nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

#endif
