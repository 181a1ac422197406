# include "<files>/eqdef.h"
/* Errors of the query statements: each is reported and the translation
 * goes on. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  int n;
  struct {
    int a;
    int b;
  } rec;

int main(void)
{
  /* # line 12 "prog.sc" */	/* select */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"select a ...SYNTAX ERROR");
    ZRsyncup((char *)0,0);
  }
  /* # line 13 "prog.sc" */	/* insert */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"insert into t values(");
    ZRputdomio((short *)0,1,30,4,&n);
    ZRwritio(0,(short *)0,1,32,0,", x ...SYNTAX ERROR");
    ZRsyncup((char *)0,0);
  }
  /* # line 14 "prog.sc" */	/* insert */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"insert into t values(");
    ZRputdomio((short *)0,1,30,4,&(rec).a);
    ZRwritio(0,(short *)0,1,32,0,",");
    ZRputdomio((short *)0,1,30,4,&(rec).b);
    ZRwritio(0,(short *)0,1,32,0,"+1)");
    ZRsyncup((char *)0,0);
  }
  /* # line 15 "prog.sc" */	/* select */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(1);
    ZRwritio(0,(short *)0,1,32,0,"select 1 where 1=1");
    ZRretinit((char *)0,0);
    if (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,30,4,&n);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
  }
  /* # line 16 "prog.sc" */	/* delete */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"delete from t where a=1");
    ZRsyncup((char *)0,0);
  }
  /* # line 17 "prog.sc" */	/* endselect */
  {
  }
  /* # line 18 "prog.sc" */	/* delete */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"delete from t where n");
    ZRsyncup((char *)0,0);
  }
  /* # line 19 "prog.sc" */	/* open */
  {
    ZRsqInit(&sqlca);
  }
  /* # line 20 "prog.sc" */	/* host code */
    return 0;
}
