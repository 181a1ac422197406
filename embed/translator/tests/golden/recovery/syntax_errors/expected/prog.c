# include "<files>/eqdef.h"
/* Syntax errors: each is reported once, a half-built query is closed as
 * broken, and the statements after it translate normally. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

int main(void)
{
  /* # line 7 "prog.sc" */	/* create table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"create table t(a integer ...SYNTAX \
ERROR");
    ZRsyncup((char *)0,0);
  }
  /* # line 8 "prog.sc" */	/* commit */
  {
    ZRsqInit(&sqlca);
    ZRxact(3);
  }
  /* # line 10 "prog.sc" */	/* commit */
  {
    ZRsqInit(&sqlca);
    ZRxact(3);
  }
  /* # line 11 "prog.sc" */	/* commit */
  {
    ZRsqInit(&sqlca);
    ZRxact(3);
  }
  /* # line 12 "prog.sc" */	/* host code */
    return 0;
}
