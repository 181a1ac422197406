/* Orders: a first program in C with embedded SQL. It connects to the
 * database "shop", creates a table of orders (integer, varchar, date, money
 * and decimal columns), inserts orders from host variables (one without a
 * customer, through a null indicator) and through a prepared statement with
 * ? markers, lists them with a cursor, totals them with a singleton SELECT,
 * moves some with an UPDATE and reports how many rows it changed, shows an
 * error the server reports through the SQLCA and SQLSTATE, undoes a DELETE
 * with ROLLBACK, and disconnects. Each step prints one plain line.
 *
 * Translate it with esql (which writes orders.c), compile and link it with
 * the run time libembedrt, and run it with ZR_DBMS_SERVER naming the
 * server and ZR_TIMEZONE_NAME the session's time zone; tools/sample does
 * all of that against a server of its own. Exit status 1 when the connect
 * fails or a statement fails unexpectedly, else 0. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char SQLSTATE[6];       /* the state of the last statement, set by each one */
int id;
char customer[21];
short customer_null;    /* -1: the customer is NULL */
char placed[26];        /* a date, as text in the session's date format */
double amount;          /* money */
double weight;          /* decimal(6,2) */
int orders;
double total;
char statement[120];
EXEC SQL END DECLARE SECTION;

/* Says what failed and ends the program, when the last statement failed. */
static void check(const char *what)
{
    if (sqlca.sqlcode >= 0)
        return;
    printf("%s failed: sqlcode %d, SQLSTATE %s\n  %.*s\n", what, sqlca.sqlcode, SQLSTATE,
           (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    EXEC SQL DISCONNECT;
    exit(1);
}

/* Inserts the order in the host variables, customer NULL when `who` is. */
static void insert_order(int new_id, const char *who, const char *date, double money,
                         double kilos)
{
    id = new_id;
    customer_null = (short)(who == NULL ? -1 : 0);
    strcpy(customer, who == NULL ? "" : who);
    strcpy(placed, date);
    amount = money;
    weight = kilos;
    EXEC SQL INSERT INTO orders (id, customer, placed, amount, weight)
        VALUES (:id, :customer:customer_null, :placed, :amount, :weight);
    check("insert");
    printf("Inserted order %d %s%s.\n", id, who == NULL ? "without a customer" : "for ",
           who == NULL ? " (NULL through its indicator)" : who);
}

/* Lists every order, in the order of their ids, through a cursor. */
static void list_orders(void)
{
    EXEC SQL DECLARE order_list CURSOR FOR
        SELECT id, customer, placed, amount, weight FROM orders ORDER BY id;
    EXEC SQL OPEN order_list;
    check("open");
    printf("The orders, read through a cursor:\n");
    EXEC SQL WHENEVER NOT FOUND GOTO listed;
    for (;;) {
        EXEC SQL FETCH order_list INTO :id, :customer:customer_null, :placed, :amount, :weight;
        check("fetch");
        printf("  %d  %-8s  %-11s  %8.2f  %6.2f kg\n", id,
               customer_null == -1 ? "(none)" : customer, placed, amount, weight);
    }
listed:
    EXEC SQL WHENEVER NOT FOUND CONTINUE;
    EXEC SQL CLOSE order_list;
}

/* The number of orders in the table. */
static int count_orders(void)
{
    EXEC SQL SELECT COUNT(*) INTO :orders FROM orders;
    check("count");
    return orders;
}

int main(void)
{
    int deleted;

    EXEC SQL CONNECT shop;
    if (sqlca.sqlcode < 0) {
        printf("Cannot connect to the database \"shop\": sqlcode %d, SQLSTATE %s\n  %.*s\n",
               sqlca.sqlcode, SQLSTATE, (int)sqlca.sqlerrml, sqlca.sqlerrmc);
        return 1;
    }
    printf("Connected to the database \"shop\".\n");

    EXEC SQL CREATE TABLE orders (id integer not null, customer varchar(20), placed date,
                                  amount money, weight decimal(6,2));
    check("create table");
    printf("Created the table orders.\n");
    insert_order(1, "Adams", "05-jan-1998", 120.50, 2.25);
    insert_order(2, "Baker", "07-jan-1998", 89.99, 0.75);
    insert_order(3, NULL, "12-jan-1998", 15.00, 0.10);
    insert_order(4, "Baker", "20-jan-1998", 230.00, 12.40);
    EXEC SQL COMMIT;
    printf("Committed the four orders.\n");

    /* A statement prepared once from text and executed with its ? markers
     * bound to host variables. */
    strcpy(statement, "insert into orders (id, customer, placed, amount, weight) "
                      "values (?, ?, ?, ?, ?)");
    EXEC SQL PREPARE add_order FROM :statement;
    check("prepare");
    id = 5;
    strcpy(customer, "Clark");
    customer_null = 0;
    strcpy(placed, "02-feb-1998");
    amount = 42.00;
    weight = 1.50;
    EXEC SQL EXECUTE add_order USING :id, :customer:customer_null, :placed, :amount, :weight;
    check("execute");
    printf("Inserted order 5 for Clark through a prepared statement with ? markers.\n");

    strcpy(customer, "Baker");
    strcpy(placed, "01-feb-1998");
    EXEC SQL UPDATE orders SET placed = :placed WHERE customer = :customer;
    check("update");
    printf("Moved the orders of Baker to %s: %d rows changed.\n", placed, sqlca.sqlerrd[2]);
    EXEC SQL COMMIT;

    list_orders();

    EXEC SQL SELECT COUNT(*), SUM(amount) INTO :orders, :total FROM orders;
    check("select");
    printf("%d orders, %.2f in all (a singleton SELECT of COUNT and SUM).\n", orders, total);

    /* An error the program expects: the server refuses a date that is no
     * date, and the SQLCA and SQLSTATE say so. */
    EXEC SQL INSERT INTO orders (id, placed) VALUES (6, 'someday');
    printf("The date 'someday' is refused: sqlcode %d, SQLSTATE %s.\n", sqlca.sqlcode,
           SQLSTATE);
    printf("  %.*s\n", (int)sqlca.sqlerrml, sqlca.sqlerrmc);

    EXEC SQL DELETE FROM orders;
    check("delete");
    deleted = sqlca.sqlerrd[2];
    printf("Deleted %d orders; %d are left.\n", deleted, count_orders());
    EXEC SQL ROLLBACK;
    printf("Rolled the delete back: %d orders again.\n", count_orders());

    EXEC SQL DISCONNECT;
    printf("Disconnected.\n");
    return 0;
}
