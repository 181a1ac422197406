/* The transaction statements as run-time calls, and the savepoint forms
 * sent to the server as text. */
EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int low;
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL WHENEVER SQLERROR GOTO failed;
    EXEC SQL WHENEVER SQLWARNING CONTINUE;
    EXEC SQL SAVEPOINT first;
    EXEC SQL ROLLBACK TO first;
    EXEC SQL ROLLBACK WORK TO first;
    EXEC SQL COMMIT;
    EXEC SQL COMMIT WORK;
    EXEC SQL ROLLBACK;
    EXEC SQL SET TRANSACTION ISOLATION LEVEL READ COMMITTED, READ WRITE;
    EXEC SQL PREPARE TO COMMIT WITH highdxid = 1, lowdxid = :low;
    return 0;
failed:
    return 1;
}
