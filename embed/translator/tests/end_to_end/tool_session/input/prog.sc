/* A front-end tool on its database session: opens the tool session, shows
 * the query language, the catalog levels and whether the user is the DBA,
 * makes a table with an embedded statement on the session, inserts two
 * rows through the statement builder inside a labelled transaction, reads
 * them back through the catalog cursor and closes the session. */
#include <stdio.h>
#include <string.h>

#include "fe_catalog.h"

EXEC SQL INCLUDE SQLCA;

int main(void)
{
    int32_t ids[2] = {1, 2};
    char names[2][9] = {"first", "second"};
    DB_DATA_VALUE row[2];
    int32_t label = 0;
    int32_t status;
    int32_t id = 0;
    char name[9];
    void *buffers[2];
    int i;

    status = FEtamris("db", (const char *)0);
    printf("tool session: %d\n", (int)status);
    if (status != 0)
        return 1;
    printf("query language %d\n", (int)ZRUIdml());
    printf("levels %s %s %s %s\n", ZRUIisl_TamrisSQLLevel(), ZRUIcsl_CommonSQLLevel(),
           ZRUIscl_StdCatLevel(), ZRUIiql_TamrisDralLevel());
    printf("DBA %d\n", (int)ZRUIdbdata()->ui_is_dba);

    EXEC SQL CREATE TABLE items (id integer not null, name varchar(8) not null);
    printf("create table: %d\n", (int)sqlca.sqlcode);

    status = ZRUIlxbLabelXactBegin(&label);
    printf("labelled transaction %d, label %d\n", (int)status, (int)label);
    for (i = 0; i < 2; ++i) {
        row[0].db_data = &ids[i];
        row[0].db_length = 4;
        row[0].db_datatype = DB_INT_TYPE;
        row[0].db_prec = 0;
        row[1].db_data = names[i];
        row[1].db_length = (int32_t)strlen(names[i]);
        row[1].db_datatype = DB_CHA_TYPE;
        row[1].db_prec = 0;
        status = ZRUIinsert("items", "id, name", row, 2);
        printf("insert %d: %d, rows %d\n", (int)ids[i], (int)status, (int)FEinqrows());
    }
    status = ZRUIlxeLabelXactEnd(label);
    printf("end of transaction %d, in transaction %d\n", (int)status, (int)ZRUIinXaction());

    buffers[0] = &id;
    buffers[1] = name;
    printf("catalog cursor %d\n", (int)ZRUIcao_catOpen("items", "id, name", buffers, "", "id"));
    while ((status = ZRUIcaf_catFetch()) == 0)
        printf("row %d [%s]\n", (int)id, name);
    printf("end of rows 0x%x\n", (unsigned)status);
    ZRUIcac_catClose();

    FEtmz_exit();
    printf("closed\n");
    return 0;
}
