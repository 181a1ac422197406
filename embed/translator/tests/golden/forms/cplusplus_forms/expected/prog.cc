# include "<files>/eqpname.h"
# include "<files>/eqdefcc.h"
// Forms statements in a C++ program.
  int count;
  char answer[40];
int main()
{
  /* # line 7 "prog.scc" */	/* forms */
  {
    ZRforms(0);
  }
  /* # line 8 "prog.scc" */	/* message */
  {
    ZRFRgpcontrol(1,0);
    ZRFRgpsetio(6,(short *)0,1,30,4,(char *)ZRLQint(301));
    ZRFRgpsetio(1,(short *)0,1,30,4,(char *)ZRLQint(2));
    ZRFRgpcontrol(2,0);
    ZRmessage("Hello");
  }
  /* # line 9 "prog.scc" */	/* prompt */
  {
    ZRprmptio(0,"Name",(short *)0,1,32,39,answer);
  }
  /* # line 10 "prog.scc" */	/* inquire_frs */
  {
    if (ZRiqset(0,0,(char *)0, (char *)0, (char *)0) != 0) {
      ZRiqfsio((short *)0,1,30,4,&count,1,(char *)0,0);
    } /* ZRiqset */
  }
  /* # line 11 "prog.scc" */	/* set_frs */
  {
    if (ZRiqset(0,0,(char *)0, (char *)0, (char *)0) != 0) {
      ZRstfsio(50,(char *)0,0,(short *)0,1,30,4,(char *)ZRLQint(10));
    } /* ZRiqset */
  }
  /* # line 12 "prog.scc" */	/* endforms */
  {
    ZRendforms();
  }
  /* # line 13 "prog.scc" */	/* host code */
    return 0;
}
