/* Cursors: the declaration writes nothing, each OPEN replays its SELECT
 * (or the name of the prepared statement a cursor is declared for); FETCH,
 * CLOSE and the positioned changes write the cursor calls. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int x;
int v;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR STOP;
    EXEC SQL DECLARE c1 CURSOR FOR SELECT a FROM t FOR UPDATE OF a;
    EXEC SQL OPEN c1;
    EXEC SQL FETCH c1 INTO :x;
    EXEC SQL UPDATE t SET a = :v WHERE CURRENT OF c1;
    EXEC SQL DELETE FROM t WHERE CURRENT OF c1;
    EXEC SQL CLOSE c1;
    EXEC SQL OPEN c1 FOR READONLY;
    EXEC SQL CLOSE c1;
    EXEC SQL DECLARE c2 CURSOR FOR REPEATED SELECT a FROM t WHERE a = :v;
    EXEC SQL OPEN c2;
    EXEC SQL CLOSE c2;
    EXEC SQL DECLARE c3 CURSOR FOR s;
    EXEC SQL OPEN c3 FOR READONLY USING :v;
    EXEC SQL CLOSE c3;
    return 0;
}
