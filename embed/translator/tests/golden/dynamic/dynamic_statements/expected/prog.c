/*
 * Takes s1 from prepare through describe to execute, then runs immediate statements, procedure
 * calls and direct statements one after another. Each block resets sqlca with ZRsqInit, sends its
 * text and values, and completes the exchange before sqlcode is read. Outside the procedure calls,
 * 100 jumps to none and a negative code to failed; the procedure calls test only for a negative
 * code, inside their status loops.
 */
# include "<files>/eqdef.h"
/* Dynamic SQL, procedure calls and the direct statements. */
#include <stdio.h>
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */
# include "<files>/eqsqlda.h"
  char query[200];
  char statement_name[33];
  int id;
  int result;
  short id_null;
SQLDA *da;

int main(void)
{
  /* # line 18 "prog.sc" */	/* prepare */
  {
    ZRsqInit(&sqlca);
    /* No descriptor is passed here, so s1 is described separately below; the next prepare passes
       da along with the statement text. */
    ZRsqPrepare(0,"s1",(char *)0,0,query);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 19 "prog.sc" */	/* prepare */
  {
    ZRsqInit(&sqlca);
    /* The backslash joins the two source lines inside the literal, so its second line must start
       at the left margin or the indent would become part of the SQL. */
    ZRsqPrepare(0,statement_name,da,1,"select name from t where kind \
= 'x'");
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 21 "prog.sc" */	/* describe */
  {
    ZRsqInit(&sqlca);
    ZRsqDescribe(0,"s1",da,2);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 22 "prog.sc" */	/* execute */
  {
    ZRsqInit(&sqlca);
    ZRsqExStmt("s1",1);
    /* Values follow in the order of the statement's parameters, id first and then result with
       id_null as its indicator. */
    ZRputdomio((short *)0,1,30,4,&id);
    ZRputdomio(&id_null,1,30,4,&result);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 23 "prog.sc" */	/* execute */
  {
    ZRsqInit(&sqlca);
    ZRsqExStmt("s1",0);
    /* Here da supplies the parameters in place of separate values, and ZRsqExStmt gets 0 where the
       call with listed values passes 1. */
    ZRsqDaIn(0,da);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 24 "prog.sc" */	/* execute immediate */
  {
    ZRsqInit(&sqlca);
    ZRsqExImmed("drop table t");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 25 "prog.sc" */	/* execute immediate */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(3);
    ZRsqMods(1);
    ZRsqExImmed(query);
    ZRretinit((char *)0,0);
    if (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,30,4,&id);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 26 "prog.sc" */	/* execute immediate */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(3);
    ZRsqExImmed(query);
    ZRretinit((char *)0,0);
    /* An error at the start skips both the loop and ZRflush and goes straight to the sqlcode
       tests. */
    if (ZRerrtest() != 0) goto ZRrtE1;
    ZRrtB1:
    while (ZRnextget() != 0) {
      ZRcsDaGet(0,da);
      /* Jumping back to ZRrtB1 calls ZRnextget again, so a row whose fetch reports an error is not
         printed and the loop still ends through ZRnextget. */
      if (ZRerrtest() != 0) goto ZRrtB1;
      /* # line 28 "prog.sc" */	/* host code */
        printf("row\n");
    } /* ZRnextget */
    ZRflush((char *)0,0);
    ZRrtE1:;
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 30 "prog.sc" */	/* execute procedure */
  {
    ZRsqInit(&sqlca);
    ZRLQpriProcInit(2,"add_one");
    ZRLQprvProcValio("n",0,&id_null,1,30,4,&id);
    ZRLQprvProcValio("total",1,(short *)0,1,30,4,&result);
    /* The quote in a'b is not doubled, because the value is passed as an argument and not written
       into SQL text. */
    ZRLQprvProcValio("tag",0,(short *)0,1,32,0,"a'b");
    /* A null parameter has no data address, and passes 0 where the other values pass 1. */
    ZRLQprvProcValio("x",0,(short *)0,0,-50,1,0);
    ZRsqMods(1);
    while (ZRLQprsProcStatus() != 0) {
      if (sqlca.sqlcode < 0) {
        ZRbreak();
        goto failed;
      }
    } /* ZRLQprsProcStatus */
    if (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,30,4,&result);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
  }
  /* # line 31 "prog.sc" */	/* execute procedure */
  {
    ZRsqInit(&sqlca);
    ZRLQpriProcInit(2,"keep");
    /* Parameter t is given the name work through its own call, not a value through
       ZRLQprvProcValio. */
    ZRLQprvProcGTTParm("t","work");
    while (ZRLQprsProcStatus() != 0) {
      if (sqlca.sqlcode < 0) {
        ZRbreak();
        goto failed;
      }
    } /* ZRLQprsProcStatus */
    ZReqiqio((short *)0,1,30,4,&result,"zrret");
  }
  /* # line 32 "prog.sc" */	/* direct connect */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"direct connect with node=remote");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 33 "prog.sc" */	/* direct execute immediate */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"direct execute immediate ");
    /* The contents of query are sent as a second piece after the fixed words, and ZRsyncup then
       closes the statement. */
    ZRputdomio((short *)0,1,32,0,query);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 34 "prog.sc" */	/* direct disconnect */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"direct disconnect");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto none;
    else if (sqlca.sqlcode < 0) 
      goto failed;
  }
  /* # line 35 "prog.sc" */	/* host code */
    return 0;
/* For example, a sqlcode of 100 ends here with status 2 and -1 ends at failed with 1, while 0 lets
   the next statement run. */
none:
    return 2;
failed:
    return 1;
}
