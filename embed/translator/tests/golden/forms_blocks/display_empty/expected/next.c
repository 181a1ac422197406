# include "<files>/eqdef.h"
/* The second file of the run: its labels go on from the first file's. */
void second(void)
{
  /* # line 4 "next.sc" */	/* display */
  {
    if (ZRdispfrm("again","f") == 0) goto ZRfdE4;
    goto ZRmuI4;
    ZRfdI4:;
  }
  ZRsqMods(8);
  ZRfdB4:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
    } else {
      if (1) goto ZRfdE4;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB4;
  goto ZRfdE4;
  ZRmuI4:
  if (ZRnfrskact(2,(char *)0,2,2,1) == 0) goto ZRfdE4;
  goto ZRfdI4;
  ZRfdE4:;
  ZRendfrm();
  /* # line 8 "next.sc" */	/* host code */
}
