# include "<files>/eqdef.h"
/* HELP is refused and still written; the translation fails. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

int main(void)
{
  /* # line 6 "prog.sc" */	/* help */
  {
    ZRsqInit(&sqlca);
    ZRwritio(0,(short *)0,1,32,0,"help ledger");
    ZRsyncup((char *)0,0);
  }
  /* # line 7 "prog.sc" */	/* host code */
    return 0;
}
