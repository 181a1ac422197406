# include "<files>/eqdef.h"
/* Declarations the translator refuses: each is reported, and an
 * erroneous one is marked in the output so the C compiler stops on it. */
  v[20];
  long SQLCODE;
  short SQLSTATE;
  int ...DECLARE ERROR;
  struct {
    int m;
    int ...FIELD ERROR;
  } s;
# define F(x) x
# define A B
  int *p;
  ...DECLARE ERROR;
  int a;
  ...DECLARE ERROR;

void f(void)
{
  /* # line 18 "prog.sc" */	/* connect */
  {
    ZRsqInit((char *)0);
    ZRsqConnect(0,p,(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
  }
  /* # line 19 "prog.sc" */	/* connect */
  {
    ZRsqInit((char *)0);
    ZRsqConnect(0,undeclared,(char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0);
  }
  /* # line 20 "prog.sc" */	/* connect */
  {
    ZRsqInit((char *)0);
    ZRsqConnect(0,undeclared,(char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0);
  }
  /* # line 21 "prog.sc" */	/* host code */
}
