# include "<files>/eqdef.h"
/* The table-field statements: each selects its row and writes its column
 * calls inside the block; TABLEDATA and UNLOADTABLE loop. */
  int a;
  char b[20];
  short bnull;
  char htype[20];
  int r;
int main(void)
{
  /* # line 8 "prog.sc" */	/* inittable */
  {
    if (ZRtbinit("f","t","r") != 0) {
      ZRthidecol("h1","integer");
      ZRthidecol("h2","c(10) not null with default");
      ZRthidecol("h3","decimal(5,2) with null");
      ZRtfill();
    } /* ZRtbinit */
  }
  /* # line 9 "prog.sc" */	/* inittable */
  {
    if (ZRtbinit("f","t","f") != 0) {
      ZRthidecol("h",htype);
      ZRtfill();
    } /* ZRtbinit */
  }
  /* # line 10 "prog.sc" */	/* loadtable */
  {
    if (ZRtbact("f","t",1) != 0) {
      ZRsqMods(7);
      ZRtcoputio("c1",(short *)0,1,30,4,&a);
      ZRtcoputio("c2",(short *)0,1,32,0,"x");
      ZRFRsaSetAttrio(15,"c1",(short *)0,1,30,4,(char *)ZRLQint(1));
      ZRTBceColEnd();
      ZRsqMods(8);
    } /* ZRtbact */
  }
  /* # line 11 "prog.sc" */	/* insertrow */
  {
    if (ZRtbsetio(5,"f","t",3) != 0) {
      if (ZRtinsert() != 0) {
        ZRsqMods(7);
        ZRtcoputio("c1",(short *)0,1,30,4,&a);
        ZRFRsaSetAttrio(16,"c2",(short *)0,1,30,4,(char *)ZRLQint(0));
        ZRTBceColEnd();
        ZRsqMods(8);
      } /* ZRtinsert */
    } /* ZRtbsetio */
  }
  /* # line 12 "prog.sc" */	/* insertrow */
  {
    if (ZRtbsetio(5,"f","t",-2) != 0) {
      if (ZRtinsert() != 0) {
        ZRsqMods(7);
        ZRTBceColEnd();
        ZRsqMods(8);
      } /* ZRtinsert */
    } /* ZRtbsetio */
  }
  /* # line 13 "prog.sc" */	/* putrow */
  {
    if (ZRtbsetio(3,"f","t",r) != 0) {
      ZRsqMods(7);
      ZRtcoputio("c2",&bnull,1,32,-20,b);
      ZRTBceColEnd();
      ZRsqMods(8);
    } /* ZRtbsetio */
  }
  /* # line 14 "prog.sc" */	/* getrow */
  {
    if (ZRtbsetio(2,"f","t",-2) != 0) {
      ZRsqMods(5);
      ZRtcogetio((short *)0,1,30,4,&a,"c1");
      ZRtcogetio((short *)0,1,32,19,b,"c2");
      ZRsqMods(6);
      ZRTBceColEnd();
    } /* ZRtbsetio */
  }
  /* # line 15 "prog.sc" */	/* deleterow */
  {
    if (ZRtbsetio(4,"f","t",2) != 0) {
      ZRsqMods(5);
      ZRsqMods(7);
      if (ZRtdelrow(0) != 0) {
      } /* ZRtdelrow */
      ZRsqMods(6);
      ZRsqMods(8);
    } /* ZRtbsetio */
  }
  /* # line 16 "prog.sc" */	/* clearrow */
  {
    if (ZRtbsetio(6,"f","t",-2) != 0) {
      ZRtclrcol("c1");
      ZRtclrcol("c2");
      ZRTBceColEnd();
    } /* ZRtbsetio */
  }
  /* # line 17 "prog.sc" */	/* clearrow */
  {
    if (ZRtbsetio(6,"f","t",-2) != 0) {
      ZRtclrrow();
      ZRTBceColEnd();
    } /* ZRtbsetio */
  }
  /* # line 18 "prog.sc" */	/* scroll */
  {
    if (ZRtbsetio(1,"f","t",-3) != 0) {
      ZRtbsmode("to");
      if (ZRtscroll(0,-1) != 0) {
      } /* ZRtscroll */
    } /* ZRtbsetio */
  }
  /* # line 19 "prog.sc" */	/* scroll */
  {
    if (ZRtbsetio(1,"f","t",-3) != 0) {
      ZRtbsmode("to");
      if (ZRtscroll(0,5) != 0) {
      } /* ZRtscroll */
    } /* ZRtbsetio */
  }
  /* # line 20 "prog.sc" */	/* scroll */
  {
    if (ZRtbsetio(1,"f","t",-3) != 0) {
      ZRtbsmode("down");
      if (ZRtscroll(0,-3) != 0) {
      } /* ZRtscroll */
    } /* ZRtbsetio */
  }
  /* # line 21 "prog.sc" */	/* purgetable */
  {
    if (ZRtbsetio(8,"f","t",0) != 0) {
    } /* ZRtbsetio */
  }
  /* # line 22 "prog.sc" */	/* display */
  {
    if (ZRdispfrm("f","f") == 0) goto ZRfdE1;
    goto ZRmuI1;
    ZRfdI1:;
  }
  ZRsqMods(8);
  ZRfdB1:
  while (ZRrunform() != 0) {
    if (ZRretval() == 1) {
      /* # line 25 "prog.sc" */	/* validrow */
      {
        if (ZRtbsetio(7,"f","t",-2) != 0) {
          ZRtcolval("c1");
          if (ZRtvalval(0) == 0) {
            goto ZRfdB1;
          } /* ZRtvalval */
        } /* ZRtbsetio */
      }
      /* # line 26 "prog.sc" */	/* unloadtable */
      {
        if (ZRtbact("f","t",0) == 0) goto ZRtbE1;
      }
      while (ZRtunload() != 0) {
        ZRsqMods(5);
        ZRtcogetio((short *)0,1,30,4,&a,"c1");
        ZRtcogetio((short *)0,1,32,19,b,"c2");
        ZRsqMods(6);
        ZRTBceColEnd();
        /* # line 28 "prog.sc" */	/* endloop */
        {
          if (1) goto ZRtbE1;
        }
      } /* ZRtunload */
      ZRtbE1:
      ZRtunend();
      /* # line 30 "prog.sc" */	/* formdata */
      {
        if (ZRdispfrm("f","Names") == 0) goto ZRfdE2;
      }
      while (ZRfnames() != 0) {
        /* # line 32 "prog.sc" */	/* tabledata */
        {
        }
        while (ZRtdata() != 0) {
        } /* ZRtdata */
        ZRtdatend();
        /* # line 35 "prog.sc" */	/* tabledata */
        {
        }
        while (ZRtdata() != 0) {
          /* # line 37 "prog.sc" */	/* endloop */
          {
            if (1) goto ZRtbE3;
          }
        } /* ZRtdata */
        ZRtbE3:
        ZRtdatend();
      } /* ZRfnames */
      ZRfdE2:;
      ZRendfrm();
      /* # line 40 "prog.sc" */	/* unloadtable */
      {
        if (ZRtbact("f","t",0) == 0) goto ZRtbE4;
      }
      while (ZRtunload() != 0) {
        ZRsqMods(5);
        ZRtcogetio((short *)0,1,30,4,&a,"c1");
        ZRsqMods(6);
        ZRTBceColEnd();
        /* # line 42 "prog.sc" */	/* breakdisplay */
        {
          ZRtunend();
          if (1) goto ZRfdE1;
        }
      } /* ZRtunload */
      ZRtbE4:
      ZRtunend();
    } else {
      if (1) goto ZRfdE1;
    } /* ZRretval */
  } /* ZRrunform */
  if (ZRchkfrm() == 0) goto ZRfdB1;
  goto ZRfdE1;
  ZRmuI1:
  if (ZRinitmu() == 0) goto ZRfdE1;
  if (ZRnmuact("Check",(char *)0,2,2,1) == 0) goto ZRfdE1;
  if (ZRendmu() == 0) goto ZRfdE1;
  goto ZRfdI1;
  ZRfdE1:;
  ZRendfrm();
  /* # line 45 "prog.sc" */	/* host code */
    return 0;
}
