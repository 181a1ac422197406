/* Host code alone that makes the run time's calls itself, in the order
 * translated statements make them: the translated program compiles, links
 * with the run time and reaches the server whatever statements the
 * grammar knows. Each step prints the registered SQLCODE and SQLSTATE
 * variables. */
#include <stdio.h>

extern ZRSQLCA sqlca;

static int code;
static char state[6];

static void statement(const char *step, const char *text)
{
    ZRsqGdInit(32, state);
    ZRsqlcdInit(&sqlca, &code);
    ZRwritio(0, (short *)0, 1, 32, 0, text);
    ZRsyncup((char *)0, 0);
    printf("%s: SQLCODE %d, SQLSTATE %s\n", step, code, state);
}

int main(void)
{
    ZRsqGdInit(32, state);
    ZRsqlcdInit(&sqlca, &code);
    ZRsqConnect(0, "db", (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0,
                (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0, (char *)0);
    printf("connect: SQLCODE %d, SQLSTATE %s\n", code, state);
    statement("create table", "create table t(a integer)");
    statement("create table again", "create table t(a integer)");
    statement("drop table", "drop table t");
    return 0;
}
