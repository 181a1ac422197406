# include "<files>/eqdef.h"
/* Host declarations of every form the declare section takes, copied to
 * the output for the C compiler and recorded for the statements. */
# include "<files>/eqsqlca.h"
    extern ZRSQLCA sqlca;   /* SQL Communications Area */

  static int count = 0,totals[3]= {1, 2, 3};
  char dbname[33],*owner;
  char flag;
  char one[1];
  short ind;
  long long big;
  unsigned long long int ubig;
  double ratio;
  const float scale = 1.5;
  typedef char NAME[33];
  NAME table_name;
  struct row {
    int id;
    char label[20];
  } current,*next;
  struct {
    short len;
    char text[81];
  } comment;
  enum colour {red,green =2,blue } shade;
# define MAXROWS 100
# define GREETING "hello"
#include <stdio.h>
static int hidden(void) { return 0; }
  int SQLCODE;
  char SQLSTATE[6];

  /* # line 31 "prog.sc" */	/* host code */
int main(void)
{
  /* # line 33 "prog.sc" */	/* connect */
  {
    ZRsqGdInit(32,SQLSTATE);
    ZRsqlcdInit(&sqlca,&SQLCODE);
    ZRLQcnConName(table_name);
    ZRsqConnect(0,dbname,(char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0);
  }
  /* # line 34 "prog.sc" */	/* select */
  {
    ZRsqGdInit(32,SQLSTATE);
    ZRsqlcdInit(&sqlca,&SQLCODE);
    ZRsqMods(1);
    ZRwritio(0,(short *)0,1,32,0,"select label from accounts");
    ZRretinit((char *)0,0);
    if (ZRnextget() != 0) {
      ZRgetdomio((short *)0,1,20,1,one);
    } /* ZRnextget */
    ZRsqFlush((char *)0,0);
  }
  /* # line 35 "prog.sc" */	/* insert */
  {
    ZRsqGdInit(32,SQLSTATE);
    ZRsqlcdInit(&sqlca,&SQLCODE);
    ZRwritio(0,(short *)0,1,32,0,"insert into accounts(label)values(");
    ZRputdomio((short *)0,1,20,1,one);
    ZRwritio(0,(short *)0,1,32,0,")");
    ZRsyncup((char *)0,0);
  }
  /* # line 36 "prog.sc" */	/* disconnect */
  {
    ZRsqGdInit(32,SQLSTATE);
    ZRsqlcdInit(&sqlca,&SQLCODE);
    ZRLQsidSessID(count);
    ZRsqDisconnect();
  }
  /* # line 37 "prog.sc" */	/* host code */
    (void)owner; (void)flag; (void)ind; (void)big; (void)ubig; (void)ratio; (void)scale;
    (void)current; (void)next; (void)comment; (void)shade; (void)totals; (void)hidden;
    printf("%d %s\n", MAXROWS, GREETING);
    return SQLCODE;
}
