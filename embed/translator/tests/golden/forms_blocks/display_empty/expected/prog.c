/*
 * Drives three displays with one goto pattern: ZRdispfrm, a jump down to the menu setup, a jump
 * back to the ZRfdI label, then a loop on ZRrunform. The third display runs inside the first
 * section of the second. Label numbers differ per display, so a nested exit reaches its own
 * ZRfdE3. Each exit, even after a failed ZRdispfrm, passes through ZRendfrm.
 */
# include "<files>/eqdef.h"
/* A display without sections; nested displays number their sections from
 * 1; WITH clauses of DISPLAY. */
int main(void)
{
  /* # line 5 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("empty","f") == 0) goto ZRfdE1;
    goto ZRmuI1;
    ZRfdI1:;
  }
  ZRsqMods(8);
  ZRfdB1:
  while (ZRrunform() != 0) {
  } /* ZRrunform */
  /* Tested before ZRchkfrm, so a timeout leaves without the form check. */
  if (ZRFRitIsTimeout() != 0) goto ZRfdE1;
  /* A 0 here reenters the loop at ZRfdB1; the form and menu setup are not repeated. */
  if (ZRchkfrm() == 0) goto ZRfdB1;
  goto ZRfdE1;
  ZRmuI1:
  goto ZRfdI1;
  ZRfdE1:;
  ZRendfrm();
  /* # line 6 "prog.sc" */	/* display */
  {
    /* The options are sent between control calls 1 and 2, ahead of the ZRdispfrm they apply to. */
    ZRFRgpcontrol(1,0);
    ZRFRgpsetio(6,(short *)0,1,30,4,(char *)ZRLQint(301));
    ZRFRgpsetio(5,(short *)0,1,30,4,(char *)ZRLQint(203));
    ZRFRgpcontrol(2,0);
    if (ZRdispfrm("outer","f") == 0) goto ZRfdE2;
    goto ZRmuI2;
    ZRfdI2:;
  }
  ZRsqMods(8);
  ZRfdB2:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
      /* # line 9 "prog.sc" */	/* display */
      {
        ZRFRgpcontrol(1,0);
        ZRFRgpsetio(6,(short *)0,1,30,4,(char *)ZRLQint(302));
        ZRFRgpcontrol(2,0);
        if (ZRdispfrm("nested","f") == 0) goto ZRfdE3;
        goto ZRmuI3;
        ZRfdI3:;
      }
      ZRsqMods(8);
      ZRfdB3:
      while (ZRrunform() != 0) {
        if (ZRretval() == 1) {
        } else if (ZRretval() == 2) {
        } else {
          if (1) goto ZRfdE3;
        } /* ZRretval */
      } /* ZRrunform */
      if (ZRchkfrm() == 0) goto ZRfdB3;
      goto ZRfdE3;
      ZRmuI3:
      if (ZRinitmu() == 0) goto ZRfdE3;
      /* The last argument is the number ZRretval is compared with: "b" gives 1, "c" gives 2. */
      if (ZRnmuact("b",(char *)0,2,2,1) == 0) goto ZRfdE3;
      if (ZRnmuact("c",(char *)0,2,2,2) == 0) goto ZRfdE3;
      if (ZRendmu() == 0) goto ZRfdE3;
      goto ZRfdI3;
      ZRfdE3:;
      ZRendfrm();
    } else if (ZRretval() == 2) {
      /* # line 19 "prog.sc" */	/* breakdisplay */
      {
        /* Goes straight to the end label, skipping ZRchkfrm. */
        if (1) goto ZRfdE2;
      }
    } else {
      if (1) goto ZRfdE2;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB2;
  goto ZRfdE2;
  ZRmuI2:
  if (ZRinitmu() == 0) goto ZRfdE2;
  if (ZRnmuact("a",(char *)0,2,2,1) == 0) goto ZRfdE2;
  if (ZRnmuact("d",(char *)0,2,2,2) == 0) goto ZRfdE2;
  if (ZRendmu() == 0) goto ZRfdE2;
  goto ZRfdI2;
  ZRfdE2:;
  ZRendfrm();
  /* # line 21 "prog.sc" */	/* host code */
    return 0;
}
