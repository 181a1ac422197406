/* A front-end tool names its tables: opens the tool session as fred,
 * makes two tables, seeds a synonym of one with the catalog write lifted,
 * resolves the synonym and an owner's name, lists every table with its
 * owner and type, and shows the columns of one table as value
 * descriptors with their types as the user sees them. */
#include <stdio.h>
#include <string.h>

#include "fe_tables.h"

EXEC SQL INCLUDE SQLCA;

static const char *type_name(int32_t type)
{
    switch (type) {
    case FE_TABLE:
        return "table";
    case FE_VIEW:
        return "view";
    case FE_SYNONYM:
        return "synonym";
    case FE_INDEX:
        return "index";
    default:
        return "other";
    }
}

/* Resolves a name the user gives and shows what it reaches. */
static void resolve(const char *given)
{
    char text[2 * FE_WRITTEN_PART_SIZE];
    char owner[FE_WRITTEN_PART_SIZE];
    char table[FE_WRITTEN_PART_SIZE];
    char written[2 * FE_WRITTEN_PART_SIZE];
    FE_RSLV_NAME name;

    memset(&name, 0, sizeof name);
    strcpy(text, given);
    name.fr_name = text;
    name.fr_owner = owner;
    name.fr_table = table;
    if (FE_fullresolve(&name) == 0) {
        printf("%s: not found\n", given);
        return;
    }
    ZRUIxrt_tbl(owner, table, written);
    printf("%s: %s, differs %d\n", given, written, (int)name.fr_differs);
}

int main(void)
{
    FEREL_CURSOR tables;
    FE_REL_INFO info;
    FEATT_CURSOR columns;
    FE_ATT_INFO column;
    AFE_TYPEDESC type;
    int32_t status;

    status = FEtamris("db", "-ufred", (const char *)0);
    printf("tool session: %d\n", (int)status);
    if (status != 0)
        return 1;

    EXEC SQL CREATE TABLE items (id integer not null primary key, name varchar(20),
        price decimal(10,2));
    EXEC SQL CREATE TABLE notes (line varchar(80));
    printf("tables: %d\n", (int)sqlca.sqlcode);

    zruicw1_CatWriteOn();
    EXEC SQL INSERT INTO zrsynonyms VALUES ('stock', 'fred', 'items', 'fred');
    printf("synonym: %d\n", (int)sqlca.sqlcode);
    zruicw0_CatWriteOff();

    resolve("stock");
    resolve("fred.notes");
    resolve("missing");

    if (FErel_open(&tables, "%", (const char *)0, 0, 0) == 0)
        while (FErel_fetch(&tables, &info) == 0)
            printf("%s %s %s\n", info.ri_name, info.ri_owner, type_name(info.ri_type));
    FErel_close(&tables);

    if (FEatt_open(&columns, "items", (const char *)0) == 0) {
        while (FEatt_fetch(&columns, &column) == 0) {
            FEatt_utype(&column, &type);
            printf("%s: type %d, length %d, precision %d, %s\n", column.ai_column, (int)column.ai_datatype,
                   (int)column.ai_db_length, (int)column.ai_prec, type.afe_type_text);
        }
        FEatt_close(&columns);
    }

    FEtmz_exit();
    printf("closed\n");
    return 0;
}
