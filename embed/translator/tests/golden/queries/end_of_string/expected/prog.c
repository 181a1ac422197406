# include "<files>/eqdef.h"
/* -check_eos and -blank_pad: the end-of-string mode around the C strings
 * sent, the blank padding around the moves. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  int n;
  char b[21];

int main(void)
{
  /* # line 12 "prog.sc" */	/* insert */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"insert into t values(");
    ZRsqMods(7);
    ZRputdomio((short *)0,1,32,-21,b);
    ZRwritio(0,(short *)0,1,32,0,", ");
    ZRputdomio((short *)0,1,30,4,&n);
    ZRwritio(0,(short *)0,1,32,0,", ");
    ZRputdomio((short *)0,1,32,-21,b);
    ZRsqMods(8);
    ZRwritio(0,(short *)0,1,32,0,")");
    ZRsyncup((char *)0,0);
  }
  /* # line 13 "prog.sc" */	/* select */
  {
    ZRsqInit(&sqlca);
    ZRsqMods(1);
    ZRwritio(0,(short *)0,1,32,0,"select a from t where b=");
    ZRsqMods(7);
    ZRputdomio((short *)0,1,32,-21,b);
    ZRretinit((char *)0,0);
    ZRsqMods(8);
    if (ZRnextget() != 0) {
      ZRsqMods(5);
      ZRgetdomio((short *)0,1,32,20,b);
      ZRsqMods(6);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
  }
  /* # line 14 "prog.sc" */	/* host code */
    return 0;
}
