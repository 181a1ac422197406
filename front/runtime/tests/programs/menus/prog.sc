/* A display with a menu line, field activations and a time-out; Detail
 * replaces the menu with one of its own until Back, Options offers a
 * submenu. Each section writes its name to the log. */
#include <stdio.h>
int ZRFRstvSetTmoutVal(int seconds);
static FILE *log_file;
static void note(const char *section)
{
    fprintf(log_file, "%s ", section);
    fflush(log_file);
}
int main(void)
{
    log_file = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT cust;
    ZRFRstvSetTmoutVal(3);
    EXEC FRS DISPLAY cust UPDATE;
    EXEC FRS ACTIVATE MENUITEM 'Save';
    EXEC FRS BEGIN;
        note("Save");
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Detail';
    EXEC FRS BEGIN;
        note("Detail");
        EXEC FRS DISPLAY SUBMENU;
        EXEC FRS ACTIVATE MENUITEM 'Back';
        EXEC FRS BEGIN;
            note("Back");
            EXEC FRS BREAKDISPLAY;
        EXEC FRS END;
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Options';
    EXEC FRS BEGIN;
        EXEC FRS SUBMENU;
        EXEC FRS ACTIVATE MENUITEM 'One';
        EXEC FRS BEGIN;
            note("One");
        EXEC FRS END;
        EXEC FRS ACTIVATE MENUITEM 'Two';
        EXEC FRS BEGIN;
            note("Two");
        EXEC FRS END;
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'End', FRSKEY3;
    EXEC FRS BEGIN;
        note("End");
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS ACTIVATE FIELD name;
    EXEC FRS BEGIN;
        note("name");
        EXEC FRS RESUME NEXT;
    EXEC FRS END;
    EXEC FRS ACTIVATE BEFORE FIELD age;
    EXEC FRS BEGIN;
        note("age");
    EXEC FRS END;
    EXEC FRS ACTIVATE TIMEOUT;
    EXEC FRS BEGIN;
        note("timeout");
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fclose(log_file);
    EXEC SQL DISCONNECT;
    return 0;
}
