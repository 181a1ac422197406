/* A table field over rows loaded from a table: 30 rows of "stock" loaded
 * into "lines" of form "orders" in fill mode with the hidden column id;
 * Insert opens an empty row, Delete removes the current row, End logs
 * every row the unload loop hands out. */
#include <stdio.h>
EXEC SQL BEGIN DECLARE SECTION;
int id;
char item[11];
int qty;
int price;
int record;
int state;
EXEC SQL END DECLARE SECTION;
int main(void)
{
    FILE *log = fopen("prog.log", "w");
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE stock (id integer, item char(10), qty integer, price integer);
    for (id = 1; id <= 30; ++id) {
        snprintf(item, sizeof item, "item%d", id);
        qty = id;
        price = 10;
        EXEC SQL INSERT INTO stock VALUES (:id, :item, :qty, :price);
    }
    EXEC FRS FORMS;
    EXEC FRS FORMINIT orders;
    EXEC FRS INITTABLE orders lines FILL (id = integer);
    EXEC SQL SELECT id, item, qty, price INTO :id, :item, :qty, :price FROM stock ORDER BY id;
    EXEC SQL BEGIN;
        EXEC FRS LOADTABLE orders lines (id = :id, item = :item, qty = :qty, price = :price);
    EXEC SQL END;
    EXEC FRS DISPLAY orders UPDATE;
    EXEC FRS ACTIVATE MENUITEM 'Insert';
    EXEC FRS BEGIN;
        EXEC FRS INSERTROW orders lines;
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'Delete';
    EXEC FRS BEGIN;
        EXEC FRS DELETEROW orders lines;
    EXEC FRS END;
    EXEC FRS ACTIVATE MENUITEM 'End';
    EXEC FRS BEGIN;
        EXEC FRS UNLOADTABLE orders lines (:record = _record, :state = _state, :id = id, :item = item, :qty = qty);
        EXEC FRS BEGIN;
            fprintf(log, "%d %d %d %s %d\n", record, state, id, item, qty);
        EXEC FRS END;
        EXEC FRS BREAKDISPLAY;
    EXEC FRS END;
    EXEC FRS FINALIZE;
    EXEC FRS ENDFORMS;
    fclose(log);
    EXEC SQL DISCONNECT;
    return 0;
}
