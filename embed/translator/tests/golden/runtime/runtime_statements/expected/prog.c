# include "<files>/eqdef.h"
/* The run-time statements that become calls of their own: CALL of a
 * subsystem, SET CONNECTION, ENDDATA, GET DBEVENT, COPY SQLERROR and the
 * printf statement. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  char conn[33];
  char command[80];
  char errbuf[200];
  int rows;
  int seconds;

int on_event(void);

int on_event(void)
{
    return 0;
}

int main(void)
{
  /* # line 25 "prog.sc" */	/* call */
  {
    ZRsqInit(&sqlca);
    ZRutsys(0,"system",(char *)0);
    ZRutsys(1,"command",command);
    ZRutsys(2,(char *)0,(char *)0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
    else if (sqlca.sqlcode == 710) {
      ZRLQesEvStat(1,0);
      on_event();
    }
  }
  /* # line 26 "prog.sc" */	/* call */
  {
    ZRsqInit(&sqlca);
    ZRutsys(0,"report",(char *)0);
    ZRutsys(1,"name","r1");
    ZRutsys(1,"table","t1");
    ZRutsys(2,(char *)0,(char *)0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
    else if (sqlca.sqlcode == 710) {
      ZRLQesEvStat(1,0);
      on_event();
    }
  }
  /* # line 27 "prog.sc" */	/* set connection */
  {
    ZRLQssSetSqlio(13,(short *)0,1,32,0,"c1");
  }
  /* # line 28 "prog.sc" */	/* set connection */
  {
    ZRLQssSetSqlio(13,(short *)0,1,32,0,conn);
  }
  /* # line 29 "prog.sc" */	/* get dbevent */
  {
    ZRsqInit(&sqlca);
    ZRLQesEvStat(0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 30 "prog.sc" */	/* get dbevent */
  {
    ZRsqInit(&sqlca);
    ZRLQesEvStat(0,-1);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 31 "prog.sc" */	/* get dbevent */
  {
    ZRsqInit(&sqlca);
    ZRLQesEvStat(0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 32 "prog.sc" */	/* get dbevent */
  {
    ZRsqInit(&sqlca);
    ZRLQesEvStat(0,seconds);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 33 "prog.sc" */	/* copy SQLERROR */
  {
    ZReqiqio((short *)0,1,32,199,errbuf,"errortext");
  }
  /* # line 34 "prog.sc" */	/* zrprintf */
  {
    QAprintf("%d rows: %s",rows,errbuf,(char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0);
  }
  /* # line 35 "prog.sc" */	/* sql enddata */
  {
    ZRLQled_LoEndData();
  }
  /* # line 36 "prog.sc" */	/* host code */
    return 0;
}
