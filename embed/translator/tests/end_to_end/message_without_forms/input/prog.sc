/* A MESSAGE statement with the forms system not started: the text goes
 * to standard output with a newline, so that a program runs without a
 * terminal form. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC FRS MESSAGE 'no forms here';
    EXEC FRS MESSAGE 'second line';
    printf("done\n");
    return 0;
}
