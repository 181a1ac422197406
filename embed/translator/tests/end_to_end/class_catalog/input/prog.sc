/* Classes defined in the catalogs. The run "define" makes the tables of a
 * class "part" and enters the class in rows (zr_objects, zrclass and a
 * method row naming the procedure CnameOk), makes a sub-class "gizmo" of
 * it with CsubClass, and writes an instance "g1" of the sub-class with
 * values at both levels. The run "read", a process of its own, finds the
 * instance by its id, which loads it through the classes the catalogs
 * describe, shows its values,
 * and takes two sequence values of a column of an empty table. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_objects.h"
#include "fe_start.h"
#include "fe_tables.h"

EXEC SQL INCLUDE SQLCA;

#define PART_CLASS 20100

/* An instance of gizmo: part's attributes, then gizmo's own. */
typedef struct GIZMO {
    OO_OBJECT header;
    int32_t qty;
    char *label;
    int32_t depth;
    double weight;
} GIZMO;

static intptr_t send2(int32_t id, const char *selector, intptr_t a1, intptr_t a2)
{
    return OOsnd(id, selector, a1, a2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

static int define(void)
{
    OO_CLASS *part;
    OO_CLASS *gizmo;
    int32_t gizmo_id;
    int32_t id;
    GIZMO *g1;

    EXEC SQL CREATE TABLE parts (id integer not null, qty integer, label varchar(20));
    EXEC SQL CREATE TABLE gizmos (id integer not null, depth integer, weight float);
    EXEC SQL CREATE TABLE tickets (n integer);
    zruicw1_CatWriteOn();
    EXEC SQL INSERT INTO zr_objects VALUES (20100, 2, 'part', 'fred', 0, 1, 'a part', 0,
        '2026_01_05 10:00:00 GMT', '2026_01_05 10:00:00 GMT', 0, 'fred');
    EXEC SQL INSERT INTO zrclass VALUES (20100, 'parts', 'id', 1, 1, 0, 0, 44);
    EXEC SQL INSERT INTO zr_objects VALUES (20101, 4, 'nameOk', 'fred', 0, 1, '', 0,
        '2026_01_05 10:00:00 GMT', '2026_01_05 10:00:00 GMT', 0, 'fred');
    EXEC SQL INSERT INTO zrmethod VALUES (20101, 20100, 'CnameOk', 1, 1, 0, 0, 1);
    zruicw0_CatWriteOff();
    printf("class rows: %s\n", sqlca.sqlcode == 0 ? "entered" : "refused");

    part = OOpclass(PART_CLASS);
    if (part == NULL)
        return 1;
    printf("part: level %d, attributes %d\n", (int)part->level,
           (int)((OO_COLLECTION *)OOp(part->attributes))->size);
    gizmo_id = (int32_t)CsubClass(&part->header, (intptr_t) "gizmo", (intptr_t) "a gizmo", (intptr_t) "gizmos",
                                  (intptr_t) "id", 0, 0, 0, 0, 0, 0, 0, 0);
    gizmo = OOpclass(gizmo_id);
    if (gizmo == NULL)
        return 1;
    printf("gizmo: level %d, memsize %d, super part: %s\n", (int)gizmo->level, (int)gizmo->memsize,
           gizmo->super == PART_CLASS ? "yes" : "no");

    id = (int32_t)OOsnd(gizmo_id, _newDb, 0, (intptr_t) "g1", 0, (intptr_t)ZRUIdbdata()->ui_user_folded, 1,
                        (intptr_t) "the first gizmo", 0, 0, 0, 0, 0, 0);
    g1 = (GIZMO *)OOp(id);
    if (g1 == NULL)
        return 1;
    g1->qty = 3;
    g1->label = zrooStrAlloc(&g1->header, "red");
    g1->depth = 12;
    g1->weight = 1.5;
    printf("g1 written: %s\n", send2(id, zr_flushAll, 0, 0) == id ? "yes" : "no");
    return 0;
}

static int read_back(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int gizmo_id;
    int g1_id;
    EXEC SQL END DECLARE SECTION;
    int32_t id;
    GIZMO *g1;
    int32_t first, second;

    /* The sub-class is the one class whose super class is part. */
    gizmo_id = 0;
    g1_id = 0;
    EXEC SQL SELECT id INTO :gizmo_id FROM zrclass WHERE super = 20100;
    EXEC SQL SELECT object_id INTO :g1_id FROM zr_objects WHERE object_name = 'g1';
    id = g1_id;
    g1 = id != 0 ? (GIZMO *)OOp(id) : NULL;

    if (g1 == NULL || send2(id, _fetchAll, 0, 0) != id) {
        printf("g1 not found\n");
        return 1;
    }
    g1 = (GIZMO *)OOp(id);
    printf("g1: class gizmo: %s\n", g1->header.class_id == gizmo_id ? "yes" : "no");
    printf("qty %d, label %s, depth %d, weight %.2f\n", (int)g1->qty, g1->label, (int)g1->depth, g1->weight);
    first = ZRUIsequence_value("tickets", "n", 1, 1);
    second = ZRUIsequence_value("tickets", "n", 1, 1);
    printf("sequence: %d, %d\n", (int)first, (int)second);
    return 0;
}

int main(void)
{
    const char *run = getenv("CLASS_CATALOG_RUN");
    int32_t status;
    int result;

    status = FEtamris("db", "-ufred", (const char *)0);
    printf("tool session: %d\n", (int)status);
    if (status != 0)
        return 1;
    ZROOinit((OO_OBJECT **)0);
    result = run != NULL && strcmp(run, "read") == 0 ? read_back() : define();
    FEtmz_exit();
    printf("closed\n");
    return result;
}
