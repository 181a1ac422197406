/* Values moved between variables and the fields of a form, a query form
 * whose qualification the program builds, prompts with and without echo,
 * a pop-up message, a cleared field and a password the server asks for,
 * with the keys recorded in a recovery file. Each section writes to the
 * log. */
#include <stdio.h>
#include <string.h>
#include "forms_control.h"
#include "qualification_builder.h"
EXEC SQL INCLUDE SQLCA;
EXEC SQL BEGIN DECLARE SECTION;
char name[11];
int age;
char city[21];
char secret[21];
EXEC SQL END DECLARE SECTION;
static FILE *log_file;
static void note(const char *text)
{
    fprintf(log_file, "%s ", text);
    fflush(log_file);
}
/* A statement of the server's test hooks, through the plain calls. */
static void hook(const char *statement)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, statement);
    ZRsyncup((char *)0, 0);
}
int main(void)
{
    char line[QUALIFICATION_SIZE + 20];
    char built[QUALIFICATION_SIZE];
    log_file = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    FDrcvalloc("keys.rec");
    EXEC FRS FORMINIT cust;
    EXEC FRS FORMINIT search;
    EXEC FRS DISPLAY cust UPDATE;
    EXEC FRS INITIALIZE (name = 'Ann', age = 42);
    EXEC FRS ACTIVATE MENUITEM 'Find';
    EXEC FRS BEGIN;
        EXEC FRS DISPLAY search QUERY;
        built[0] = '\0';
        ZRgetquery("search", "age", 0, "s", "age", 0, 2, 0, qualification_piece, built);
        snprintf(line, sizeof line, "find %s", built);
        note(line);
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Ask';
    EXEC FRS BEGIN;
        EXEC FRS PROMPT ('Your city?', :city);
        snprintf(line, sizeof line, "city %s", city);
        note(line);
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Secret';
    EXEC FRS BEGIN;
        EXEC FRS PROMPT NOECHO ('Secret?', :secret);
        snprintf(line, sizeof line, "secret %d", (int)strlen(secret));
        memset(secret, 0, sizeof secret);
        note(line);
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Note';
    EXEC FRS BEGIN;
        EXEC FRS MESSAGE 'saved' WITH STYLE = POPUP;
        note("note");
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Clear';
    EXEC FRS BEGIN;
        EXEC FRS CLEAR FIELD name;
        note("clear");
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Login';
    EXEC FRS BEGIN;
        hook("zr_test prompt 1 20 'Password:' expect 'pw'");
        snprintf(line, sizeof line, "login %d", sqlca.sqlcode);
        note(line);
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'End';
    EXEC FRS BEGIN;
        EXEC FRS ENDDISPLAY;
    EXEC FRS END;
    EXEC FRS FINALIZE (:name = name, :age = age);
    snprintf(line, sizeof line, "end '%s' %d", name, age);
    note(line);
    FDrcvclose(0);
    EXEC FRS ENDFORMS;
    fclose(log_file);
    EXEC SQL DISCONNECT;
    return 0;
}
