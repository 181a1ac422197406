/*
 * Runs a prepared statement, two immediate queries and two calls of procedure tally in sequence,
 * with sqlca carrying each outcome. Every block begins with ZRsqInit(&sqlca), and a negative
 * sqlcode leads to failed and exit status 1, so a later statement runs only if no error was seen
 * before it. Input and output share count and its indicator count_null, so each fetch can change
 * what the next statement sends.
 */
# include "<files>/eqpname.h"
# include "<files>/eqdefcc.h"
// Dynamic SQL and a procedure call, translated as C++.
#include <cstdio>
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */
# include "<files>/eqsqlda.h"
  char query[200];
  int count;
  short count_null;
SQLDA *da;

int main()
{
  /* # line 15 "prog.scc" */	/* prepare */
  {
    ZRsqInit(&sqlca);
    ZRsqPrepare(0,"s1",da,0,query);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 16 "prog.scc" */	/* describe */
  {
    ZRsqInit(&sqlca);
    ZRsqDescribe(0,"s1",da,1);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 17 "prog.scc" */	/* execute */
  {
    ZRsqInit(&sqlca);
    ZRsqExStmt("s1",1);
    ZRputdomio(&count_null,1,30,4,&count);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 18 "prog.scc" */	/* execute immediate */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(3);
    ZRsqMods(1);
    ZRsqExImmed(query);
    ZRretinit((char *)0,0);
    // An if rather than a loop, so at most one row is fetched, here through the descriptor da;
    // ZRsqFlush follows whether or not a row came.
    if (ZRnextget() != 0) {
      ZRcsDaGet(0,da);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 19 "prog.scc" */	/* execute immediate */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(3);
    ZRsqMods(1);
    ZRsqExImmed("select count(*) from t");
    ZRretinit((char *)0,0);
    if (ZRnextget() != 0) {
      ZRgetdomio(&count_null,1,30,4,&count);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 20 "prog.scc" */	/* execute procedure */
  {
    ZRsqInit(&sqlca);
    ZRLQpriProcInit(2,"tally");
    // Values travel by pointer, so the literal goes through ZRLQint, while a variable such as
    // count passes its own address.
    ZRLQprvProcValio("n",0,(short *)0,1,30,4,(char *)ZRLQint(1));
    ZRLQprvProcValio("f",0,(short *)0,1,31,8,(char *)ZRLQdbl(2.5));
    ZRLQprvProcValio("s",0,(short *)0,1,32,0,"x");
    ZRLQprvProcValio("z",0,(short *)0,0,-50,1,0);
    ZRLQprvProcValio("total",1,&count_null,1,30,4,&count);
    ZRsqMods(1);
    while (ZRLQprsProcStatus() != 0) {
      if (sqlca.sqlcode < 0) {
        // ZRbreak must come before the goto, which leaves the status loop before ZRLQprsProcStatus
        // has returned 0.
        ZRbreak();
        goto failed;
      }
    } /* ZRLQprsProcStatus */
    if (ZRnextget() != 0) {
      ZRgetdomio(&count_null,1,30,4,&count);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    ZReqiqio((short *)0,1,30,4,&count,"zrret");
  }
  /* # line 22 "prog.scc" */	/* execute procedure */
  {
    ZRsqInit(&sqlca);
    ZRLQpriProcInit(2,"tally");
    ZRsqDaIn(0,da);
    while (ZRLQprsProcStatus() != 0) {
      if (sqlca.sqlcode < 0) {
        ZRbreak();
        goto failed;
      }
    } /* ZRLQprsProcStatus */
  }
  /* # line 23 "prog.scc" */	/* host code */
    std::printf("%d\n", count);
    return 0;
failed:
    return 1;
}
