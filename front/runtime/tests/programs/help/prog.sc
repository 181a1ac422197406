/* Help in a forms program: frs key 1 shows the help file colours.hlp at
 * once, frs key 2 offers the help menu; Save logs the color field. */
#include <stdio.h>
int main(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    char color[11];
    EXEC SQL END DECLARE SECTION;
    FILE *log = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT paint;
    EXEC FRS DISPLAY paint FILL;
    EXEC FRS ACTIVATE MENUITEM 'Save';
    EXEC FRS BEGIN;
        EXEC FRS GETFORM paint (:color = color);
        fprintf(log, "%s ", color);
        fflush(log);
    EXEC FRS END;
    EXEC FRS ACTIVATE FRSKEY1;
    EXEC FRS BEGIN;
        EXEC FRS HELPFILE 'Colours' 'colours.hlp';
    EXEC FRS END;
    EXEC FRS ACTIVATE FRSKEY2;
    EXEC FRS BEGIN;
        EXEC FRS HELP_FRS (subject = 'Colours', file = 'colours.hlp');
    EXEC FRS END;
    EXEC FRS ACTIVATE FRSKEY3;
    EXEC FRS BEGIN;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fclose(log);
    EXEC SQL DISCONNECT;
    return 0;
}
