# include "<files>/eqpname.h"
# include "<files>/eqdefcc.h"
// CONNECT and DISCONNECT translated as C++.
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  char db[33];

int main()
{
  /* # line 11 "prog.scc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRLQcnConName("c1");
    ZRsqConnect(0,db,(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 12 "prog.scc" */	/* commit */
  {
    ZRsqInit(&sqlca);
    ZRxact(3);
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 13 "prog.scc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 14 "prog.scc" */	/* host code */
    return 0;
failed:
    return 1;
}
