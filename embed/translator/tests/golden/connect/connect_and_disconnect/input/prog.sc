/* CONNECT with each of its clauses and WITH options, and the session
 * selections of DISCONNECT. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char db[33];
char conn[33];
char user[33];
int session;
int low;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db AS 'c1';
    EXEC SQL CONNECT TO :db AS :conn SESSION 2 IDENTIFIED BY :user
        DBMS_PASSWORD = 'secret' OPTIONS = '-l', '-x';
    EXEC SQL CONNECT db REMOTE SYSTEM_USER = 'ru' REMOTE SYSTEM_PASSWORD = 'rp';
    EXEC SQL CONNECT db WITH highdxid = 5, lowdxid = :low;
    EXEC SQL CONNECT db WITH :conn;
    EXEC SQL DISCONNECT SESSION :session;
    EXEC SQL DISCONNECT 'c1';
    EXEC SQL DISCONNECT :conn;
    EXEC SQL DISCONNECT ALL;
    EXEC SQL DISCONNECT CURRENT;
    EXEC SQL DISCONNECT;
    return 0;
}
