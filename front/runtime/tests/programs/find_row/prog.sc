/* The find command of a tool written on the forms statements: the table
 * field "lines" holds item names; frs key 4 asks for a text and moves the
 * cursor to the next row holding it, and logs the record found. */
#include <stdio.h>
int ZRfind_row(const char *form, const char *table, const char *column);
int main(void)
{
    static const char *items[] = {"Bolt", "Nut", "Widget", "Washer", "Gadget", "Wide strap", "Screw"};
    EXEC SQL BEGIN DECLARE SECTION;
    char item[11];
    EXEC SQL END DECLARE SECTION;
    unsigned i;
    FILE *log = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    EXEC FRS FORMINIT cust;
    EXEC FRS DISPLAY cust UPDATE;
    EXEC FRS INITIALIZE;
    EXEC FRS BEGIN;
        EXEC FRS INITTABLE cust lines UPDATE;
        for (i = 0; i < sizeof items / sizeof items[0]; ++i) {
            snprintf(item, sizeof item, "%s", items[i]);
            EXEC FRS LOADTABLE cust lines (item = :item);
        }
    EXEC FRS END;
    EXEC FRS ACTIVATE FRSKEY4;
    EXEC FRS BEGIN;
        fprintf(log, "%d ", ZRfind_row("cust", "lines", "item"));
        fflush(log);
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
