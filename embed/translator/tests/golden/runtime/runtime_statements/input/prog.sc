/* The run-time statements that become calls of their own: CALL of a
 * subsystem, SET CONNECTION, ENDDATA, GET DBEVENT, COPY SQLERROR and the
 * printf statement. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char conn[33];
char command[80];
char errbuf[200];
int rows;
int seconds;
EXEC SQL END DECLARE SECTION;

int on_event(void);

int on_event(void)
{
    return 0;
}

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL WHENEVER DBEVENT CALL on_event;
    EXEC SQL CALL system (command = :command);
    EXEC SQL CALL report (name = 'r1', TABLE = t1);
    EXEC SQL SET CONNECTION 'c1';
    EXEC SQL SET CONNECTION :conn;
    EXEC SQL GET DBEVENT;
    EXEC SQL GET DBEVENT WITH WAIT;
    EXEC SQL GET DBEVENT WITH NOWAIT;
    EXEC SQL GET DBEVENT WITH WAIT = :seconds;
    EXEC SQL COPY SQLERROR INTO :errbuf WITH 200;
    EXEC SQL ZRPRINTF ('%d rows: %s', :rows, :errbuf);
    EXEC SQL ENDDATA;
    return 0;
}
