# include "<files>/eqdef.h"
/* 4GL statements with wrong values, words and prefixes: each is reported
 * and still written; two broken statements in a row are reported each. */
  int arr;
  int obj;
  short small;
  int n;
  float f;
  int e;
int run(void)
{
  /* # line 8 "prog.sc" */	/* inquire_4gl */
  {
    ZRG4i4Inq4GL((short *)0,1,30,4,&n,0,-1);
  }
  /* # line 9 "prog.sc" */	/* inquire_4gl */
  {
    ZRG4i4Inq4GL((short *)0,1,30,4,&e,arr,-1);
  }
  /* # line 10 "prog.sc" */	/* inquire_4gl */
  {
    ZRG4i4Inq4GL((short *)0,1,30,4,&n,0,-1);
  }
  /* # line 11 "prog.sc" */	/* insertrow */
  {
    ZRG4irInsRow(arr,,obj,0,1);
  }
  /* # line 12 "prog.sc" */	/* insertrow */
  {
    ZRG4irInsRow(arr,f,0,0,0);
  }
  /* # line 13 "prog.sc" */	/* clear array */
  {
    ZRG4acArrayClear(small);
  }
  /* # line 14 "prog.sc" */	/* get attribute */
  {
    if (ZRG4chkobj(obj,3,0,1) == 0) {
      ZRG4gaGetAttr((short *)0,1,30,4,&n,"a");
    } /* ZRG4chkobj */
  }
  /* # line 15 "prog.sc" */	/* get global */
  {
    ZRG4ggGetGlobal((short *)0,1,30,4,&n,"g",0);
  }
  /* # line 16 "prog.sc" */	/* callproc */
  {
    if (ZRG4icInitCall("p",0) == 0) {
      ZRG4vpValParam(f,(short *)0,1,30,4,(char *)ZRLQint(1));
      ZRG4ccCallComp();
    } /* ZRG4icInitCall */
  }
  /* # line 17 "prog.sc" */	/* callproc */
  {
    if (ZRG4icInitCall("p",0) == 0) {
      ZRG4ccCallComp();
    } /* ZRG4icInitCall */
  }
  /* # line 18 "prog.sc" */	/* send userevent */
  {
    if (ZRG4seSendEvent(obj) == 0) {
      ZRG4vpValParam("kind",(short *)0,1,30,4,(char *)ZRLQint(1));
    } /* ZRG4seSendEvent */
  }
  /* # line 19 "prog.sc" */	/* delete */
  {
    ZRsqInit((char *)0);
    ZRwritio(0,(short *)0,1,32,0,"delete from callproc where setrow=1");
    ZRsyncup((char *)0,0);
  }
  /* # line 20 "prog.sc" */	/* get_attribute */
  {
    if (ZRG4chkobj(obj,1,0,1) == 0) {
      ZRG4gaGetAttr((short *)0,1,30,4,&n,"a");
    } /* ZRG4chkobj */
  }
  /* # line 21 "prog.sc" */	/* setrow_deleted */
  {
    ZRG4drDelRow(arr,1);
  }
  /* # line 22 "prog.sc" */	/* get_attribute */
  {
    if (ZRG4chkobj(obj,1,0,1) == 0) {
    } /* ZRG4chkobj */
  }
  /* # line 23 "prog.sc" */	/* set_attribute */
  {
    if (ZRG4chkobj(obj,1,0,2) == 0) {
    } /* ZRG4chkobj */
  }
  /* # line 24 "prog.sc" */	/* host code */
    return 0;
}
