/*
 * Sends each statement as text pieces and host values in the order they appear in the SQL, then
 * either finishes it with ZRsyncup or reads rows through ZRretinit and ZRnextget. The statements
 * share n, b and bi, so values fetched by one select feed the later ones. A negative sqlca.sqlcode
 * after a statement leads to ZRsqStop. The two repeated statements add a loop that executes by
 * name first and defines the query when that does not succeed.
 */
# include "<files>/eqdef.h"
/* Queries and data changes: a singleton, a loop left by ENDSELECT, the
 * three data changes, a host condition and the repeated forms. */
#include <stdio.h>

# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  int n;
  short bi;
  char b[21];
  char cond[80];
  long l;
  double d;
  struct {
    int a;
    int b;
    int c;
  } rec;
  short ind[3];

int main(void)
{
  /* # line 21 "prog.sc" */	/* select */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(1);
    ZRwritio(0,(short *)0,1,32,0,"select count(*)from t");
    ZRretinit((char *)0,0);
    /* An if, not a while: at most one row is read. With no row, n keeps its old value. */
    if (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,30,4,&n);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 22 "prog.sc" */	/* select */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"select a, b from t where a>");
    /* n is sent before the loop overwrites it with fetched values. */
    ZRputdomio((short *)0,1,30,4,&n);
    ZRwritio(0,(short *)0,1,32,0,"order by a DESC");
    ZRretinit((char *)0,0);
    if (ZRerrtest() != 0) goto ZRrtE1;
    ZRrtB1:
    while (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,30,4,&n);
      /* Length 20 leaves room for the terminator in the 21 bytes of b; bi receives the null
         indicator. */
      ZRgetdomio(&bi,1,32,20,b);
      /* On an error, control returns to the loop test, so the host code does not run on that row. */
      if (ZRerrtest() != 0) goto ZRrtB1;
      /* # line 24 "prog.sc" */	/* host code */
        printf("%d %s\n", n, b);
        /* This host if governs the whole block below, so both calls in it depend on n. A first row
           of 5 is printed and ends the loop; rows 2 and 1 would both be printed. */
        if (n > 2)
      /* # line 26 "prog.sc" */	/* endselect */
      {
        /* Needed before the goto, which jumps past ZRflush. */
        ZRbreak();
        goto ZRrtE1;
      }
    } /* ZRnextget */
    ZRflush((char *)0,0);
    ZRrtE1:;
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 28 "prog.sc" */	/* select */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(1);
    ZRwritio(0,(short *)0,1,32,0,"select * from t where ");
    /* cond is sent as statement text, with first argument 1, not as a value through ZRputdomio. */
    ZRwritio(1,(short *)0,1,32,0,cond);
    ZRretinit((char *)0,0);
    if (ZRnextget() != 0) {
      /* Each member of rec takes the indicator of the same position: a with ind[0], c with ind[2]. */
      ZRgetdomio(&ind[0],1,30,4,&(rec).a);
      ZRgetdomio(&ind[1],1,30,4,&(rec).b);
      ZRgetdomio(&ind[2],1,30,4,&(rec).c);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 29 "prog.sc" */	/* insert */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"insert into t(a, b)values(");
    ZRputdomio((short *)0,1,30,4,&n);
    ZRwritio(0,(short *)0,1,32,0,", ");
    ZRputdomio(&bi,1,32,0,b);
    ZRwritio(0,(short *)0,1,32,0,")");
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 30 "prog.sc" */	/* update */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"update t set a=");
    /* The length 8 requires a platform where long has 8 bytes. */
    ZRputdomio((short *)0,1,30,8,&l);
    ZRwritio(0,(short *)0,1,32,0,", b=");
    ZRputdomio((short *)0,1,31,8,&d);
    ZRwritio(0,(short *)0,1,32,0,"where a=");
    ZRputdomio((short *)0,1,30,4,&n);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 31 "prog.sc" */	/* delete */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"delete from t where b=");
    ZRputdomio((short *)0,1,32,0,b);
    ZRsyncup((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 32 "prog.sc" */	/* repeated insert */
  {
    ZRsexec();
    while (ZRnexec() == 0) {
      ZRsqInit(&sqlca);
      /* The name and both numbers must match those given to ZRexDefine below, since they identify
         the query. */
      ZRexExec(1,"prog1",1,9216);
      ZRputdomio((short *)0,1,30,4,&n);
      ZRsyncup((char *)0,0);
      /* Still 0 after the attempt means the query has to be defined; otherwise the definition is
         skipped. */
      if (ZRnexec() == 0) {
        ZRsqInit(&sqlca);
        ZRexDefine(1,"prog1",1,9216);
        ZRwritio(0,(short *)0,1,32,0,"insert into t(a)values(");
        /* The definition marks the parameter with $0 and sends its value too; the execution above
           sends the value alone. */
        ZRwritio(0,(short *)0,1,32,0," $0=");
        ZRputdomio((short *)0,1,30,4,&n);
        ZRwritio(0,(short *)0,1,32,0,")");
        ZRexDefine(0,"prog1",1,9216);
        if (ZRerrtest() == 0) {
          /* Restarts the execution state after a clean definition, so the loop tries the query
             again. */
          ZRsexec();
        } /* ZRerrtest */
      } /* ZRnexec */
    } /* ZRnexec */
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 33 "prog.sc" */	/* repeated select */
  {
    ZRsexec();
    while (ZRnexec() == 0) {
      ZRsqInit(&sqlca);
      ZRexExec(1,"prog2",2,22527);
      ZRputdomio((short *)0,1,30,4,&n);
      /* Takes the place of ZRsyncup because this query returns rows. */
      ZRretinit((char *)0,0);
      if (ZRnexec() == 0) {
        ZRsqInit(&sqlca);
        ZRsqMods(1);
        ZRexDefine(1,"prog2",2,22527);
        ZRwritio(0,(short *)0,1,32,0,"select a from t where a=");
        ZRwritio(0,(short *)0,1,32,0," $0=");
        ZRputdomio((short *)0,1,30,4,&n);
        ZRexDefine(0,"prog2",2,22527);
        if (ZRerrtest() == 0) {
          ZRsexec();
        } /* ZRerrtest */
      } /* ZRnexec */
    } /* ZRnexec */
    /* The row is read after the loop, once execution has settled, so the fetch is written once for
       both paths. */
    if (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,30,4,&n);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
    if (sqlca.sqlcode < 0) 
      ZRsqStop(&sqlca);
  }
  /* # line 34 "prog.sc" */	/* host code */
    return 0;
}
