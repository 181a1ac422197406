/* The second file of the run: its labels go on from the first file's. */
void second(void)
{
    EXEC FRS DISPLAY again;
    EXEC FRS ACTIVATE FRSKEY2;
    EXEC FRS BEGIN;
    EXEC FRS END;
}
