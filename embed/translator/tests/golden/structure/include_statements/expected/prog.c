# include "<files>/eqdef.h"
/* The include statements: the communications and descriptor areas, and
 * a file of the program's own, translated beside it and included. */
#include <stdio.h>

# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */
# include "<files>/eqsqlda.h"
# include "defs.c"


int main(void)
{
  /* # line 12 "prog.sc" */	/* host code */
    open_database();
    printf("%d\n", sqlca.sqlcode);
    return 0;
}
