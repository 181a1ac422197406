# include "<files>/eqdef.h"
/* The 4GL statements whose keywords are two words may join them with "_":
 * each spelling is the same statement. */
  int arr;
  int obj;
  int r;
  int n;
  char v[32];
int run(void)
{
  /* # line 8 "prog.sc" */	/* clear_array */
  {
    ZRG4acArrayClear(arr);
  }
  /* # line 9 "prog.sc" */	/* get_attribute */
  {
    if (ZRG4chkobj(obj,3,3,1) == 0) {
      ZRG4gaGetAttr((short *)0,1,32,31,v,"name");
    } /* ZRG4chkobj */
  }
  /* # line 10 "prog.sc" */	/* get_attribute */
  {
    if (ZRG4chkobj(obj,1,0,1) == 0) {
      ZRG4gaGetAttr((short *)0,1,30,4,&n,"age");
    } /* ZRG4chkobj */
  }
  /* # line 11 "prog.sc" */	/* set_attribute */
  {
    if (ZRG4chkobj(obj,1,0,2) == 0) {
      ZRG4saSetAttr("name",(short *)0,1,32,0,v);
      ZRG4saSetAttr("age",(short *)0,1,30,4,(char *)ZRLQint(3));
    } /* ZRG4chkobj */
  }
  /* # line 12 "prog.sc" */	/* get_global */
  {
    ZRG4ggGetGlobal((short *)0,1,30,4,&n,"limit",0);
  }
  /* # line 13 "prog.sc" */	/* set_global */
  {
    ZRG4sgSetGlobal("title",(short *)0,1,32,0,"x");
  }
  /* # line 14 "prog.sc" */	/* setrow_deleted */
  {
    ZRG4drDelRow(arr,r);
  }
  /* # line 15 "prog.sc" */	/* send_userevent */
  {
    if (ZRG4seSendEvent(obj) == 0) {
      ZRG4vpValParam("kind",(short *)0,1,32,0,"refresh");
      ZRG4vpValParam("total",(short *)0,1,30,4,&n);
      ZRG4ccCallComp();
    } /* ZRG4seSendEvent */
  }
  /* # line 16 "prog.sc" */	/* host code */
    return 0;
}
