# include "<files>/eqdef.h"
/* The 4GL statements: calls of procedures and frames, attributes,
 * globals, array rows, user events and the 4GL state. */
  int arr;
  int obj;
  int r;
  int x;
  int n;
  char v[32];
  char pname[16];
  short vnull;
struct SQLDA *sqlda;
int run(void)
{
  /* # line 9 "prog.sc" */	/* callproc */
  {
    if (ZRG4icInitCall("p",0) == 0) {
      ZRG4vpValParam("a",(short *)0,1,30,4,(char *)ZRLQint(1));
      ZRG4bpByrefParam((short *)0,1,30,4,&x,"");
      ZRG4rvRetVal((short *)0,1,30,4,&r);
      ZRG4ccCallComp();
    } /* ZRG4icInitCall */
  }
  /* # line 10 "prog.sc" */	/* callframe */
  {
    if (ZRG4icInitCall("f",1) == 0) {
      ZRG4vpValParam("b",(short *)0,1,32,0,"two");
      ZRG4vpValParam(pname,(short *)0,1,31,8,(char *)ZRLQdbl(2.5));
      ZRG4vpValParam("",(short *)0,1,30,4,&x);
      ZRG4ccCallComp();
    } /* ZRG4icInitCall */
  }
  /* # line 11 "prog.sc" */	/* callproc */
  {
    if (ZRG4icInitCall("q",0) == 0) {
      ZRG4ccCallComp();
    } /* ZRG4icInitCall */
  }
  /* # line 12 "prog.sc" */	/* clear array */
  {
    ZRG4acArrayClear(arr);
  }
  /* # line 13 "prog.sc" */	/* describe */
  {
    ZRG4fdFillDscr(obj,0,sqlda);
  }
  /* # line 14 "prog.sc" */	/* get attribute */
  {
    if (ZRG4chkobj(obj,3,3,1) == 0) {
      ZRG4gaGetAttr((short *)0,1,32,31,v,"name");
    } /* ZRG4chkobj */
  }
  /* # line 15 "prog.sc" */	/* get attribute */
  {
    if (ZRG4chkobj(obj,1,0,1) == 0) {
      ZRG4gaGetAttr(&vnull,1,32,31,v,"name");
      ZRG4gaGetAttr((short *)0,1,30,4,&n,"age");
    } /* ZRG4chkobj */
  }
  /* # line 16 "prog.sc" */	/* set attribute */
  {
    if (ZRG4chkobj(obj,1,0,2) == 0) {
      ZRG4saSetAttr("name",(short *)0,1,32,0,v);
      ZRG4saSetAttr("age",(short *)0,1,30,4,(char *)ZRLQint(3));
    } /* ZRG4chkobj */
  }
  /* # line 17 "prog.sc" */	/* set attribute */
  {
    if (ZRG4chkobj(obj,1,0,2) == 0) {
      ZRG4udUseDscr(0,0,sqlda);
    } /* ZRG4chkobj */
  }
  /* # line 18 "prog.sc" */	/* get global */
  {
    ZRG4ggGetGlobal((short *)0,1,30,4,&n,"limit",0);
  }
  /* # line 19 "prog.sc" */	/* get global */
  {
    ZRG4ggGetGlobal((short *)0,1,32,31,v,"title",1);
  }
  /* # line 20 "prog.sc" */	/* set global */
  {
    ZRG4sgSetGlobal("title",(short *)0,1,32,0,"x");
  }
  /* # line 21 "prog.sc" */	/* getrow */
  {
    ZRG4grGetRow((short *)0,1,30,4,&obj,arr,r);
  }
  /* # line 22 "prog.sc" */	/* insertrow */
  {
    ZRG4irInsRow(arr,2,obj,1,3);
  }
  /* # line 23 "prog.sc" */	/* insertrow */
  {
    ZRG4irInsRow(arr,r,0,0,0);
  }
  /* # line 24 "prog.sc" */	/* removerow */
  {
    ZRG4rrRemRow(arr,4);
  }
  /* # line 25 "prog.sc" */	/* setrow */
  {
    ZRG4srSetRow(arr,2,obj);
  }
  /* # line 26 "prog.sc" */	/* setrow deleted */
  {
    ZRG4drDelRow(arr,r);
  }
  /* # line 27 "prog.sc" */	/* send userevent */
  {
    if (ZRG4seSendEvent(obj) == 0) {
      ZRG4vpValParam("kind",(short *)0,1,32,0,"refresh");
      ZRG4vpValParam("total",(short *)0,1,30,4,&n);
      ZRG4ccCallComp();
    } /* ZRG4seSendEvent */
  }
  /* # line 28 "prog.sc" */	/* inquire_4gl */
  {
    ZRG4i4Inq4GL((short *)0,1,30,4,&n,arr,3);
    ZRG4i4Inq4GL((short *)0,1,32,31,v,0,0);
  }
  /* # line 29 "prog.sc" */	/* set_4gl */
  {
    ZRG4s4Set4GL(0,0,(short *)0,1,30,4,(char *)ZRLQint(0));
  }
  /* # line 30 "prog.sc" */	/* host code */
    return 0;
}
