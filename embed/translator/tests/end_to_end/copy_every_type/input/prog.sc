/* COPY of values into text fields and of every column type the server
 * keeps. Numbers, money and dates take the room of their longest text in
 * variable fields, so that nothing of them is cut; a NULL in a fixed field
 * is its null text and blanks, whatever the row before held. Then a table
 * with a column of each type and NULLs is written to a text file of
 * delimited and counted fields and read back into a second table, and
 * written in its own row layout and read back into a third: the rows read
 * back equal the rows written. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int id;
char body[4501];
int i1, i2, i4;
double f4, f8, x;
char ch[8], vc[12], cc[8], tx[12], bt[16], bv[16];
char d[26], dt[26], m[24], lv[4501], lb[4501];
char query[200];
short n1, n2, n4, nf4, nf8, nch, nvc, ncc, ntx, nbt, nbv, nd, ndt, nm, nx, nlv, nlb;
EXEC SQL END DECLARE SECTION;

static char rows[3][9][16000];
static int counts[3];

static void show(const char *what)
{
    printf("%s: sqlcode %d, rows %d%s%.*s\n", what, sqlca.sqlcode, sqlca.sqlerrd[2],
           sqlca.sqlerrml > 0 ? ", " : "", (int)sqlca.sqlerrml, sqlca.sqlerrmc);
}

/* The file's lines: a tab shown as '|', other bytes that are no printing
 * characters in hex; a line of more than 100 characters is cut there and
 * its length follows. */
static void print_file(const char *path)
{
    FILE *file = fopen(path, "rb");
    int c;
    int column = 0;
    long length = 0;
    printf("%s:\n", path);
    if (file == NULL) {
        printf("  (none)\n");
        return;
    }
    while ((c = getc(file)) != EOF) {
        if (c == '\n') {
            printf(length > 100 ? "...] %ld bytes\n" : "]\n", length);
            column = 0;
            length = 0;
            continue;
        }
        if (length++ == 0)
            printf("  [");
        if (column >= 100)
            continue;
        if (c == '\t') {
            putchar('|');
            ++column;
        } else if (c < ' ' || c > '~') {
            column += printf("\\x%02x", c);
        } else {
            putchar(c);
            ++column;
        }
    }
    fclose(file);
}

static const char *shown(const char *value, short indicator)
{
    return indicator == -1 ? "NULL" : value;
}

/* A number as text, or NULL; `slot` picks one of six buffers. */
static const char *number(double value, short indicator, int slot)
{
    static char texts[6][32];
    if (indicator == -1)
        return "NULL";
    sprintf(texts[slot], "%.15g", value);
    return texts[slot];
}

/* The row just fetched, as text, kept as row `counts[table]` of `table`. */
static void keep_row(int table)
{
    sprintf(rows[table][counts[table]++],
            "%d %s %s %s %s %s [%s] [%s] [%s] [%s] [%s] [%s] [%s] [%s] [%s] %s [%s] [%s]",
            id, number(i1, n1, 0), number(i2, n2, 1), number(i4, n4, 2), number(f4, nf4, 3),
            number(f8, nf8, 4), shown(ch, nch), shown(vc, nvc), shown(cc, ncc), shown(tx, ntx), shown(bt, nbt),
            shown(bv, nbv), shown(d, nd), shown(dt, ndt), shown(m, nm), number(x, nx, 5),
            shown(lv, nlv), shown(lb, nlb));
}

/* The rows of the table `name`, kept as the rows of `table`. Bytes of the
 * short byte types are compared as SQL literals, everything else as the
 * program reads it. */
static void read_rows(int table, const char *name)
{
    sprintf(query, "select id, i1, i2, i4, f4, f8, ch, vc, cc, tx, quote(bt), quote(bv), d, dt, m, "
                   "x, lv, lb from %s order by id", name);
    EXEC SQL PREPARE rows_query FROM :query;
    EXEC SQL DECLARE rows_cursor CURSOR FOR rows_query;
    EXEC SQL OPEN rows_cursor;
    for (;;) {
        EXEC SQL FETCH rows_cursor
            INTO :id, :i1:n1, :i2:n2, :i4:n4, :f4:nf4, :f8:nf8, :ch:nch, :vc:nvc, :cc:ncc, :tx:ntx,
                 :bt:nbt, :bv:nbv, :d:nd, :dt:ndt, :m:nm, :x:nx, :lv:nlv, :lb:nlb;
        if (sqlca.sqlcode != 0)
            break;
        keep_row(table);
    }
    printf("select from %s: sqlcode %d, rows %d\n", name, sqlca.sqlcode, counts[table]);
    EXEC SQL CLOSE rows_cursor;
}

/* Whether the rows read back into `table` are those of the first. */
static void compare(const char *what, int table)
{
    int same = counts[table] == counts[0];
    int i;
    for (i = 0; same && i < counts[0]; ++i)
        same = strcmp(rows[0][i], rows[table][i]) == 0;
    printf("%s: %d rows, %s\n", what, counts[table], same ? "equal to the rows written" : "DIFFERENT");
    for (i = 0; !same && i < counts[table]; ++i)
        printf("  %.200s\n", rows[table][i]);
}

int main(void)
{
    int i;
    for (i = 0; i < 4500; ++i)
        body[i] = (char)('a' + i % 26);
    body[4500] = '\0';

    EXEC SQL CONNECT copydb;

    /* Money, dates and decimals in variable fields. */
    EXEC SQL CREATE TABLE amounts (x decimal(10,2), m money, d date, i integer);
    EXEC SQL INSERT INTO amounts VALUES (12345678.90, 1234567.89, '12/28/2026 10:11:12', 1);
    EXEC SQL INSERT INTO amounts VALUES (-99999999.99, -99999.99, '28-dec-2026', 2);
    EXEC SQL COPY TABLE amounts (x = c0tab, m = c0tab, d = c0tab, i = c0nl) INTO 'amounts.txt';
    show("amounts as c0");
    print_file("amounts.txt");
    EXEC SQL COPY TABLE amounts (x = varchar(0)nl) INTO 'decimals.txt';
    show("decimals as varchar(0)");
    print_file("decimals.txt");

    /* A NULL after a value in a fixed field. */
    EXEC SQL CREATE TABLE dn (e decimal(10,2), i integer);
    EXEC SQL INSERT INTO dn VALUES (1234.56, 1);
    EXEC SQL INSERT INTO dn VALUES (NULL, 2);
    EXEC SQL COPY TABLE dn (e = c20 WITH NULL ('-'), i = c0nl) INTO 'dn.txt';
    show("fixed field with a NULL");
    print_file("dn.txt");

    /* Every type, with NULLs, there and back. */
    EXEC SQL CREATE TABLE every (id integer not null, i1 integer1, i2 smallint, i4 integer,
        f4 float4, f8 float, ch char(6), vc varchar(10), cc c(6), tx text(10), bt byte(3),
        bv byte varying(5), d date, dt date, m money, x decimal(10,2), lv long varchar,
        lb long byte);
    EXEC SQL INSERT INTO every VALUES (1, -128, -32768, -2147483647, 1.5, -2.25e100, 'abc',
        'varying', 'c val', 'some text', X'010203', X'0b00ff', '28-dec-2026',
        '12/28/2026 10:11:12', 1234567.89, 12345678.90, :body, :body);
    EXEC SQL INSERT INTO every (id) VALUES (2);
    EXEC SQL INSERT INTO every VALUES (3, 127, 32767, 2147483647, -0.25, 1e-300, '', '', '',
        '', X'000000', X'', '01-jan-1900', '29-feb-2000 23:59:59', -99999.99, -0.05, '', '');
    EXEC SQL CREATE TABLE text_back (id integer not null, i1 integer1, i2 smallint, i4 integer,
        f4 float4, f8 float, ch char(6), vc varchar(10), cc c(6), tx text(10), bt byte(3),
        bv byte varying(5), d date, dt date, m money, x decimal(10,2), lv long varchar,
        lb long byte);
    EXEC SQL CREATE TABLE binary_back (id integer not null, i1 integer1, i2 smallint,
        i4 integer, f4 float4, f8 float, ch char(6), vc varchar(10), cc c(6), tx text(10),
        bt byte(3), bv byte varying(5), d date, dt date, m money, x decimal(10,2),
        lv long varchar, lb long byte);

    EXEC SQL COPY TABLE every (id = c0tab, i1 = c0tab WITH NULL ('-'), i2 = c0tab WITH NULL ('-'),
        i4 = c0tab WITH NULL ('-'), f4 = c0tab WITH NULL ('-'), f8 = c0tab WITH NULL ('-'),
        ch = varchar(0)tab WITH NULL ('-'), vc = varchar(0)tab WITH NULL ('-'),
        cc = varchar(0)tab WITH NULL ('-'), tx = varchar(0)tab WITH NULL ('-'),
        bt = varbyte(0)tab WITH NULL ('-'), bv = varbyte(0)tab WITH NULL ('-'),
        d = c0tab WITH NULL ('-'), dt = c0tab WITH NULL ('-'), m = c0tab WITH NULL ('-'),
        x = c0tab WITH NULL ('-'), lv = 'long varchar(0)' WITH NULL ('-'),
        lb = 'long byte(0)' WITH NULL ('-'), nl = d1) INTO 'every.txt';
    show("every type into text");
    EXEC SQL COPY TABLE text_back (id = c0tab, i1 = c0tab WITH NULL ('-'),
        i2 = c0tab WITH NULL ('-'), i4 = c0tab WITH NULL ('-'), f4 = c0tab WITH NULL ('-'),
        f8 = c0tab WITH NULL ('-'), ch = varchar(0)tab WITH NULL ('-'),
        vc = varchar(0)tab WITH NULL ('-'), cc = varchar(0)tab WITH NULL ('-'),
        tx = varchar(0)tab WITH NULL ('-'), bt = varbyte(0)tab WITH NULL ('-'),
        bv = varbyte(0)tab WITH NULL ('-'), d = c0tab WITH NULL ('-'), dt = c0tab WITH NULL ('-'),
        m = c0tab WITH NULL ('-'), x = c0tab WITH NULL ('-'),
        lv = 'long varchar(0)' WITH NULL ('-'), lb = 'long byte(0)' WITH NULL ('-'),
        nl = d1) FROM 'every.txt';
    show("every type from text");
    EXEC SQL COPY TABLE every () INTO 'every.dat';
    show("every type into its row layout");
    EXEC SQL COPY TABLE binary_back () FROM 'every.dat';
    show("every type from its row layout");

    read_rows(0, "every");
    read_rows(1, "text_back");
    read_rows(2, "binary_back");
    printf("rows written:\n");
    for (i = 0; i < counts[0]; ++i)
        printf("  %.200s\n", rows[0][i]);
    compare("read back from text", 1);
    compare("read back from the row layout", 2);

    EXEC SQL DISCONNECT;
    return 0;
}
