/* Under -c frs key 0 is accepted, after the compatibility call. */
EXEC SQL BEGIN DECLARE SECTION;
int key; char help[20];
EXEC SQL END DECLARE SECTION;
int main(void)
{
    EXEC FRS DISPLAY f;
    EXEC FRS ACTIVATE FRSKEY0, FRSKEY :key (explanation = :help, validate = 0);
    EXEC FRS BEGIN;
    EXEC FRS END;
    return 0;
}
