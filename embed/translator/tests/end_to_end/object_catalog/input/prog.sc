/* A front-end tool keeps a form object in the catalogs through the object
 * system. The run "store" opens the tool session as fred, starts the
 * object system, makes a form object "f1" with a short remark by sending
 * "newDb" to the form class and writes it with "ZRflushAll"; the run "find",
 * a process of its own, finds "f1" by name and shows what the catalogs
 * gave back. Both count the rows of zr_objects with an embedded SELECT. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_objects.h"
#include "fe_start.h"

EXEC SQL INCLUDE SQLCA;

#define FORM_CLASS 1601

static void count_objects(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int objects;
    EXEC SQL END DECLARE SECTION;

    objects = -1;
    EXEC SQL SELECT count(*) INTO :objects FROM zr_objects;
    printf("objects in zr_objects: %d\n", objects);
}

static int store(void)
{
    char now[OO_DATE_SIZE + 1];
    int32_t id;
    int32_t written;
    OO_OBJECT *form;

    strncpy(now, UGcat_now(), OO_DATE_SIZE);
    now[OO_DATE_SIZE] = '\0';
    id = (int32_t)OOsnd(FORM_CLASS, _newDb, 0, (intptr_t) "f1", 0, (intptr_t)ZRUIdbdata()->ui_user_folded, 1,
                        (intptr_t) "the first form", (intptr_t)now, (intptr_t)now, 0, 0, 0, 0);
    form = OOp(id);
    printf("made: %s, row %s\n", id != 0 ? "yes" : "no",
           form != NULL && (form->flags & OO_ROW) != 0 ? "yes" : "not yet");
    written = (int32_t)OOsnd(id, zr_flushAll, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    printf("written: %s, id above 10000: %s\n", written == id ? "yes" : "no", id > 10000 ? "yes" : "no");
    return written == id ? 0 : 1;
}

static int find(void)
{
    int32_t id = (int32_t)OOsnd(FORM_CLASS, _withName, (intptr_t) "f1", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    OO_OBJECT *form = id != 0 ? OOp(id) : NULL;

    if (form == NULL) {
        printf("f1 not found\n");
        return 1;
    }
    printf("found: id above 10000: %s, class %d\n", id > 10000 ? "yes" : "no", (int)form->class_id);
    printf("name %s\n", form->name);
    printf("owner %s\n", form->owner);
    printf("short remark %s\n", form->short_remark);
    printf("dates kept: %s\n", strcmp(form->create_date, form->alter_date) == 0 ? "yes" : "no");
    return 0;
}

int main(void)
{
    const char *run = getenv("OBJECT_CATALOG_RUN");
    int32_t status;
    int result;

    status = FEtamris("db", "-ufred", (const char *)0);
    printf("tool session: %d\n", (int)status);
    if (status != 0)
        return 1;
    ZROOinit((OO_OBJECT **)0);
    printf("static objects: %d\n", (int)zrOOsize);
    result = run != NULL && strcmp(run, "find") == 0 ? find() : store();
    count_objects();
    FEtmz_exit();
    printf("closed\n");
    return result;
}
