/* promptdemo: the tools' prompts and pickers in a real terminal, each
 * writing what it got into the file LOG.
 *
 *   promptdemo box LOG        a box prompt for a report name, which refuses
 *                             an empty name
 *   promptdemo type LOG       a form of a table field of columns (name,
 *                             type); the menu item Type runs the datatype
 *                             picker into the current row's type, End ends
 *   promptdemo objects LOG DATABASE CLASS...
 *                             a tool session on DATABASE as the user fred,
 *                             then an object picker of each CLASS in turn
 *
 * Through the public headers only; it links the run time and libformsrt,
 * as a tool does. Exits 0, or 1 when the forms, the form or the session
 * cannot be had, 2 for a wrong command line. */
#include <stdio.h>
#include <string.h>

#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_prompts.h"
#include "fe_tools.h"

#define HOST_TEXT 32
#define GET_ROW 2
#define CURRENT_ROW (-2)
#define TYPE_ITEM 1
#define END_ITEM 2

static FILE *log_file;

/* The box prompt's check: an empty name is refused with a message the
 * user acknowledges with Return. */
static int32_t named(char *answer, int32_t length)
{
    (void)length;
    if (answer[0] != '\0')
        return 1;
    FEmsg("%s", 1, "A report needs a name.");
    return 0;
}

static int box(void)
{
    char answer[21] = "";
    UF_BOX_PROMPT record = {"Name of the new report:\nAt most 20 characters.", "Name:", 10, 5, answer, 20, 0,
                            NULL, NULL, NULL, NULL, named};
    const int32_t taken = ZRUFbpBoxPrompt(&record);
    fprintf(log_file, "box=%d answer=[%s]\n", taken, answer);
    return 0;
}

/* The form "columns": a table field "cols" of the columns "name" and
 * "type", with the rows id and amount. */
static int add_columns_form(void)
{
    static const char *const names[] = {"id", "amount"};
    FRAME *form = ZRFDofOpenFrame("columns");
    TABLEFLD *table;
    if (form == NULL)
        return 0;
    ZRFDattAddTextTrim(form, 0, 1, 0, "Columns of the new table");
    table = ZRFDatfAddTblFld(form, "cols", 1, 1, 4, 1, 0);
    if (table == NULL || ZRFDaccAddCharCol(form, table, "name", "Name", 12, 1, 12, 0) == NULL
        || ZRFDaccAddCharCol(form, table, "type", "Type", 20, 1, 20, 0) == NULL)
        return 0;
    if (ZRFDcfCloseFrame(form) == 0 || ZRaddform(form) == 0)
        return 0;
    ZRtbinit("columns", "cols", "u");
    for (int i = 0; i < 2; ++i)
        if (ZRtbact("columns", "cols", 1) != 0) {
            ZRtcoputio("name", NULL, 1, HOST_TEXT, 0, (void *)names[i]);
            ZRTBceColEnd();
        }
    return 1;
}

static int type(void)
{
    UF_TYPE_TARGET target = {"columns", "cols", "type"};
    if (!add_columns_form() || ZRdispfrm("columns", "u") == 0)
        return 1;
    if (ZRinitmu() != 0) {
        ZRnmuact("Type", "Choose the datatype of the current column", 0, 0, TYPE_ITEM);
        ZRnmuact("End", "End the program", 0, 0, END_ITEM);
        ZRendmu();
    }
    for (;;) {
        if (ZRrunform() == 0) {
            if (ZRchkfrm() != 0)
                break;
            continue;
        }
        const int code = ZRretval();
        if (code == TYPE_ITEM) {
            char name[13] = "";
            char chosen[21] = "";
            const int32_t status = ZRUFhlpType(NULL, 0, 1, &target);
            if (ZRtbsetio(GET_ROW, "columns", "cols", CURRENT_ROW) != 0) {
                ZRtcogetio(NULL, 1, HOST_TEXT, sizeof name, name, "name");
                ZRtcogetio(NULL, 1, HOST_TEXT, sizeof chosen, chosen, "type");
                ZRTBceColEnd();
            }
            fprintf(log_file, "type=%d %s=[%s]\n", status, name, chosen);
            fflush(log_file);
            continue;
        }
        if (code == END_ITEM)
            break;
    }
    ZRendfrm();
    return 0;
}

static int objects(const char *database, char **classes, int count)
{
    if (FEtamris(database, "-ufred", (char *)NULL) != 0)
        return 1;
    for (int i = 0; i < count; ++i) {
        const char *name = ZRUFopObjPik("Choosing a report", "objects.hlp", classes[i], "reports",
                                        "Reading the reports ...", "Reports");
        if (name == NULL)
            fprintf(log_file, "pick=none\n");
        else
            fprintf(log_file, "pick=[%s]\n", name);
        fflush(log_file);
    }
    FEtmz_exit();
    return 0;
}

int main(int argc, char **argv)
{
    int status = 2;
    if (argc < 3 || (strcmp(argv[1], "objects") == 0 && argc < 5)) {
        fprintf(stderr, "usage: promptdemo box|type LOG, or promptdemo objects LOG DATABASE CLASS...\n");
        return 2;
    }
    log_file = fopen(argv[2], "w");
    if (log_file == NULL || ZRforms(3) == 0)
        return 1;
    if (strcmp(argv[1], "box") == 0)
        status = box();
    else if (strcmp(argv[1], "type") == 0)
        status = type();
    else if (strcmp(argv[1], "objects") == 0)
        status = objects(argv[3], argv + 4, argc - 4);
    ZRendforms();
    fclose(log_file);
    return status;
}
