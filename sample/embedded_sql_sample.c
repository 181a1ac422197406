/* A C program with embedded SQL, written out as the calls translated code
 * makes: it connects to the database "demo", creates a table, inserts three
 * rows from host variables (one name NULL), reads them back in a SELECT
 * loop, and runs three statements that fail or find nothing, printing the
 * SQLCA and the SQLSTATE variable after each statement. It links libembedrt
 * alone; run it with ZR_DBMS_SERVER, ZR_TIMEZONE_NAME and ZR_INSTALLATION
 * set (`sample/run_sample BUILD embedded_sql_sample` does). Exit status 1
 * when the connect fails, else 0. */
#include <stdio.h>

#include "eqsqlca.h"
#include "eqdefc.h"

/* What EXEC SQL INCLUDE SQLCA declares: the run time's own area. */
extern ZRSQLCA sqlca;

/* EXEC SQL BEGIN DECLARE SECTION */
static char SQLSTATE[6];
static int id;
static char name[21];
static short name_null;
static double price;
/* EXEC SQL END DECLARE SECTION */

/* Thirteen flag arguments of CONNECT, none given. */
#define NO_CONNECT_FLAGS                                                                   \
    (const char *)0, (const char *)0, (const char *)0, (const char *)0, (const char *)0,   \
        (const char *)0, (const char *)0, (const char *)0, (const char *)0,                \
        (const char *)0, (const char *)0, (const char *)0, (const char *)0

/* The start of every statement: the SQLSTATE variable, then the SQLCA. */
static void statement_start(void)
{
    ZRsqGdInit(32, SQLSTATE);
    ZRsqInit(&sqlca);
}

/* Prints the outcome of the statement `what`: sqlcode, the other error
 * number, the row count and the SQLSTATE, and the error text of a failure. */
static void report(const char *what)
{
    printf("%-22s sqlcode %6d  sqlerrd[0] %5d  sqlerrd[2] %d  SQLSTATE %s\n", what,
           sqlca.sqlcode, sqlca.sqlerrd[0], sqlca.sqlerrd[2], SQLSTATE);
    if (sqlca.sqlcode < 0)
        printf("%-22s sqlerrmc \"%.*s\"\n", "", (int)sqlca.sqlerrml, sqlca.sqlerrmc);
}

/* EXEC SQL <text>; a statement without host values or result rows. */
static void execute(const char *text, const char *what)
{
    statement_start();
    ZRwritio(0, (short *)0, 1, 32, 0, text);
    ZRsyncup((const char *)0, 0);
    report(what);
}

/* EXEC SQL INSERT INTO items VALUES (:id, :name:name_null, :price);
 * with the values given; a null new_name inserts NULL. */
static void insert_item(int new_id, const char *new_name, double new_price, const char *what)
{
    id = new_id;
    name_null = new_name != (const char *)0 ? 0 : -1;
    snprintf(name, sizeof name, "%s", new_name != (const char *)0 ? new_name : "");
    price = new_price;

    statement_start();
    ZRwritio(0, (short *)0, 1, 32, 0, "insert into items values (");
    ZRputdomio((short *)0, 1, 30, (int)sizeof id, &id);
    ZRwritio(0, (short *)0, 1, 32, 0, ", ");
    ZRputdomio(&name_null, 1, 32, (int)sizeof name - 1, name);
    ZRwritio(0, (short *)0, 1, 32, 0, ", ");
    ZRputdomio((short *)0, 1, 31, (int)sizeof price, &price);
    ZRwritio(0, (short *)0, 1, 32, 0, ")");
    ZRsyncup((const char *)0, 0);
    report(what);
}

/* EXEC SQL SELECT id, name, price INTO :id, :name:name_null, :price
 *          FROM <table> ORDER BY id;
 * EXEC SQL BEGIN; print the row; EXEC SQL END;
 * The loop body runs once per row; the NULL name shows in its indicator. */
static void select_items(const char *table, const char *what)
{
    statement_start();
    ZRwritio(0, (short *)0, 1, 32, 0, "select id, name, price from ");
    ZRwritio(0, (short *)0, 1, 32, 0, table);
    ZRwritio(0, (short *)0, 1, 32, 0, " order by id");
    ZRretinit((const char *)0, 0);
    if (ZRerrtest() == 0) {
        while (ZRnextget() != 0) {
            ZRgetdomio((short *)0, 1, 30, (int)sizeof id, &id);
            ZRgetdomio(&name_null, 1, 32, (int)sizeof name - 1, name);
            ZRgetdomio((short *)0, 1, 31, (int)sizeof price, &price);
            if (ZRerrtest() != 0)
                continue;
            if (name_null == -1)
                printf("  row: id %d, name NULL (indicator -1), price %.2f\n", id, price);
            else
                printf("  row: id %d, name \"%s\", price %.2f\n", id, name, price);
        }
    }
    ZRflush((const char *)0, 0);
    report(what);
}

int main(void)
{
    /* EXEC SQL CONNECT demo; */
    statement_start();
    ZRsqConnect(0, "demo", NO_CONNECT_FLAGS);
    report("connect demo");
    if (sqlca.sqlcode < 0)
        return 1;

    execute("create table items (id integer not null primary key, name varchar(20), "
            "price float)",
            "create table");
    insert_item(1, "bolt", 0.25, "insert id 1");
    insert_item(2, (const char *)0, 1.5, "insert id 2");
    insert_item(3, "washer", 0.05, "insert id 3");

    select_items("items", "select (loop)");

    /* No row has id 99: sqlcode 100 and SQLSTATE "02000", nothing changes. */
    execute("update items set price = 2 where id = 99", "update id 99");
    /* The server refuses the statement; its text is in sqlerrmc. */
    select_items("missing", "select from missing");
    /* id is the primary key: the second row 1 is refused. */
    insert_item(1, "nut", 0.1, "insert id 1 again");

    /* EXEC SQL DISCONNECT;
     * DISCONNECT commits the open transaction: the table and its three rows
     * stay in the database although statements failed after they were
     * made. A program that must not keep partial work rolls back first. */
    statement_start();
    ZRsqDisconnect();
    report("disconnect");
    return 0;
}
