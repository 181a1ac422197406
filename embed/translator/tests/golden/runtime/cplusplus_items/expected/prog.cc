# include "<files>/eqpname.h"
# include "<files>/eqdefcc.h"
/* The item statements as C++: handler routines given to SET_SQL, and
 * INQUIRE_SQL, GET DATA and PUT DATA with their host values. */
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

int on_error();

int on_error()
{
    return 0;
}

int main()
{
  /* # line 26 "prog.scc" */	/* set_sql */
  {
    ZRsqGdInit(32,SQLSTATE);
    ZRLQshSetHandler(1,on_error);
    ZRLQssSetSqlio(11,(short *)0,1,30,4,&session);
    ZRLQssSetSqlio(47,(short *)0,1,30,4,(char *)ZRLQint(1));
    ZRLQssSetSqlio(3,(short *)0,1,32,0,"dbmserror");
    ZRLQshSetHandler(5,(int (*)())0);
  }
  /* # line 28 "prog.scc" */	/* inquire_sql */
  {
    ZRLQisInqSqlio(&rows_null,1,30,4,&rows,8);
    ZRLQisInqSqlio((short *)0,1,32,256,text,63);
    ZRLQisInqSqlio((short *)0,1,30,4,&session,11);
  }
  /* # line 30 "prog.scc" */	/* get data */
  {
    ZRLQlgd_LoGetData(3,32,1000,segment,999,&seglen,&done);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 32 "prog.scc" */	/* put data */
  {
    ZRLQlpd_LoPutData(3,32,1000,segment,seglen,1);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 33 "prog.scc" */	/* host code */
    return 0;
}
