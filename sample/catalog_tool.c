/* A front-end tool's catalog list: the objects of one class of the object
 * catalog in the table field of the form "zrcatalog", with a menu to act
 * on the object of the current row. It opens the tool session, starts the
 * object system and the forms system, adds the catalog forms, lists the
 * class and, at End, ends the forms system and the session.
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
 *
 * Run it with ZR_DBMS_SERVER, ZR_TIMEZONE_NAME and ZR_INSTALLATION set.
 * Exit status 1 when the session or the forms cannot be started. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_objects.h"

#define FORM "zrcatalog"
#define TABLE "cattable"

enum { DESTROY = 1, RENAME, END };

struct options {
    const char *user;
    const char *pattern;
    const char *where;
    const char *tables;
    const char *log;
    int read;
    int exact;
    int all;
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
                        "[-all] [-lFILE] DATABASE CLASS\n");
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
    memset(&cat, 0, sizeof cat);
    cat.methods = &ZRooCatClass;
    snprintf(title, sizeof title, "Objects of the class %s", cls->header.name ? cls->header.name : "");

    if (ZRdispfrm(FORM, o.read ? "read" : "update") != 0 && ZRinitmu() != 0
        && ZRnmuact("Destroy", (char *)0, 2, 2, DESTROY) != 0 && ZRnmuact("Rename", (char *)0, 2, 2, RENAME) != 0
        && ZRnmuact("End", (char *)0, 0, 0, END) != 0 && ZRendmu() != 0) {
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
