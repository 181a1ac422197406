/* The application catalog manager keeps an application's dependency graph
 * in step with its catalogs. The program seeds application "shop" with two
 * frames that call procedure "calc" (rows of zr_objects, zr_kzpobjects and
 * zr_kzpdependencies written through the generic insert with the
 * catalog-write privilege on), loads the three components into the
 * application object, reads the graph, removes the procedure from it and
 * shows the frames' kzp_flags as an embedded SELECT reads them back: both
 * are marked to be compiled again because of a call. */
#include <stdio.h>
#include <string.h>

#include "fe_appcatalog.h"
#include "fe_catalog.h"
#include "fe_objects.h"

EXEC SQL INCLUDE SQLCA;

#define SHOP 20000
#define ONE 20001
#define TWO 20002
#define CALC 20003

static DB_DATA_VALUE integer_value(int32_t *value)
{
    DB_DATA_VALUE v;
    v.db_data = value;
    v.db_length = 4;
    v.db_datatype = DB_INT_TYPE;
    v.db_prec = 0;
    return v;
}

static DB_DATA_VALUE text_value(const char *text)
{
    DB_DATA_VALUE v;
    v.db_data = (void *)text;
    v.db_length = (int32_t)strlen(text);
    v.db_datatype = DB_CHA_TYPE;
    v.db_prec = 0;
    return v;
}

/* One component: its zr_objects row and, for all but the application,
 * its zr_kzpobjects row. */
static int32_t seed_component(int32_t id, int32_t class_id, const char *name)
{
    int32_t zero = 0, one = 1, appl = SHOP;
    const char *date = "2026_01_05 10:00:00 GMT";
    DB_DATA_VALUE object[12];
    DB_DATA_VALUE kzp[16];
    int32_t status;
    int i;

    object[0] = integer_value(&id);
    object[1] = integer_value(&class_id);
    object[2] = text_value(name);
    object[3] = text_value("fred");
    object[4] = integer_value(&zero);
    object[5] = integer_value(&one);
    object[6] = text_value(" ");
    object[7] = integer_value(&zero);
    object[8] = text_value(date);
    object[9] = text_value(date);
    object[10] = integer_value(&zero);
    object[11] = text_value("fred");
    status = ZRUIinsert("zr_objects",
                        "object_id, object_class, object_name, object_owner, object_env, is_current, "
                        "short_remark, object_language, create_date, alter_date, alter_count, last_altered_by",
                        object, 12);
    if (status != 0 || class_id == AM_APPL_CLASS)
        return status;
    for (i = 0; i < 16; ++i)
        kzp[i] = text_value(" ");
    kzp[2] = integer_value(&zero);
    kzp[4] = integer_value(&zero);
    kzp[5] = integer_value(&zero);
    kzp[6] = integer_value(&zero);
    kzp[13] = integer_value(&zero);
    kzp[14] = integer_value(&appl);
    kzp[15] = integer_value(&id);
    return ZRUIinsert("zr_kzpobjects",
                      "kzp_source, kzp_symbol, retadf_type, rettype, retlength, retscale, kzp_version, "
                      "kzp_arg1, kzp_arg2, kzp_arg3, kzp_arg4, kzp_arg5, kzp_arg6, kzp_flags, applid, object_id",
                      kzp, 16);
}

/* The frame's call of the procedure. */
static int32_t seed_call(int32_t frame)
{
    int32_t proc_class = AM_PROC4GL, call = AM_DEP_PROC, zero = 0, appl = SHOP;
    DB_DATA_VALUE dep[8];

    dep[0] = text_value("calc");
    dep[1] = text_value("fred");
    dep[2] = integer_value(&proc_class);
    dep[3] = integer_value(&call);
    dep[4] = text_value(" ");
    dep[5] = integer_value(&zero);
    dep[6] = integer_value(&frame);
    dep[7] = integer_value(&appl);
    return ZRUIinsert("zr_kzpdependencies",
                      "kzpdef_name, kzpdef_owner, object_class, kzpdef_deptype, kzp_linkname, kzp_deporder, "
                      "object_id, kzpdef_applid",
                      dep, 8);
}

static void show_flags(int32_t frame, const char *name)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int id;
    int flags;
    EXEC SQL END DECLARE SECTION;

    id = frame;
    flags = -1;
    EXEC SQL SELECT kzp_flags INTO :flags FROM zr_kzpobjects WHERE object_id = :id;
    printf("frame %s: kzp_flags 0x%x\n", name, flags);
}

int main(void)
{
    AM_APPLICATION *shop;
    int32_t seeded = 0;
    int32_t id;

    if (FEtamris("db", "-ufred", (const char *)0) != 0)
        return 1;
    ZROOinit((OO_OBJECT **)0);
    ZROOinit(ZRAMolObjectList());

    zruicw1_CatWriteOn();
    seeded |= seed_component(SHOP, AM_APPL_CLASS, "shop");
    seeded |= seed_component(ONE, AM_FRAME4GL, "one");
    seeded |= seed_component(TWO, AM_FRAME4GL, "two");
    seeded |= seed_component(CALC, AM_PROC4GL, "calc");
    seeded |= seed_call(ONE);
    seeded |= seed_call(TWO);
    zruicw0_CatWriteOff();
    EXEC SQL COMMIT;
    printf("seeded: %s\n", seeded == 0 ? "yes" : "no");

    shop = (AM_APPLICATION *)OOp(SHOP);
    for (id = ONE; id <= CALC; ++id)
        ZRAMcaComponentAdd(shop, (AM_COMPONENT *)OOp(id));
    printf("graph read: %d\n", (int)ZRAMdrDepRead(SHOP, SHOP, 0, 0, shop));
    printf("callers of calc: %s\n", ZRAMfeFindEntity("calc", AM_PROC4GL)->in_first != NULL ? "yes" : "no");

    ZRAMreRemoveEntity(ZRAMfeFindEntity("calc", AM_PROC4GL));
    printf("calc in the graph: %s\n", ZRAMfeFindEntity("calc", AM_PROC4GL) != NULL ? "yes" : "no");
    show_flags(ONE, "one");
    show_flags(TWO, "two");
    FEtmz_exit();
    printf("closed\n");
    return 0;
}
