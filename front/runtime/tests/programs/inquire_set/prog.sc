/* SET_FRS and INQUIRE_FRS as a program writes them: name set reversed
 * before the form is shown, frs key 4 mapped to PF5 and labelled Go, the
 * length of name into the log; frs key 4's section asks its label back
 * and sets a time-out, whose section sets a field the form lacks. */
#include <stdio.h>
static FILE *log_file;
static void note(const char *text)
{
    fprintf(log_file, "%s ", text);
    fflush(log_file);
}
int main(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int length;
    char label[21];
    EXEC SQL END DECLARE SECTION;
    char line[32];
    log_file = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT cust;
    EXEC FRS SET_FRS FIELD cust (reverse(name) = 1);
    EXEC FRS SET_FRS FRS (map(frskey4) = pf5, label(frskey4) = 'Go');
    EXEC FRS INQUIRE_FRS FIELD cust (:length = length(name));
    snprintf(line, sizeof line, "length=%d", length);
    note(line);
    EXEC FRS DISPLAY cust UPDATE;
    EXEC FRS ACTIVATE FRSKEY4;
    EXEC FRS BEGIN;
        EXEC FRS INQUIRE_FRS FRS (:label = label(frskey4));
        note(label);
        EXEC FRS SET_FRS FRS (timeout = 2);
    EXEC FRS END;
    EXEC FRS ACTIVATE TIMEOUT;
    EXEC FRS BEGIN;
        note("timeout");
        EXEC FRS SET_FRS FRS (timeout = 0);
        EXEC FRS SET_FRS FIELD cust (reverse(nosuch) = 1);
        note("went-on");
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'End', FRSKEY3;
    EXEC FRS BEGIN;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fclose(log_file);
    EXEC SQL DISCONNECT;
    return 0;
}
