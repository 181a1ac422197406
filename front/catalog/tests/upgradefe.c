/* upgradefe: the dictionary installer as the tests see it, in the build's
 * installation root only. It appends each of its arguments, one a line, to
 * the file ZR_TEST_UPGRADEFE_LOG names (when set), and exits with the
 * status ZR_TEST_UPGRADEFE_EXIT gives (0 when unset). Exit status 125 when
 * the log cannot be written. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    const char *log = getenv("ZR_TEST_UPGRADEFE_LOG");
    const char *status = getenv("ZR_TEST_UPGRADEFE_EXIT");
    if (log != NULL && log[0] != '\0') {
        FILE *file = fopen(log, "a");
        if (file == NULL)
            return 125;
        for (int i = 1; i < argc; ++i)
            fprintf(file, "%s\n", argv[i]);
        if (fclose(file) != 0)
            return 125;
    }
    return status != NULL && status[0] != '\0' ? atoi(status) : 0;
}
