/* Dates, money and exact decimals in a table of the server: values from
 * character host variables written the way people write them, from a
 * double, a date host value and a decimal host value, and as SQL literals;
 * read back into character variables in the session's date and money
 * formats and into doubles; compared, ordered, counted and summed by value;
 * and texts that are no value of their column refused. The case runs under
 * the us and the german date format. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

/* A whole value descriptor, as the run time takes it. */
typedef struct {
    void *db_data;
    int db_length;
    short db_datatype;
    short db_prec;
} DB_DATA_VALUE;

EXEC SQL BEGIN DECLARE SECTION;
char SQLSTATE[6];
int id;
int n;
char text[26];
char latest[26];
double number;
DB_DATA_VALUE when;
DB_DATA_VALUE amount;
EXEC SQL END DECLARE SECTION;

static unsigned char date_bytes[12];
/* 12.50 as a decimal(4,2): the digits 01250 and a positive sign. */
static unsigned char packed[3] = {0x01, 0x25, 0x0c};

static void show(const char *what)
{
    printf("%s: sqlcode %d, SQLSTATE %s\n", what, sqlca.sqlcode, SQLSTATE);
}

static void count_rows(const char *what)
{
    EXEC SQL SELECT COUNT(*) INTO :n FROM ledger;
    printf("%s: %d rows\n", what, n);
}

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE ledger (id integer not null, d date, m money, x decimal(12,2),
                                  code c(10), note text(20));
    show("create table");

    /* Dates and amounts from character host variables. */
    id = 1;
    strcpy(text, "05-jan-1998");
    strcpy(latest, "$1234.56");
    EXEC SQL INSERT INTO ledger (id, d, m, x) VALUES (:id, :text, :latest, 1234567890.12);
    show("insert 1");
    id = 2;
    strcpy(text, "1998_02_01 14:05:09");
    number = 12.5;
    EXEC SQL INSERT INTO ledger (id, d, m, x) VALUES (:id, :text, :number, :number);
    show("insert 2");
    EXEC SQL INSERT INTO ledger (id, d) VALUES (3, '31-dec-1997');
    EXEC SQL INSERT INTO ledger (id, d) VALUES (4, '01-jan-1998');

    /* A date host value read and written back. */
    when.db_data = date_bytes;
    when.db_length = 12;
    when.db_datatype = 3;
    when.db_prec = 0;
    EXEC SQL SELECT d INTO :when FROM ledger WHERE id = 1;
    show("date into a date value");
    EXEC SQL INSERT INTO ledger (id, d) VALUES (5, :when);
    show("insert 5");

    /* Dates in the session's format, in time order. */
    EXEC SQL SELECT d INTO :text FROM ledger WHERE id = 1;
    printf("id 1: [%s]\n", text);
    EXEC SQL SELECT d INTO :text FROM ledger WHERE id = 2;
    printf("id 2: [%s]\n", text);
    EXEC SQL SELECT d INTO :text FROM ledger WHERE id = 5;
    printf("id 5: [%s]\n", text);
    EXEC SQL SELECT id, d INTO :id, :text FROM ledger ORDER BY d, id;
    EXEC SQL BEGIN;
        printf("by date: %d [%s]\n", id, text);
    EXEC SQL END;
    EXEC SQL SELECT COUNT(*) INTO :n FROM ledger WHERE d > '01-jan-1998';
    printf("after 01-jan-1998: %d\n", n);
    EXEC SQL SELECT MIN(d), MAX(d) INTO :text, :latest FROM ledger;
    printf("earliest [%s], latest [%s]\n", text, latest);

    /* Money into doubles and into text, and its sum. */
    EXEC SQL SELECT m INTO :number FROM ledger WHERE id = 1;
    printf("money 1: %.2f\n", number);
    EXEC SQL SELECT m INTO :number FROM ledger WHERE id = 2;
    printf("money 2: %.2f\n", number);
    EXEC SQL SELECT m INTO :text FROM ledger WHERE id = 1;
    printf("money 1 as text: [%s]\n", text);
    EXEC SQL SELECT SUM(m) INTO :number FROM ledger;
    printf("sum of money: %.2f\n", number);

    /* Decimals compared exactly, also with a decimal host value. */
    amount.db_data = packed;
    amount.db_length = 3;
    amount.db_datatype = 10;
    amount.db_prec = 4 * 256 + 2;
    EXEC SQL SELECT COUNT(*) INTO :n FROM ledger WHERE x = 1234567890.12;
    printf("x = 1234567890.12: %d\n", n);
    EXEC SQL SELECT id INTO :id FROM ledger WHERE x > 1234567890.115;
    printf("x > 1234567890.115: id %d\n", id);
    EXEC SQL SELECT COUNT(*) INTO :n FROM ledger WHERE x = :amount;
    printf("x = 12.50 from a decimal: %d\n", n);
    EXEC SQL SELECT SUM(x) INTO :number FROM ledger;
    printf("sum of x: %.2f\n", number);
    EXEC SQL SELECT id, x INTO :id, :number FROM ledger WHERE x IS NOT NULL ORDER BY x DESC;
    EXEC SQL BEGIN;
        printf("by x: %d %.2f\n", id, number);
    EXEC SQL END;

    /* Texts that are no value of their column. */
    count_rows("before");
    EXEC SQL INSERT INTO ledger (id, d) VALUES (6, 'tomorrow');
    show("'tomorrow' into date");
    strcpy(text, "12.3.4");
    EXEC SQL INSERT INTO ledger (id, m) VALUES (7, :text);
    show("'12.3.4' into money");
    strcpy(text, "$1,234.56");
    EXEC SQL INSERT INTO ledger (id, m) VALUES (8, :text);
    show("'$1,234.56' into money");
    count_rows("after");

    EXEC SQL DROP TABLE ledger;
    EXEC SQL DISCONNECT;
    return 0;
}
