/* A child tool for the tests of starting tools: writes its arguments, one
 * a line, into the file $ZRCHILD_LOG names and exits with the status in
 * $ZRCHILD_STATUS (0 when unset). With $ZRCHILD_SIGNAL it ends itself by
 * that signal instead. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    const char *log = getenv("ZRCHILD_LOG");
    if (log != NULL) {
        FILE *file = fopen(log, "w");
        if (file == NULL)
            return 99;
        for (int i = 1; i < argc; ++i)
            fprintf(file, "%s\n", argv[i]);
        fclose(file);
    }
    const char *signal_number = getenv("ZRCHILD_SIGNAL");
    if (signal_number != NULL)
        raise(atoi(signal_number));
    const char *status = getenv("ZRCHILD_STATUS");
    return status != NULL ? atoi(status) : 0;
}
