# include "<files>/eqdef.h"
/* Wrong words, types and values of the forms statements: each is
 * reported, the statement keeps its shape, and the next translates. */
  int count;
  float ratio;
  char name[32];
int main(void)
{
  /* # line 8 "prog.sc" */	/* message */
  {
    ZRmessage("needs its prefix");
  }
  /* # line 9 "prog.sc" */	/* putform */
  {
    if (ZRfsetio((char *)0) != 0) {
      ZRputfldio("name",(short *)0,1,32,0,name);
    } /* ZRfsetio */
  }
  /* # line 10 "prog.sc" */	/* sleep */
  {
    ZRsleep(0);
  }
  /* # line 11 "prog.sc" */	/* getoper */
  {
  }
  /* # line 12 "prog.sc" */	/* message */
  {
    ZRmessage("x");
  }
  /* # line 13 "prog.sc" */	/* prompt */
  {
    ZRprmptio(0,"Name",(short *)0,1,32,31,name);
  }
  /* # line 14 "prog.sc" */	/* inquire_frs */
  {
    if (ZRiqset(1,0,(char *)0, (char *)0, (char *)0) != 0) {
      ZRiqfsio((short *)0,1,30,4,&count,-1,(char *)0,0);
    } /* ZRiqset */
  }
  /* # line 15 "prog.sc" */	/* inquire_frs */
  {
    if (ZRinqset("field","frm","fld",(char *)0) != 0) {
    } /* ZRinqset */
  }
  /* # line 16 "prog.sc" */	/* inquire_frs */
  {
    if (ZRinqset("field","frm","3",(char *)0) != 0) {
    } /* ZRinqset */
  }
  /* # line 17 "prog.sc" */	/* set_frs */
  {
    if (ZRiqset(2,0,"f",(char *)0, (char *)0) != 0) {
      ZRstfsio(-1,(char *)0,0,(short *)0,1,32,0,"a");
    } /* ZRiqset */
  }
  /* # line 18 "prog.sc" */	/* set_frs */
  {
    if (ZRiqset(0,0,(char *)0, (char *)0, (char *)0) != 0) {
      ZRstfsio(-1,(char *)0,0,(short *)0,1,32,0,"x");
      ZRstfsio(8,(char *)0,4000,(short *)0,1,30,4,(char *)ZRLQint(0));
      ZRstfsio(50,(char *)0,0,(short *)0,1,30,4,(char *)ZRLQint(0));
    } /* ZRiqset */
  }
  /* # line 21 "prog.sc" */	/* putform */
  {
    if (ZRfsetio("frm") != 0) {
    } /* ZRfsetio */
  }
  /* # line 22 "prog.sc" */	/* clear */
  {
    ZRfldclear("a");
    ZRfldclear("b");
  }
  /* # line 23 "prog.sc" */	/* host code */
    return 0;
}
