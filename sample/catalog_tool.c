/* A front-end tool's catalog list: the objects of one class of the object
 * catalog in the table field of the form "zrcatalog", with a menu to act
 * on the object of the current row (destroy, rename, its details, save)
 * and to create a new one. It opens the tool session, starts the
 * object system and the forms system, adds the catalog forms, lists the
 * class and, at End, ends the forms system and the session. Write stores
 * a new object under the current row's name and lists it in that row;
 * Test asks for the files of a recording test and of a running one.
 *
 *   catalog_tool [options] DATABASE CLASS
 *     -uUSER      connect as USER
 *     -pPATTERN   list the names that match PATTERN ('*' and '?')
 *     -read       the list in read mode (no row to type a name into)
 *     -exact      only CLASS itself, not its hundred of classes
 *     -all        the objects of every owner
 *     -wWHERE     only objects that meet the condition WHERE, joined with
 *                 the catalog of VZK names
 *     -tTABLES    with -w: join these tables instead
 *     -lFILE      write each operation's result into FILE
 *     -s          with -l: first the forms settings the tool starts with
 *     -r          the detail frame gets an item Remark: the long remark
 *                 of the object in a frame of its own
 *
 * Run it with ZR_DBMS_SERVER, ZR_TIMEZONE_NAME and ZR_INSTALLATION set.
 * Exit status 1 when the session or the forms cannot be started. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_catalog_frames.h"
#include "fe_objects.h"
#include "forms_codes.h"

#define FORM "zrcatalog"
#define TABLE "cattable"

enum { DESTROY = 1, RENAME, DETAIL, CREATE, SAVE, END, WRITE, TEST };

struct options {
    const char *user;
    const char *pattern;
    const char *where;
    const char *tables;
    const char *log;
    int read;
    int exact;
    int all;
    int remark;
    int settings;
    const char *database;
    int class_id;
};

static int parse(int argc, char **argv, struct options *o)
{
    int i, positional = 0;
    memset(o, 0, sizeof *o);
    for (i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (strncmp(a, "-u", 2) == 0)
            o->user = a;
        else if (strncmp(a, "-p", 2) == 0)
            o->pattern = a + 2;
        else if (strcmp(a, "-read") == 0)
            o->read = 1;
        else if (strcmp(a, "-exact") == 0)
            o->exact = 1;
        else if (strcmp(a, "-all") == 0)
            o->all = 1;
        else if (strcmp(a, "-r") == 0)
            o->remark = 1;
        else if (strcmp(a, "-s") == 0)
            o->settings = 1;
        else if (strncmp(a, "-w", 2) == 0)
            o->where = a + 2;
        else if (strncmp(a, "-t", 2) == 0)
            o->tables = a + 2;
        else if (strncmp(a, "-l", 2) == 0)
            o->log = a + 2;
        else if (positional == 0 && ++positional)
            o->database = a;
        else if (positional == 1 && ++positional)
            o->class_id = atoi(a);
        else
            return 0;
    }
    return positional == 2;
}

static void note(const struct options *o, const char *operation, int result)
{
    FILE *log;
    if (o->log == NULL || (log = fopen(o->log, "a")) == NULL)
        return;
    fprintf(log, "%s %d\n", operation, result);
    fclose(log);
}

/* The tool's own part of every save: it only notes the object's id. */
static int tool_save(int id, void *data)
{
    note((const struct options *)data, "tool save", id);
    return 0;
}

/* Three items of the tool's own on the create frame; the second one is
 * on function key 6 as well. */
static int item_one(int id, void *data, int *result)
{
    (void)result;
    note((const struct options *)data, "item one", id);
    return 0;
}
static int item_two(int id, void *data, int *result)
{
    (void)result;
    note((const struct options *)data, "item two", id);
    return 0;
}
static int item_three(int id, void *data, int *result)
{
    (void)result;
    note((const struct options *)data, "item three", id);
    return 0;
}
static OO_MENUITEM create_items[] = {
    {"One", 0, item_one}, {"Two", 6, item_two}, {"Three", 0, item_three}, {(const char *)0, 0, 0}};

/* The detail frame's item Remark: the object's long remark, editable. */
static int item_remark(int id, void *data, int *result)
{
    OO_OBJECT *object = OOp(id);
    (void)result;
    if (object != NULL)
        ZROOedLongRemark(object, 1);
    note((const struct options *)data, "remark", object != NULL ? 0 : 1);
    return 0;
}
static OO_MENUITEM detail_items[] = {{"Remark", 0, item_remark}, {(const char *)0, 0, 0}};

/* The name in the current row, empty without one. */
static void current_name(char *name)
{
    name[0] = '\0';
    if (ZRtbsetio(FRS_TBROW_GET, FORM, TABLE, FRS_ROW_CURRENT) != 0) {
        ZRtcogetio((short *)0, 1, 32, OO_NAME_SIZE, name, "name");
        ZRTBceColEnd();
    }
}

/* Stores a new object under the current row's name, with the short
 * remark "written", and lists it in the row of that name. */
static int write_current(const struct options *o)
{
    char name[OO_NAME_SIZE + 1];
    int id = 0;
    current_name(name);
    return OOcatWrite(o->class_id, &id, name, FORM, TABLE, (intptr_t)name, 0, (intptr_t)ZRUIdbdata()->ui_user_folded,
                      0, (intptr_t) "written", (intptr_t) "", (intptr_t) "", (intptr_t) "", 0);
}

/* The value of a forms-system setting. */
static int frs_setting(int attribute)
{
    int value = -1;
    if (ZRiqset(FRS_OBJ_FRS, 0, (char *)0, (char *)0, (char *)0) != 0)
        ZRiqfsio((short *)0, 1, 30, 4, &value, attribute, (char *)0, 0);
    return value;
}

/* Notes the settings the tool's forms start left. */
static void note_settings(const struct options *o)
{
    static const struct {
        const char *name;
        int attribute;
    } settings[] = {{"validate menu", FRS_ATTR_VALIDATE_MENU},
                    {"validate previousfield", FRS_ATTR_VALIDATE_PREVIOUSFIELD},
                    {"validate menuitem", FRS_ATTR_VALIDATE_MENUITEM},
                    {"validate keys", FRS_ATTR_VALIDATE_KEYS},
                    {"activate previousfield", FRS_ATTR_ACTIVATE_PREVIOUSFIELD},
                    {"activate menuitem", FRS_ATTR_ACTIVATE_MENUITEM},
                    {"activate keys", FRS_ATTR_ACTIVATE_KEYS},
                    {"shell", FRS_ATTR_SHELL}};
    size_t i;
    for (i = 0; i < sizeof settings / sizeof settings[0]; ++i)
        note(o, settings[i].name, frs_setting(settings[i].attribute));
}

/* Asks for a recording test's files, then for a running test's, and
 * notes the flags each gives a child tool. */
static void test_flags(const struct options *o)
{
    char flags[FE_TESTFLAGS_SIZE];
    FILE *log;
    if (o->log == NULL)
        return;
    FEinames(flags);
    if ((log = fopen(o->log, "a")) != NULL) {
        fprintf(log, "recording [%s]\n", flags);
        fclose(log);
    }
    FEtnames(flags);
    if ((log = fopen(o->log, "a")) != NULL) {
        fprintf(log, "running [%s]\n", flags);
        fclose(log);
    }
}

/* Saves the object of the current row through the save sequence; on the
 * empty row, a new object not stored yet, which goes to the save-as
 * frame at once. */
static int save_current(OO_CATALOG *cat, const struct options *o, const char *title)
{
    OO_CATROW row;
    char name[OO_NAME_SIZE + 1] = "";
    int id;
    current_name(name);
    if (name[0] == '\0' || name[0] == ' ') {
        id = (int)OOsnd(o->class_id, _newDb, 0, (intptr_t) "", 0, (intptr_t)ZRUIdbdata()->ui_user_folded, 0,
                        (intptr_t) "", 0, 0, 0, 0, 0, 0);
        name[0] = '\0';
    } else {
        if (cat->methods->check(cat, &row) != 0 || OOcatObject(o->class_id, &row) != 0)
            return 1;
        id = row.id;
        strcpy(name, row.name);
    }
    return OOsaveSequence(&id, name, FORM, TABLE, "zrsave", title, (void *)o, 0, tool_save, 0, 0, 0, 0);
}

/* The rows of the list's data set. */
static int last_row(void)
{
    int rows = 0;
    if (ZRiqset(3, 0, FORM, "", (char *)0) != 0)
        ZRiqfsio((short *)0, 1, 30, 4, &rows, 32, TABLE, 0);
    return rows;
}

/* Fills the list: through the record's own slots, or through the
 * exported calls for an exact class or a tool's condition. An empty list
 * in update mode gets a row to type a name into. */
static void load(OO_CATALOG *cat, const struct options *o)
{
    int row = 0;
    if (o->tables != NULL && o->where != NULL) {
        ZRfldclear(TABLE);
        note(o, "load", ZROOcfd_catFormDynamic(cat, !o->exact, o->pattern, NULL, o->where, o->tables, &row));
    } else if (o->where != NULL || o->exact) {
        OOcatTableLoad(o->class_id, FORM, TABLE, !o->exact, o->pattern, NULL, o->where);
    } else if (o->all) {
        ZRfldclear(TABLE);
        ZROOctObjLoad(cat, 1, o->pattern, NULL, NULL, &row);
    } else {
        cat->methods->load(cat, o->pattern, NULL);
    }
    if (cat->update && last_row() == 0)
        cat->methods->empty(cat);
}

int main(int argc, char **argv)
{
    struct options o;
    OO_CATALOG cat;
    OO_CLASS *cls;
    char title[80];
    int status = 0;

    if (!parse(argc, argv, &o)) {
        fprintf(stderr, "usage: catalog_tool [-uUSER] [-pPATTERN] [-read] [-exact] [-wWHERE] [-tTABLES] "
                        "[-all] [-r] [-lFILE [-s]] DATABASE CLASS\n");
        return 2;
    }
    if (FEtamris(o.database, o.user, (const char *)0) != 0)
        return 1;
    ZROOinit(NULL);
    cls = OOpclass(o.class_id);
    if (cls == NULL || FEforms() != 0 || OOcatinit() != 0) {
        FEtmz_exit();
        return 1;
    }
    if (o.settings)
        note_settings(&o);
    memset(&cat, 0, sizeof cat);
    cat.methods = &ZRooCatClass;
    snprintf(title, sizeof title, "Objects of the class %s", cls->header.name ? cls->header.name : "");

    if (ZRdispfrm(FORM, o.read ? "read" : "update") != 0 && ZRinitmu() != 0
        && ZRnmuact("Destroy", (char *)0, 2, 2, DESTROY) != 0 && ZRnmuact("Rename", (char *)0, 2, 2, RENAME) != 0
        && ZRnmuact("Detail", (char *)0, 2, 2, DETAIL) != 0 && ZRnmuact("Create", (char *)0, 2, 2, CREATE) != 0
        && ZRnmuact("Save", (char *)0, 2, 2, SAVE) != 0 && ZRnmuact("End", (char *)0, 0, 0, END) != 0
        && ZRnmuact("Write", (char *)0, 2, 2, WRITE) != 0 && ZRnmuact("Test", (char *)0, 0, 0, TEST) != 0
        && ZRendmu() != 0) {
        if (ZRfsetio((char *)0) != 0)
            ZRputfldio("title", (short *)0, 1, 32, 0, title);
        cat.methods->init(&cat, cls, FORM, TABLE, !o.read);
        load(&cat, &o);
        while (ZRrunform() != 0) {
            const int code = ZRretval();
            if (code == DESTROY)
                note(&o, "destroy", cat.methods->destroy(&cat, NULL));
            else if (code == RENAME)
                note(&o, "rename", cat.methods->rename(&cat, NULL, NULL));
            else if (code == DETAIL)
                note(&o, "detail", cat.methods->more_info(&cat, NULL, "zrdetail", "Details of the object", &o, 0, 0,
                                                          NULL, NULL, tool_save, o.remark ? detail_items : NULL,
                                                          ""));
            else if (code == CREATE) {
                int id = 0;
                note(&o, "create", ZROOcreateFrame(&id, o.class_id, &cat, "zrsave", "A new object", &o, 0,
                                                   tool_save, 0, create_items, (const char *)0));
            } else if (code == SAVE)
                note(&o, "save", save_current(&cat, &o, "Save the object"));
            else if (code == WRITE)
                note(&o, "write", write_current(&o));
            else if (code == TEST)
                test_flags(&o);
            else if (code == END)
                break;
        }
    } else {
        status = 1;
    }
    ZRendfrm();
    FEendforms();
    FEtmz_exit();
    return status;
}
