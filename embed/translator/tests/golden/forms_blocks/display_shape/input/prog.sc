/* A display with an INITIALIZE item and two sections, and one whose
 * section ends the display through its validation label. */
EXEC SQL BEGIN DECLARE SECTION;
char name[32];
EXEC SQL END DECLARE SECTION;
int main(void)
{
    EXEC FRS DISPLAY 'f';
    EXEC FRS INITIALIZE (name = 'x');
    EXEC FRS ACTIVATE MENUITEM 'End';
    EXEC FRS BEGIN;
    EXEC FRS END;
    EXEC FRS ACTIVATE FIELD name;
    EXEC FRS BEGIN;
    EXEC FRS END;

    EXEC FRS DISPLAY f READ;
    EXEC FRS ACTIVATE MENUITEM 'Save';
    EXEC FRS BEGIN;
        EXEC FRS ENDDISPLAY;
    EXEC FRS END;
    EXEC FRS FINALIZE (:name = name);
    return 0;
}
