# include "<files>/eqdef.h"
/* A schema whose elements join its one text, a rule with a host value
 * among its parameters, and other definitions sent as text. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

int main(void)
{
  int limit;
  char clerk[33];

    limit = 100;
  /* # line 14 "prog.sc" */	/* create schema */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "create schema authorization ann create table ledger(id integer n\
ot null, amount float)create view big(id)as select id from ledger whe\
re amount>100 grant select on big to public");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 18 "prog.sc" */	/* create rule */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "create rule ledger_check after insert, update(amount)on ledger r\
eferencing new as n where n.amount>1000 execute procedure audit_entry\
(id=n.id, lim=");
    ZRputdomio((short *)0,1,30,4,&limit);
    ZRwritio(0,(short *)0,1,32,0,", who=");
    ZRputdomio((short *)0,1,32,0,clerk);
    ZRwritio(0,(short *)0,1,32,0,")");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 21 "prog.sc" */	/* revoke */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "revoke grant option for select on big from bob, carl cascade");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 22 "prog.sc" */	/* register */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "register table remote_ledger(id integer, tag table_key with syst\
em_maintained)as link from 'ledger_db'");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 24 "prog.sc" */	/* modify */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "modify ledger to btree unique on id with fillfactor=80");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 25 "prog.sc" */	/* set */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"set work locations add(loc1, loc2)");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqPrint(&sqlca);
  }
  /* # line 26 "prog.sc" */	/* host code */
    return 0;
}
