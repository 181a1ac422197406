/* Runs a program as its own child and writes the child's peak resident set
 * (KB, from wait4) to a report file, then ends as the child did. The
 * benchmark starts translators through it because a child spawned straight
 * from the benchmark inherits the benchmark's own high-water mark.
 * Usage: measure_child <report file> <program> [arguments...] */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: measure_child <report file> <program> [arguments...]\n");
        return 125;
    }
    pid_t pid = fork();
    if (pid < 0) {
        fprintf(stderr, "measure_child: cannot fork: %s\n", strerror(errno));
        return 125;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        fprintf(stderr, "measure_child: cannot run %s: %s\n", argv[2], strerror(errno));
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            fprintf(stderr, "measure_child: cannot wait: %s\n", strerror(errno));
            return 125;
        }
    }
    FILE *report = fopen(argv[1], "w");
    if (report == NULL || fprintf(report, "%ld\n", usage.ru_maxrss) < 0 || fclose(report) != 0) {
        fprintf(stderr, "measure_child: cannot write %s\n", argv[1]);
        return 125;
    }
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
