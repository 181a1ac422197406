# include "<files>/eqdef.h"
/* Cursors: the declaration writes nothing, each OPEN replays its SELECT
 * (or the name of the prepared statement a cursor is declared for); FETCH,
 * CLOSE and the positioned changes write the cursor calls. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  int x;
  int v;

int main(void)
{
  /* # line 15 "prog.sc" */	/* open */
  {
    ZRsqInit(&sqlca);
    ZRcsOpen("c1",1,20480);
    ZRwritio(0,(short *)0,1,32,0,"select a from t for update of a");
    ZRcsQuery("c1",1,20480);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 16 "prog.sc" */	/* fetch */
  {
    ZRsqInit(&sqlca);
    if (ZRcsRetrieve("c1",1,20480) != 0) {
      ZRcsGetio((short *)0,1,30,4,&x);
      ZRcsERetrieve();
    } /* ZRcsRetrieve */
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 17 "prog.sc" */	/* update */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"update t set a=");
    ZRputdomio((short *)0,1,30,4,&v);
    ZRcsERplace("c1",1,20480);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 18 "prog.sc" */	/* delete */
  {
    ZRsqInit(&sqlca);
    ZRcsDelete("t","c1",1,20480);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 19 "prog.sc" */	/* close */
  {
    ZRsqInit(&sqlca);
    ZRcsClose("c1",1,20480);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 20 "prog.sc" */	/* open */
  {
    ZRsqInit(&sqlca);
    ZRcsOpen("c1",1,20480);
    ZRwritio(0,(short *)0,1,32,0,"select a from t for update of a");
    ZRwritio(0,(short *)0,1,32,0," for readonly ");
    ZRcsQuery("c1",1,20480);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 21 "prog.sc" */	/* close */
  {
    ZRsqInit(&sqlca);
    ZRcsClose("c1",1,20480);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 23 "prog.sc" */	/* open */
  {
    ZRsexec();
    while (ZRnexec() == 0) {
      ZRsqInit(&sqlca);
      ZRexExec(2,"c2",2,11263);
      ZRputdomio((short *)0,1,30,4,&v);
      ZRcsQuery("c2",2,11263);
      if (ZRnexec() == 0) {
        ZRsqInit(&sqlca);
        ZRexDefine(2,"c2",2,11263);
        ZRwritio(0,(short *)0,1,32,0,"select a from t where a=");
        ZRwritio(0,(short *)0,1,32,0," $0=");
        ZRputdomio((short *)0,1,30,4,&v);
        ZRcsRdO(3,(char *)0);
        ZRexDefine(0,"c2",2,11263);
        if (ZRerrtest() == 0) {
          ZRsexec();
        } /* ZRerrtest */
      } /* ZRnexec */
    } /* ZRnexec */
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 24 "prog.sc" */	/* close */
  {
    ZRsqInit(&sqlca);
    ZRcsClose("c2",2,11263);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 26 "prog.sc" */	/* open */
  {
    ZRsqInit(&sqlca);
    ZRcsOpen("c3",3,10238);
    ZRwritio(0,(short *)0,1,32,0,"s");
    ZRwritio(0,(short *)0,1,32,0," for readonly ");
    ZRsqExStmt((char *)0,1);
    ZRputdomio((short *)0,1,30,4,&v);
    ZRcsQuery("c3",3,10238);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 27 "prog.sc" */	/* close */
  {
    ZRsqInit(&sqlca);
    ZRcsClose("c3",3,10238);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 28 "prog.sc" */	/* host code */
    return 0;
}
