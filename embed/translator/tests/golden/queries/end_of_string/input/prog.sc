/* -check_eos and -blank_pad: the end-of-string mode around the C strings
 * sent, the blank padding around the moves. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int n;
char b[21];
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL INSERT INTO t VALUES (:b, :n, :b);
    EXEC SQL SELECT a INTO :b FROM t WHERE b = :b;
    return 0;
}
