/* Forms from the catalogs and from the form image file: a fill display
 * with a check, a read-only display, a pop-up placed by its WITH clause,
 * a form never added, and the form-data loop counting the fields. */
#include <stdio.h>
struct LOCATION;
struct LOCATION *ZRUFlcfLocateForm(void);
int ZRUFgtfGetForm(struct LOCATION *location, const char *name);
EXEC SQL BEGIN DECLARE SECTION;
char popup[8];
char catalog_form[8];
EXEC SQL END DECLARE SECTION;
int main(void)
{
    int count = 0;
    FILE *log = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC FRS FORMS;
    /* Names are trimmed and lower-cased: this adds "cust". */
    snprintf(catalog_form, sizeof catalog_form, "CUST  ");
    EXEC FRS FORMINIT :catalog_form;
    /* The pop-up comes from the form image file ZR_FORMFILE names. */
    ZRUFgtfGetForm(ZRUFlcfLocateForm(), "order");
    snprintf(popup, sizeof popup, "order");
    EXEC FRS DISPLAY cust FILL;
    EXEC FRS DISPLAY cust READ;
    EXEC FRS DISPLAY :popup WITH STYLE = POPUP (STARTROW = 5, STARTCOLUMN = 10);
    EXEC FRS DISPLAY nosuch;
    EXEC FRS FORMDATA cust;
    EXEC FRS BEGIN;
        count = count + 1;
    EXEC FRS END;
    EXEC FRS ENDFORMS;
    fprintf(log, "%d\n", count);
    fclose(log);
    EXEC SQL DISCONNECT;
    return 0;
}
