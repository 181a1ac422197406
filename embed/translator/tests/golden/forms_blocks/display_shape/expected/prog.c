# include "<files>/eqdef.h"
/* A display with an INITIALIZE item and two sections, and one whose
 * section ends the display through its validation label. */
  char name[32];
int main(void)
{
  /* # line 8 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("f","f") == 0) goto ZRfdE1;
    goto ZRmuI1;
    ZRfdI1:;
  }
  /* # line 9 "prog.sc" */	/* initialize */
  {
    if (ZRfsetio((char *)0) == 0) goto ZRfdE1;
    ZRputfldio("name",(short *)0,1,32,0,"x");
  }
  ZRfdB1:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
    } else if (ZRretval() == 2) {
    } else 
    {
      if (1) goto ZRfdE1;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB1;
  goto ZRfdE1;
  ZRmuI1:
  if (ZRinitmu() == 0) goto ZRfdE1;
  if (ZRnmuact("End",(char *)0,2,2,1) == 0) goto ZRfdE1;
  if (ZRFRafActFld("name",0,2) == 0) goto ZRfdE1;
  if (ZRendmu() == 0) goto ZRfdE1;
  goto ZRfdI1;
  ZRfdE1:;
  ZRendfrm();
  /* # line 17 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("f","r") == 0) goto ZRfdE2;
    goto ZRmuI2;
    ZRfdI2:;
  }
  ZRfdB2:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
      /* # line 20 "prog.sc" */	/* enddisplay */
      {
        if (1) goto ZRfdF2;
      }
    } else {
      if (1) goto ZRfdE2;
    } /* ZRretval */
  } /* ZRrunform */
  ZRfdF2:
  if (ZRchkfrm() == 0) goto ZRfdB2;
  /* # line 22 "prog.sc" */	/* finalize */
  {
    if (ZRfsetio((char *)0) == 0) goto ZRfdE2;
    ZRgetfldio((short *)0,1,32,31,name,"name");
  }
  goto ZRfdE2;
  ZRmuI2:
  if (ZRinitmu() == 0) goto ZRfdE2;
  if (ZRnmuact("Save",(char *)0,2,2,1) == 0) goto ZRfdE2;
  if (ZRendmu() == 0) goto ZRfdE2;
  goto ZRfdI2;
  ZRfdE2:;
  ZRendfrm();
  /* # line 23 "prog.sc" */	/* host code */
    return 0;
}
