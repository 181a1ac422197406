/* A tool on a form made at run time: a field "note", a field "secret"
 * that does not show what is typed, and a table field "text" whose
 * column "line" holds a text of many lines. Edit edits the current field
 * in the system editor, EditText the table field's text, Run starts the
 * installation's child tool and End ends the display. Each item writes
 * what it did to the log; at the end the log gets the number of the
 * editor's files left in the temporary directory. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "fe_tools.h"

static FILE *log_file;

static void note(const char *what, int result)
{
    fprintf(log_file, "%s=%d ", what, result);
    fflush(log_file);
}

static FRAME *make_form(void)
{
    FRAME *form = ZRFDofOpenFrame("tool");
    SIMPLEFLD *secret;
    TABLEFLD *text;
    if (form == NULL)
        return NULL;
    ZRFDacfAddCharFld(form, "note", 1, 1, "Note:", 1, 9, 30, 1, 30, 0);
    secret = ZRFDacfAddCharFld(form, "secret", 2, 1, "Secret:", 2, 9, 10, 1, 10, 0);
    text = ZRFDatfAddTblFld(form, "text", 4, 1, 4, 1, 0);
    if (secret == NULL || text == NULL || ZRFDaccAddCharCol(form, text, "line", "Text", 20, 1, 20, 0) == NULL)
        return NULL;
    secret->flhdr.fldflags |= FD_FLD_NO_ECHO;
    return ZRFDcfCloseFrame(form) != 0 ? form : NULL;
}

/* The first argument the child tool was given, into the log. */
static void note_child(void)
{
    char line[128] = "";
    FILE *child = fopen(getenv("ZRCHILD_LOG"), "r");
    if (child != NULL) {
        if (fgets(line, sizeof line, child) != NULL)
            line[strcspn(line, "\n")] = '\0';
        fclose(child);
    }
    fprintf(log_file, "child:%s ", line);
    fflush(log_file);
}

/* The editor's temporary files left in the directory. */
static int files_left(const char *directory)
{
    DIR *dir = opendir(directory);
    struct dirent *entry;
    int count = 0;
    if (dir == NULL)
        return -1;
    while ((entry = readdir(dir)) != NULL)
        if (strstr(entry->d_name, ".edt") != NULL) {
            fprintf(log_file, "%s ", entry->d_name);
            ++count;
        }
    closedir(dir);
    return count;
}

int main(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int *form;
    EXEC SQL END DECLARE SECTION;
    char *error = NULL;
    log_file = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    FEsetdbname("db");
    EXEC FRS FORMS;
    form = (int *)make_form();
    if (form == NULL)
        return 2;
    EXEC FRS ADDFORM :form;
    EXEC FRS INITTABLE tool text UPDATE;
    EXEC FRS DISPLAY tool UPDATE;
    EXEC FRS ACTIVATE MENUITEM 'Edit';
    EXEC FRS BEGIN;
        note("edit", FEfedit());
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'EditText';
    EXEC FRS BEGIN;
        note("edittext", ZRUFtfeTblFldEdit("tool", "text", "line", &error));
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Run';
    EXEC FRS BEGIN;
        note("run", FEspawn("zrchild", "", 0, NULL));
        note_child();
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'End';
    EXEC FRS BEGIN;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS FINALIZE;
    EXEC FRS ENDFORMS;
    EXEC SQL DISCONNECT;
    note("left", files_left(getenv("TMPDIR")));
    fclose(log_file);
    return 0;
}
