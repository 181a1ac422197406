/* errorqry: a statement that fails shows its text under a heading that
 * names the source file and the statement's line. The statement sits in
 * an include file, whose name is the same for C and C++. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL WHENEVER SQLERROR CONTINUE;
    EXEC SQL INCLUDE 'failing.inc';
    printf("insert: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    return 0;
}
