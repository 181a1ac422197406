# include "<files>/eqdef.h"
/* CONNECT with each of its clauses and WITH options, and the session
 * selections of DISCONNECT. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  char db[33];
  char conn[33];
  char user[33];
  int session;
  int low;

int main(void)
{
  /* # line 16 "prog.sc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRLQcnConName("c1");
    ZRsqConnect(0,"db",(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 17 "prog.sc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRLQcnConName(conn);
    ZRLQsidSessID(2);
    ZRsqUser(user);
    ZRsqConnect(0,db,"-dbms_password","secret","-l","-x",(char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 19 "prog.sc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRsqConnect(0,"db","-remote_system_user","ru","-remote_system_pas\
sword","rp",(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 20 "prog.sc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(2);
    ZRsqConnect(0,"db",(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
    ZRsqParms(0,"highdxid",30,(char *)0,5);
    ZRsqParms(1,"lowdxid",30,(char *)0,low);
    ZRsqParms(2,(char *)0,0,(char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 21 "prog.sc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(2);
    ZRsqConnect(0,"db",(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
    ZRsqParms(0,conn,32,(char *)0,0);
    ZRsqParms(2,(char *)0,0,(char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 22 "prog.sc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRLQsidSessID(session);
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 23 "prog.sc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRLQcnConName("c1");
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 24 "prog.sc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRLQcnConName(conn);
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 25 "prog.sc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRLQsidSessID(-99);
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 26 "prog.sc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 27 "prog.sc" */	/* disconnect */
  {
    ZRsqInit(&sqlca);
    ZRsqDisconnect();
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 28 "prog.sc" */	/* host code */
    return 0;
}
