/* A display that waits for a database event while the user types: the
 * event's section logs the event's name and text, the name's exit logs
 * the name. */
#include <stdio.h>
EXEC SQL BEGIN DECLARE SECTION;
char event_name[33];
char event_text[257];
char name[11];
EXEC SQL END DECLARE SECTION;
static FILE *log_file;
int main(void)
{
    log_file = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC SQL CREATE DBEVENT arrivals;
    EXEC SQL REGISTER DBEVENT arrivals;
    EXEC SQL COMMIT;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT watch;
    EXEC FRS DISPLAY watch FILL;
    EXEC FRS ACTIVATE DBEVENT;
    EXEC FRS BEGIN;
        EXEC SQL INQUIRE_SQL (:event_name = dbeventname, :event_text = dbeventtext);
        fprintf(log_file, "event %s %s ", event_name, event_text);
        fflush(log_file);
    EXEC FRS END;
    EXEC FRS ACTIVATE FIELD name;
    EXEC FRS BEGIN;
        EXEC FRS GETFORM (:name = name);
        fprintf(log_file, "name %s ", name);
        fflush(log_file);
        EXEC FRS RESUME NEXT;
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'End';
    EXEC FRS BEGIN;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fclose(log_file);
    EXEC SQL REMOVE DBEVENT arrivals;
    EXEC SQL DROP DBEVENT arrivals;
    EXEC SQL DISCONNECT;
    return 0;
}
