/* Shared by the program: a routine whose statement the included file's
 * own translation holds. */
static void open_database(void)
{
  /* # line 5 "defs.sc" */	/* connect */
  {
    ZRsqInit(&sqlca);
    ZRsqConnect(0,"db",(char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, 
    (char *)0, (char *)0);
  }
  /* # line 6 "defs.sc" */	/* host code */
}
