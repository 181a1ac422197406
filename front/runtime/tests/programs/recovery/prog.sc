/* A fill display whose frs key 3 reads the form into the log and shows it
 * again read-only until frs key 3 ends the program. Run with the
 * keystroke recovery file asked for in ZR_FRSFLAGS. */
#include <stdio.h>
EXEC SQL BEGIN DECLARE SECTION;
char name[11];
char password[11];
int age;
EXEC SQL END DECLARE SECTION;
int main(void)
{
    FILE *log = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT cust;
    EXEC FRS DISPLAY cust FILL;
    EXEC FRS ACTIVATE FRSKEY3;
    EXEC FRS BEGIN;
        EXEC FRS GETFORM cust (:name = name, :password = password, :age = age);
        fprintf(log, "%s %d %d\n", name, password[0] != 0, age);
        fflush(log);
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS DISPLAY cust READ;
    EXEC FRS ACTIVATE FRSKEY3;
    EXEC FRS BEGIN;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fclose(log);
    EXEC SQL DISCONNECT;
    return 0;
}
