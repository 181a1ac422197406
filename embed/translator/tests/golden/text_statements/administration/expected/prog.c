# include "<files>/eqdef.h"
/* Administration statements sent as text, a procedure with its body,
 * and host values that go as values. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

int main(void)
{
  char who[33];
  char note[65];

  /* # line 13 "prog.sc" */	/* alter group */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"alter group clerks add users(ann, b\
ob)");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 14 "prog.sc" */	/* grant */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"grant all on ledger to public");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 15 "prog.sc" */	/* grant */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "grant select, update(amount)on ledger, journal to ann, bob");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 16 "prog.sc" */	/* set */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"set autocommit on");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 17 "prog.sc" */	/* set */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "set lockmode session where readlock=nolock, timeout=30");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 18 "prog.sc" */	/* set */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"set session authorization ");
    ZRputdomio((short *)0,1,32,0,who);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 19 "prog.sc" */	/* create view */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "create view big(id)as select id from ledger where amount>100");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 20 "prog.sc" */	/* create unique index */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "create unique index ledger_id on ledger(id asc)with structure=bt\
ree");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 21 "prog.sc" */	/* raise dbevent */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"raise dbevent posted ");
    ZRputdomio((short *)0,1,32,0,note);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 22 "prog.sc" */	/* create procedure */
  {
    ZRsqInit(&sqlca);
    ZRLQpriProcInit(0,"post_all");
    ZRwritio(0,(short *)0,1,32,0,"create procedure post_all AS");
    ZRputctrl(0);
    ZRwritio(0,(short *)0,1,32,0,"    BEGIN");
    ZRputctrl(0);
    ZRwritio(0,(short *)0,1,32,0,"        UPDATE ledger SET posted = \
'y';");
    ZRputctrl(0);
    ZRwritio(0,(short *)0,1,32,0,"        IF row_total > 0 THEN BEGIN");
    ZRputctrl(0);
    ZRwritio(0,(short *)0,1,32,0,"            RAISE DBEVENT posted;");
    ZRputctrl(0);
    ZRwritio(0,(short *)0,1,32,0,"        END; ENDIF;");
    ZRputctrl(0);
    ZRwritio(0,(short *)0,1,32,0,"    END");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 29 "prog.sc" */	/* drop procedure */
  {
    ZRsqInit(&sqlca);
    ZRLQpriProcInit(1,"post_all");
    ZRwritio(0,(short *)0,1,32,0,"drop procedure post_all");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 30 "prog.sc" */	/* host code */
    return 0;
}
