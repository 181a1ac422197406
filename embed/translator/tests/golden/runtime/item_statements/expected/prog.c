# include "<files>/eqdef.h"
/* The item statements with SQLSTATE declared, blank padding and the
 * end-of-string check: SET_SQL with handlers and values, INQUIRE_SQL,
 * GET DATA with its length and PUT DATA. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  char SQLSTATE[6];
  int session;
  int rows;
  short rows_null;
  char text[257];
  char segment[1000];
  int seglen;
  int done;

int on_error(void);

int on_error(void)
{
    return 0;
}

int main(void)
{
  /* # line 27 "prog.sc" */	/* set_sql */
  {
    ZRsqGdInit(32,SQLSTATE);
    ZRLQshSetHandler(1,on_error);
    ZRLQssSetSqlio(11,(short *)0,1,30,4,&session);
    ZRLQssSetSqlio(47,(short *)0,1,30,4,(char *)ZRLQint(1));
    ZRLQssSetSqlio(3,(short *)0,1,32,0,"dbmserror");
    ZRLQshSetHandler(5,(int (*)())0);
  }
  /* # line 29 "prog.sc" */	/* inquire_sql */
  {
    ZRsqMods(5);
    ZRLQisInqSqlio(&rows_null,1,30,4,&rows,8);
    ZRLQisInqSqlio((short *)0,1,32,256,text,63);
    ZRLQisInqSqlio((short *)0,1,30,4,&session,11);
    ZRsqMods(6);
  }
  /* # line 31 "prog.sc" */	/* get data */
  {
    ZRsqMods(5);
    ZRLQlgd_LoGetData(3,32,1000,segment,999,&seglen,&done);
    ZRsqMods(6);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 33 "prog.sc" */	/* put data */
  {
    ZRsqMods(7);
    ZRLQlpd_LoPutData(3,32,1000,segment,seglen,1);
    ZRsqMods(8);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 34 "prog.sc" */	/* host code */
    return 0;
}
