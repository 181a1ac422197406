/* A front-end tool and the dictionary of its database: the tool session
 * opens on a fresh database, whose catalogs hold the dictionary the tool
 * needs; the Parvel client's modules are not installed. With the tool's
 * client row deleted (the catalog write lifted) a second opening is
 * refused and tells the DBA to upgrade, since no one at a terminal can be
 * asked. Then the object catalogs lose the orphan rows seeded into them. */
#include <stdio.h>

#include "fe_catalog.h"
#include "fe_catalog_cleanup.h"
#include "fe_dictionary.h"

EXEC SQL INCLUDE SQLCA;

int main(void)
{
    int32_t status;
    int32_t rows = -1;

    status = FEtamris("db", (const char *)0);
    printf("first tool session: %d\n", (int)status);
    if (status != 0)
        return 1;
    printf("TAMRIS 2: %d\n", (int)ZRUICheckDictVer("TAMRIS", 2));
    printf("PARVEL 2: %d\n", (int)ZRUICheckDictVer("PARVEL", 2));

    zruicw1_CatWriteOn();
    EXEC SQL DELETE FROM zr_client_dep_mod WHERE client_name = 'TAMRIS';
    printf("delete of the client row: %d, rows %d\n", (int)sqlca.sqlcode, (int)sqlca.sqlerrd[2]);
    EXEC SQL INSERT INTO zr_longremarks VALUES (98, 0, 'a remark of no object', 0);
    EXEC SQL INSERT INTO zr_encodings VALUES (0, 'an encoding of no object', 99, 99);
    printf("orphans seeded: %d\n", (int)sqlca.sqlcode);
    zruicw0_CatWriteOff();
    FEtmz_exit();

    status = FEtamris("db", (const char *)0);
    printf("second tool session: %d\n", (int)status);

    status = FEntamris((const char *)0, 0, "db", (const char *)0);
    printf("session without a check: %d\n", (int)status);
    status = ZRUIdgDeleteGarbage(UI_CLEAN_OBJECTS, 0, &rows);
    printf("clean-up: %d, rows deleted %d\n", (int)status, (int)rows);
    FEtmz_exit();
    return 0;
}
