# include "<files>/eqdef.h"
/* The forms statements that are not blocks, with host values, WITH
 * clauses, the blank-pad and end-of-string modes, and the frs dump. */
# include "<files>/eqsqlda.h"
  int count;
  int row;
  short null_count;
  char name[32];
  char answer[40];
  int *empform;
int main(void)
{
    struct SQLDA *sqlda = 0;
  /* # line 10 "prog.sc" */	/* forms */
  {
    ZRforms(0);
  }
  /* # line 11 "prog.sc" */	/* addform */
  {
    ZRaddform(empform);
  }
  /* # line 12 "prog.sc" */	/* forminit */
  {
    ZRforminit("empform");
    ZRforminit("dept");
  }
  /* # line 13 "prog.sc" */	/* clear */
  {
    ZRclrscr();
  }
  /* # line 14 "prog.sc" */	/* clear */
  {
    ZRclrflds();
  }
  /* # line 15 "prog.sc" */	/* clear */
  {
    ZRfldclear("name");
    ZRfldclear(name);
  }
  /* # line 16 "prog.sc" */	/* message */
  {
    ZRFRgpcontrol(1,0);
    ZRFRgpsetio(6,(short *)0,1,30,4,(char *)ZRLQint(301));
    ZRFRgpsetio(1,(short *)0,1,30,4,(char *)ZRLQint(5));
    ZRFRgpsetio(2,(short *)0,1,30,4,(char *)ZRLQint(-1));
    ZRFRgpsetio(3,(short *)0,1,30,4,&count);
    ZRFRgpcontrol(2,0);
    ZRmessage("Loading");
  }
  /* # line 17 "prog.sc" */	/* prompt */
  {
    ZRFRgpcontrol(1,0);
    ZRFRgpsetio(6,(short *)0,1,30,4,(char *)ZRLQint(301));
    ZRFRgpsetio(4,(short *)0,1,30,4,(char *)ZRLQint(40));
    ZRFRgpcontrol(2,0);
    ZRsqMods(5);
    ZRprmptio(1,"Password",(short *)0,1,32,39,answer);
    ZRsqMods(6);
  }
  /* # line 18 "prog.sc" */	/* putform */
  {
    if (ZRfsetio("empform") != 0) {
      ZRsqMods(7);
      ZRputfldio("name",(short *)0,1,32,-32,name);
      ZRputfldio("total",&null_count,1,30,4,&count);
      ZRputfldio("salary",(short *)0,1,31,8,(char *)ZRLQdbl(1500.5));
      ZRputfldio("note",(short *)0,0,-50,1,0);
      ZRsqMods(8);
    } /* ZRfsetio */
  }
  /* # line 19 "prog.sc" */	/* putform */
  {
    if (ZRfsetio("empform") != 0) {
      ZRsqMods(7);
      ZRputoper(1);
      ZRputfldio("total",(short *)0,1,30,4,&count);
      ZRsqMods(8);
    } /* ZRfsetio */
  }
  /* # line 20 "prog.sc" */	/* getform */
  {
    if (ZRfsetio("empform") != 0) {
      ZRsqMods(5);
      ZRgetfldio((short *)0,1,32,31,name,"name");
      ZRgetoper(1);
      ZRgetfldio(&null_count,1,30,4,&count,"total");
      ZRsqMods(6);
    } /* ZRfsetio */
  }
  /* # line 21 "prog.sc" */	/* getform */
  {
    if (ZRfsetio("empform") != 0) {
      ZRsqMods(5);
      ZRFRsqExecute(0,1,0,sqlda);
      ZRsqMods(6);
    } /* ZRfsetio */
  }
  /* # line 22 "prog.sc" */	/* putform */
  {
    if (ZRfsetio("dept") != 0) {
      ZRsqMods(7);
      ZRFRsqExecute(0,1,1,sqlda);
      ZRsqMods(8);
    } /* ZRfsetio */
  }
  /* # line 23 "prog.sc" */	/* inquire_frs */
  {
    if (ZRiqset(2,0,"empform",(char *)0, (char *)0) != 0) {
      ZRsqMods(5);
      ZRiqfsio((short *)0,1,30,4,&count,24,"name",0);
      ZRiqfsio((short *)0,1,32,31,name,26,"name",0);
      ZRsqMods(6);
    } /* ZRiqset */
  }
  /* # line 24 "prog.sc" */	/* inquire_frs */
  {
    if (ZRiqset(5,row,"empform","emptable",(char *)0) != 0) {
      ZRsqMods(5);
      ZRiqfsio((short *)0,1,30,4,&count,20,"salary",0);
      ZRsqMods(6);
    } /* ZRiqset */
  }
  /* # line 25 "prog.sc" */	/* inquire_frs */
  {
    if (ZRiqset(0,0,(char *)0, (char *)0, (char *)0) != 0) {
      ZRsqMods(5);
      ZRiqfsio((short *)0,1,30,4,&count,1,(char *)0,0);
      ZRiqfsio((short *)0,1,32,31,name,43,(char *)0,0);
      ZRsqMods(6);
    } /* ZRiqset */
  }
  /* # line 26 "prog.sc" */	/* set_frs */
  {
    ZRsqMods(7);
    if (ZRiqset(0,0,(char *)0, (char *)0, (char *)0) != 0) {
      ZRstfsio(8,(char *)0,4002,(short *)0,1,30,4,(char *)ZRLQint(6004));
      ZRstfsio(9,(char *)0,3006,(short *)0,1,32,0,"Go");
      ZRstfsio(50,(char *)0,0,(short *)0,1,30,4,(char *)ZRLQint(0));
      ZRstfsio(41,"keys",0,(short *)0,1,30,4,(char *)ZRLQint(1));
      ZRsqMods(8);
    } /* ZRiqset */
  }
  /* # line 27 "prog.sc" */	/* set_frs */
  {
    ZRsqMods(7);
    if (ZRiqset(2,0,"empform",(char *)0, (char *)0) != 0) {
      ZRstfsio(15,"name",0,(short *)0,1,30,4,(char *)ZRLQint(1));
      ZRstfsio(21,"name",0,(short *)0,1,32,0,"q");
      ZRstfsio(35,"name",0,(short *)0,1,30,4,&count);
      ZRsqMods(8);
    } /* ZRiqset */
  }
  /* # line 29 "prog.sc" */	/* sleep */
  {
    ZRsleep(2);
  }
  /* # line 30 "prog.sc" */	/* printscreen */
  {
    ZRprnscr("screen.out");
  }
  /* # line 31 "prog.sc" */	/* help_frs */
  {
    ZRfrshelp(0,"Employees","emp.hlp");
  }
  /* # line 32 "prog.sc" */	/* helpfile */
  {
    ZRhelpfile("Employees","emp.hlp");
  }
  /* # line 33 "prog.sc" */	/* describe form */
  {
    ZRFRsqDescribe(0,1,"empform",(char *)0,"u",sqlda);
  }
  /* # line 34 "prog.sc" */	/* describe table */
  {
    ZRFRsqDescribe(0,0,"empform","emptable","a",sqlda);
  }
  /* # line 35 "prog.sc" */	/* zrmessage */
  {
    QAmessage("count %d",count,(char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0);
  }
  /* # line 36 "prog.sc" */	/* zrprompt */
  {
    QAprompt("name",answer,(char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0);
  }
  /* # line 37 "prog.sc" */	/* endforms */
  {
    ZRendforms();
  }
  /* # line 38 "prog.sc" */	/* host code */
    return 0;
}
