/* The include statements: the communications and descriptor areas, and
 * a file of the program's own, translated beside it and included. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;
EXEC SQL INCLUDE SQLDA;
EXEC SQL INCLUDE 'defs';

int main(void)
{
    EXEC SQL WHENEVER SQLERROR CALL sqlprint;
    open_database();
    printf("%d\n", sqlca.sqlcode);
    return 0;
}
