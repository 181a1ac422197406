/* A second user of the database raises the event the display waits for. */
EXEC SQL INCLUDE SQLCA;
int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL CONNECT db;
    EXEC SQL RAISE DBEVENT arrivals 'Ann is here';
    EXEC SQL DISCONNECT;
    return 0;
}
