# include "<files>/eqdef.h"
/* The statements that leave or resume a display from inside it: each
 * finds its block and closes the loops it leaves. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */
  char name[32];
  int n;
  char fld[32];
int main(void)
{
  /* # line 9 "prog.sc" */	/* display */
  {
    ZRFRgpcontrol(1,0);
    ZRFRgpsetio(6,(short *)0,1,30,4,(char *)ZRLQint(301));
    ZRFRgpsetio(5,(short *)0,1,30,4,(char *)ZRLQint(2));
    ZRFRgpcontrol(2,0);
    if (ZRdispfrm("f","u") == 0) goto ZRfdE1;
    goto ZRmuI1;
    ZRfdI1:;
  }
  ZRfdB1:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
      /* # line 12 "prog.sc" */	/* select */
      {
        ZRsqInit(&sqlca);
        ZRwritio(0,(short *)0,1,32,0,"select a from t");
        ZRretinit((char *)0,0);
        if (ZRerrtest() != 0) goto ZRrtE1;
        ZRrtB1:
        while (ZRnextget() != 0) {
          ZRgetdomio((short *)0,1,30,4,&n);
          if (ZRerrtest() != 0) goto ZRrtB1;
          /* # line 14 "prog.sc" */	/* breakdisplay */
          {
            ZRbreak();
            if (1) goto ZRfdE1;
          }
        } /* ZRnextget */
        ZRflush((char *)0,0);
        ZRrtE1:;
      }
      /* # line 16 "prog.sc" */	/* resume */
      {
        if (1) goto ZRfdB1;
      }
    } else if (ZRretval() == 2) {
      /* # line 20 "prog.sc" */	/* resume */
      {
        ZRresnext();
        if (1) goto ZRfdB1;
      }
      /* # line 21 "prog.sc" */	/* validate */
      {
        if (ZRvalfld(fld) == 0) {
          goto ZRfdB1;
        } /* ZRvalfld */
      }
      /* # line 22 "prog.sc" */	/* validate */
      {
        if (ZRchkfrm() == 0) {
          goto ZRfdB1;
        } /* ZRchkfrm */
      }
    } else if (ZRretval() == 3) {
      /* # line 26 "prog.sc" */	/* resume */
      {
        ZRresfld("name");
        if (1) goto ZRfdB1;
      }
      /* # line 27 "prog.sc" */	/* resume */
      {
        ZRrescol("t","c");
        if (1) goto ZRfdB1;
      }
      /* # line 28 "prog.sc" */	/* resume */
      {
        ZRFRreResEntry();
        if (1) goto ZRfdB1;
      }
      /* # line 29 "prog.sc" */	/* resume */
      {
        ZRFRgotofld(0);
        if (1) goto ZRfdB1;
      }
      /* # line 30 "prog.sc" */	/* resume */
      {
        ZRFRgotofld(1);
        if (1) goto ZRfdB1;
      }
      /* # line 31 "prog.sc" */	/* resume */
      {
        ZRresmu();
        if (1) goto ZRfdB1;
      }
      /* # line 32 "prog.sc" */	/* putform */
      {
        if (ZRfsetio((char *)0) != 0) {
          ZRputfldio("name",(short *)0,1,32,0,"y");
        } /* ZRfsetio */
      }
      /* # line 33 "prog.sc" */	/* redisplay */
      {
        ZRredisp();
      }
      /* # line 34 "prog.sc" */	/* submenu */
      {
      }
      goto ZRmuI2;
      ZRfdB2:
      ZRrunmu(0);
      if (ZRretval() == 1) {
        /* # line 37 "prog.sc" */	/* breakdisplay */
        {
          if (1) goto ZRfdE1;
        }
      } else {
        if (1) goto ZRfdE2;
      } /* ZRretval */
      goto ZRfdE2;
      ZRmuI2:
      ZRmuonly();
      if (ZRinitmu() == 0) goto ZRfdE2;
      if (ZRnmuact("x",(char *)0,2,2,1) == 0) goto ZRfdE2;
      if (ZRendmu() == 0) goto ZRfdE2;
      goto ZRfdB2;
      ZRfdE2:;
      /* # line 39 "prog.sc" */	/* display */
      {
        if (ZRnestmu() == 0) goto ZRfdE3;
        goto ZRmuI3;
        ZRfdI3:;
      }
      ZRfdB3:
      while (ZRrunnest() != 0) {
        if (ZRretval() == 1) {
          /* # line 42 "prog.sc" */	/* breakdisplay */
          {
            if (1) goto ZRfdE3;
          }
        } else {
          if (1) goto ZRfdE3;
        } /* ZRretval */
      } /* ZRrunnest */
      if (ZRchkfrm() == 0) goto ZRfdB3;
      goto ZRfdE3;
      ZRmuI3:
      if (ZRinitmu() == 0) goto ZRfdE3;
      if (ZRnmuact("y",(char *)0,2,2,1) == 0) goto ZRfdE3;
      if (ZRendmu() == 0) goto ZRfdE3;
      goto ZRfdI3;
      ZRfdE3:;
      ZRendnest();
      /* # line 44 "prog.sc" */	/* formdata */
      {
        if (ZRdispfrm("f","Names") == 0) goto ZRfdE4;
      }
      while (ZRfnames() != 0) {
        /* # line 46 "prog.sc" */	/* endloop */
        {
          if (1) goto ZRfdE4;
        }
        /* # line 47 "prog.sc" */	/* frs enddata */
        {
          if (1) goto ZRfdE4;
        }
      } /* ZRfnames */
      ZRfdE4:;
      ZRendfrm();
    } else if (ZRretval() == 4) {
      /* # line 52 "prog.sc" */	/* resume */
      {
        if (1) goto ZRfdB1;
      }
    } else if (ZRretval() == 5) {
    } else {
      if (1) goto ZRfdE1;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB1;
  goto ZRfdE1;
  ZRmuI1:
  if (ZRinitmu() == 0) goto ZRfdE1;
  if (ZRnmuact("a",(char *)0,2,2,1) == 0) goto ZRfdE1;
  if (ZRnfrskact(3,(char *)0,2,2,1) == 0) goto ZRfdE1;
  if (ZRFRtoact(0,2) == 0) goto ZRfdE1;
  if (ZRTBcaClmAct("t","c",1,3) == 0) goto ZRfdE1;
  if (ZRFRaeAlerterEvent(4) == 0) goto ZRfdE1;
  if (ZRactscrl("t",0,5) == 0) goto ZRfdE1;
  if (ZRactscrl("t",1,5) == 0) goto ZRfdE1;
  if (ZRFRafActFld(fld,0,5) == 0) goto ZRfdE1;
  if (ZRendmu() == 0) goto ZRfdE1;
  goto ZRfdI1;
  ZRfdE1:;
  ZRendfrm();
  /* # line 57 "prog.sc" */	/* host code */
    return 0;
}
