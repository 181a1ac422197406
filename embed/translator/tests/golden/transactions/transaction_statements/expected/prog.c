# include "<files>/eqdef.h"
/* The transaction statements as run-time calls, and the savepoint forms
 * sent to the server as text. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  int low;

int main(void)
{
  /* # line 13 "prog.sc" */	/* savepoint */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"savepoint first");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 14 "prog.sc" */	/* rollback */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"rollback to first");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 15 "prog.sc" */	/* rollback */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"rollback work to first");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 16 "prog.sc" */	/* commit */
  {
    ZRsqInit(&sqlca);
    ZRxact(3);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 17 "prog.sc" */	/* commit */
  {
    ZRsqInit(&sqlca);
    ZRxact(3);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 18 "prog.sc" */	/* rollback */
  {
    ZRsqInit(&sqlca);
    ZRxact(2);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 19 "prog.sc" */	/* set transaction */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "set transaction isolation level read committed, read write");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 20 "prog.sc" */	/* prepare to commit */
  {
    ZRsqInit(&sqlca);
    ZRsqTPC(1,low);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 21 "prog.sc" */	/* host code */
    return 0;
failed:
    return 1;
}
