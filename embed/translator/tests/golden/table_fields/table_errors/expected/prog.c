# include "<files>/eqdef.h"
/* Table-field statements out of place or with wrong words: each is
 * reported and still written. */
  int a;
  char b[20];
  float ratio;
  char htype[20];
int main(void)
{
  /* # line 8 "prog.sc" */	/* validrow */
  {
    if (ZRtbsetio(7,"f","t",-2) != 0) {
      ZRtvalrow();
      if (ZRtvalval(0) == 0) {
      } /* ZRtvalval */
    } /* ZRtbsetio */
  }
  /* # line 9 "prog.sc" */	/* tabledata */
  {
  }
  while (ZRtdata() != 0) {
  } /* ZRtdata */
  ZRtdatend();
  /* # line 12 "prog.sc" */	/* deleterow */
  {
    if (ZRtbsetio(4,"f","t",-2) != 0) {
      ZRtcogetio((short *)0,1,30,4,&a,"c1");
      if (ZRtdelrow(1) != 0) {
        ZRtcoputio("c2",(short *)0,1,32,0,b);
      } /* ZRtdelrow */
    } /* ZRtbsetio */
  }
  /* # line 13 "prog.sc" */	/* scroll */
  {
    if (ZRtbsetio(1,"f","t",-3) != 0) {
      ZRtbsmode("up");
      ZRtcogetio((short *)0,1,30,4,&a,"c1");
      if (ZRtscroll(1,-3) != 0) {
        ZRtcoputio("c2",(short *)0,1,32,0,b);
      } /* ZRtscroll */
    } /* ZRtbsetio */
  }
  /* # line 14 "prog.sc" */	/* inittable */
  {
    if (ZRtbinit("f","t","f") != 0) {
      ZRthidecol("h","ratio");
      ZRthidecol("k",htype);
      ZRthidecol("m","c not null with default");
      ZRtfill();
    } /* ZRtbinit */
  }
  /* # line 15 "prog.sc" */	/* getrow */
  {
    if (ZRtbsetio(2,"f","t",-2) != 0) {
      ZRTBceColEnd();
    } /* ZRtbsetio */
  }
  /* # line 16 "prog.sc" */	/* unloadtable */
  {
    if (ZRtbact("f","t",0) == 0) goto ZRtbE2;
  }
  while (ZRtunload() != 0) {
    ZRtcogetio((short *)0,1,30,4,&a,"c1");
    ZRTBceColEnd();
    /* # line 18 "prog.sc" */	/* unloadtable */
    {
      if (ZRtbact("f","u",0) == 0) goto ZRtbE3;
    }
    while (ZRtunload() != 0) {
      ZRtcogetio((short *)0,1,32,19,b,"c2");
      ZRTBceColEnd();
    } /* ZRtunload */
    ZRtbE3:
    ZRtunend();
  } /* ZRtunload */
  ZRtbE2:
  ZRtunend();
  /* # line 22 "prog.sc" */	/* host code */
    return 0;
}
