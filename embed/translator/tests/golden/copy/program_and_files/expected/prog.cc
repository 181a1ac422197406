# include "<files>/eqpname.h"
# include "<files>/eqdefcc.h"
/* COPY TABLE to and from the program through its copy handlers, and to and
 * from files named by a string and by a character variable. */
#include <stdio.h>

# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  char file_name[64];

/* Each row copied out of the table. */
static int take_row(int *length, char *row, int *count)
{
    (void)count;
    printf("%.*s\n", *length, row);
    return 0;
}

/* No rows to copy in. */
static int give_row(int *length, char *row, int *count)
{
    (void)length;
    (void)row;
    *count = 0;
    return 0;
}

int copy_all(void)
{
  /* # line 31 "prog.scc" */	/* copy table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "copy table parts(num=c0tab, name=varchar(0)nl with null('-'))int\
o program with copyhandler=take_row");
    ZRLQshSetHandler(12,take_row);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 33 "prog.scc" */	/* copy table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "copy table parts(num=c0tab, name=c0nl)from program with copyhand\
ler=give_row, rollback=disabled");
    ZRLQshSetHandler(12,give_row);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 35 "prog.scc" */	/* copy table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"copy table parts()into 'parts.dat'");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 36 "prog.scc" */	/* host code */
    sprintf(file_name, "parts.%d", 2);
  /* # line 37 "prog.scc" */	/* copy table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "copy table parts(num=integer, name=char(20))from ");
    ZRputdomio((short *)0,1,32,0,file_name);
    ZRwritio(0,(short *)0,1,32,0,"with on_error=continue");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 38 "prog.scc" */	/* host code */
    return 0;
failed:
    return 1;
}
