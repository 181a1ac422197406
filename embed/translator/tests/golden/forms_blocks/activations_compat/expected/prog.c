# include "<files>/eqdef.h"
/* Under -c frs key 0 is accepted, after the compatibility call. */
  int key;
  char help[20];
int main(void)
{
  /* # line 7 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("f","f") == 0) goto ZRfdE1;
    goto ZRmuI1;
    ZRfdI1:;
  }
  ZRfdB1:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
    } else {
      if (1) goto ZRfdE1;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB1;
  goto ZRfdE1;
  ZRmuI1:
  ZRFRInternal(0);
  if (ZRnfrskact(0,(char *)0,2,2,1) == 0) goto ZRfdE1;
  ZRFRInternal(0);
  if (ZRnfrskact(key,help,0,2,1) == 0) goto ZRfdE1;
  goto ZRfdI1;
  ZRfdE1:;
  ZRendfrm();
  /* # line 11 "prog.sc" */	/* host code */
    return 0;
}
