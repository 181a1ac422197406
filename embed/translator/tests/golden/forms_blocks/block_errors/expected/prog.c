# include "<files>/eqdef.h"
/* Statements of display blocks out of place or with wrong words: each is
 * reported and still written. */
  int n;
int main(void)
{
  /* # line 8 "prog.sc" */	/* endloop */
  {
  }
  /* # line 9 "prog.sc" */	/* breakdisplay */
  {
  }
  /* # line 10 "prog.sc" */	/* frs enddata */
  {
  }
  /* # line 11 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("f",n) == 0) goto ZRfdE1;
    goto ZRmuI1;
    ZRfdI1:;
  }
  /* # line 12 "prog.sc" */	/* initialize */
  {
    if (ZRfsetio((char *)0) == 0) goto ZRfdE1;
  }
  ZRfdB1:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
      /* # line 15 "prog.sc" */	/* resume */
      {
        ZRresnext();
        if (1) goto ZRfdB1;
      }
      /* # line 16 "prog.sc" */	/* resume */
      {
        ZRresmu();
        if (1) goto ZRfdB1;
      }
    } else if (ZRretval() == 2) {
      /* # line 20 "prog.sc" */	/* submenu */
      {
      }
      goto ZRmuI2;
      ZRfdB2:
      ZRrunmu(0);
      if (ZRretval() == 1) {
        /* # line 23 "prog.sc" */	/* resume */
        {
          ZRFRgotofld(0);
          if (1) goto ZRfdB1;
        }
        /* # line 24 "prog.sc" */	/* resume */
        {
          ZRresmu();
          if (1) goto ZRfdB1;
        }
      } else {
        if (1) goto ZRfdE2;
      } /* ZRretval */
      goto ZRfdE2;
      ZRmuI2:
      ZRmuonly();
      if (ZRinitmu() == 0) goto ZRfdE2;
      if (ZRnmuact("a",(char *)0,2,2,1) == 0) goto ZRfdE2;
      if (ZRFRaeAlerterEvent(1) == 0) goto ZRfdE2;
      if (ZRendmu() == 0) goto ZRfdE2;
      goto ZRfdB2;
      ZRfdE2:;
    } else if (ZRretval() == 3) {
      /* # line 29 "prog.sc" */	/* resume */
      {
        ZRresfld("g");
      }
    } else {
      if (1) goto ZRfdE1;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB1;
  /* # line 31 "prog.sc" */	/* finalize */
  {
    if (ZRfsetio((char *)0) == 0) goto ZRfdE1;
  }
  goto ZRfdE1;
  ZRmuI1:
  if (ZRnfrskact(1,(char *)0,2,2,1) == 0) goto ZRfdE1;
  if (ZRFRtoact(0,1) == 0) goto ZRfdE1;
  if (ZRFRtoact(0,2) == 0) goto ZRfdE1;
  if (ZRFRafActFld("g",1,2) == 0) goto ZRfdE1;
  if (ZRFRaeAlerterEvent(3) == 0) goto ZRfdE1;
  goto ZRfdI1;
  ZRfdE1:;
  ZRendfrm();
  /* # line 32 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("g","f") == 0) goto ZRfdE3;
    goto ZRmuI3;
    ZRfdI3:;
  }
  ZRfdB3:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
    } else {
      if (1) goto ZRfdE3;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB3;
  goto ZRfdE3;
  ZRmuI3:
  if (ZRFRaeAlerterEvent(1) == 0) goto ZRfdE3;
  goto ZRfdI3;
  ZRfdE3:;
  ZRendfrm();
  /* # line 36 "prog.sc" */	/* host code */
    return 0;
}
