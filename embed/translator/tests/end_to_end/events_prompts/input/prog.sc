/* Database events, a server prompt and a server message against the
 * server: session 1 registers an event that session 2 raises twice; the
 * next SELECT of session 1 queues both, GET DBEVENT takes the first and a
 * WHENEVER DBEVENT routine the second; the event statements work as
 * texts executed at once too; the prompt handler answers a
 * password prompt; a server message reaches the communications area. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char name[33];
char txt[257];
char text[20];
char statement[40];
int n;
char m[71];
EXEC SQL END DECLARE SECTION;

int show(void);
int answer(char *prompt, int no_echo, char *reply, int max_length);

int show(void)
{
    EXEC SQL INQUIRE_SQL (:name = dbeventname, :txt = dbeventtext);
    printf("show: %s %s\n", name, txt);
    return 0;
}

int answer(char *prompt, int no_echo, char *reply, int max_length)
{
    printf("answer: %s no_echo %d max %d\n", prompt, no_echo, max_length);
    strcpy(reply, "pw");
    return 0;
}

/* A statement the translator does not know, through the plain calls. */
static void plain(const char *statement)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, statement);
    ZRsyncup((char *)0, 0);
}

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db AS 'one' SESSION 1;
    EXEC SQL CONNECT db AS 'two' SESSION 2;
    EXEC SQL SET CONNECTION 'one';
    EXEC SQL CREATE DBEVENT ev;
    EXEC SQL REGISTER DBEVENT ev;
    EXEC SQL SET CONNECTION 'two';
    EXEC SQL RAISE DBEVENT ev 'first';
    strcpy(text, "second");
    EXEC SQL RAISE DBEVENT ev :text;
    EXEC SQL SET CONNECTION 'one';
    EXEC SQL SELECT 1 INTO :n;
    printf("select: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL GET DBEVENT;
    EXEC SQL INQUIRE_SQL (:name = dbeventname, :txt = dbeventtext);
    printf("%s %s\n", name, txt);
    EXEC SQL WHENEVER DBEVENT CALL show;
    EXEC SQL SELECT 1 INTO :n;
    EXEC SQL WHENEVER DBEVENT CONTINUE;
    EXEC SQL GET DBEVENT WITH NOWAIT;
    EXEC SQL INQUIRE_SQL (:name = dbeventname);
    printf("after: '%s'\n", name);

    /* The event statements again, as texts executed at once: the event
     * arrives, and an unknown one is refused as when sent by itself. */
    EXEC SQL EXECUTE IMMEDIATE 'create dbevent dyn';
    EXEC SQL EXECUTE IMMEDIATE 'register dbevent dyn';
    EXEC SQL COMMIT;
    EXEC SQL SET CONNECTION 'two';
    strcpy(statement, "raise dbevent dyn 'third'");
    EXEC SQL EXECUTE IMMEDIATE :statement;
    EXEC SQL SET CONNECTION 'one';
    EXEC SQL SELECT 1 INTO :n;
    EXEC SQL GET DBEVENT;
    EXEC SQL INQUIRE_SQL (:name = dbeventname, :txt = dbeventtext);
    printf("dynamic: %s %s\n", name, txt);
    EXEC SQL WHENEVER SQLERROR CONTINUE;
    EXEC SQL RAISE DBEVENT nothing;
    printf("unknown: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL EXECUTE IMMEDIATE 'raise dbevent nothing';
    printf("unknown at once: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL EXECUTE IMMEDIATE 'remove dbevent dyn';
    EXEC SQL EXECUTE IMMEDIATE 'drop dbevent dyn';

    EXEC SQL SET_SQL (dbprompthandler = answer);
    plain("zr_test prompt 5 20 'Password:' expect 'pw'");
    printf("prompt: sqlcode %d\n", sqlca.sqlcode);

    plain("zr_test message 77 'hello'");
    printf("message: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL INQUIRE_SQL (:n = messagenumber, :m = messagetext);
    printf("%d %s\n", n, m);

    EXEC SQL REMOVE DBEVENT ev;
    EXEC SQL DROP DBEVENT ev;
    EXEC SQL DISCONNECT ALL;
    return 0;
}
