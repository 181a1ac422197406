# include "<files>/eqdef.h"
/* CREATE TABLE with columns, constraints, defaults and WITH options, and
 * the DROP forms, with both standards options on. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

int main(void)
{
  /* # line 9 "prog.sc" */	/* create table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "create table t(a integer not null, b varchar(20), primary key(a)\
)");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto done;
    else if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 10 "prog.sc" */	/* create table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,
    "create table $dba.items(id integer not null unique, name char(20\
)default 'it''s', added date with default, owner char(32)default user\
, constraint fk foreign key(id)references t(a))with journaling, locat\
ion=(db_area)");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto done;
    else if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 16 "prog.sc" */	/* create table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"create table session.scratch(n inte\
ger)");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto done;
    else if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 17 "prog.sc" */	/* drop table */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"drop table t");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto done;
    else if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 18 "prog.sc" */	/* drop */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"drop items, session.scratch");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode == 100) 
      goto done;
    else if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 19 "prog.sc" */	/* host code */
done:
    return 0;
}
