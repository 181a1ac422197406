/* COPY row formats, one file per case: counted fields, a backslash in a
 * delimited c field, overlong fields (one past what the datatypes convert), a NULL in a fixed varchar field
 * without a null text, the null text for a column that is not nullable, a
 * tab in a c value, a number too big for its column (that row fails, the
 * next is stored), and text lines ended by CR LF or holding a lone CR. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char value[5001];
int length;
EXEC SQL END DECLARE SECTION;

static void write_file(const char *path, const char *text, size_t size)
{
    FILE *file = fopen(path, "wb");
    fwrite(text, 1, size, file);
    fclose(file);
}

/* The copy's outcome and the values of r, shown with C for a carriage
 * return and T for a tab; then r is emptied. */
static void show(const char *step)
{
    char text[80];
    int code = sqlca.sqlcode;
    int rows = sqlca.sqlerrd[2];
    int i;
    sprintf(text, "%.*s", (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    printf("%s: sqlcode %d, rows %d%s%s\n", step, code, rows, text[0] != '\0' ? ", " : "", text);
    EXEC SQL SELECT v, length(v) INTO :value, :length FROM r;
    EXEC SQL BEGIN;
        printf("  %d [", length);
        for (i = 0; value[i] != '\0' && i < 40; ++i)
            putchar(value[i] == '\r' ? 'C' : value[i] == '\t' ? 'T' : value[i]);
        printf("]\n");
    EXEC SQL END;
    EXEC SQL DELETE FROM r;
}

int main(void)
{
    static char long_line[5002];
    FILE *file;
    int c;
    EXEC SQL CONNECT copydb;
    EXEC SQL CREATE TABLE r (v varchar(20) not null);
    EXEC SQL CREATE TABLE w (v varchar(5));
    EXEC SQL CREATE TABLE cc (v c(10));
    EXEC SQL CREATE TABLE rl (v varchar(4200));

    write_file("counted.dat", "   12abcdefghijkl", 17);
    EXEC SQL COPY TABLE r (v = varchar(0)) FROM 'counted.dat';
    show("count of 12");
    write_file("counted.dat", " 4097abc", 8);
    EXEC SQL COPY TABLE r (v = varchar(0)) FROM 'counted.dat';
    show("count of 4097");
    write_file("counted.dat", "abcdeabc", 8);
    EXEC SQL COPY TABLE r (v = varchar(0)) FROM 'counted.dat';
    show("count not a number");

    write_file("escaped.txt", "a\\,b,\n", 6);
    EXEC SQL COPY TABLE r (v = c0comma, nl = d1) FROM 'escaped.txt';
    show("backslash");

    memset(long_line, 'x', 5000);
    long_line[5000] = '\n';
    write_file("long.txt", long_line, 5001);
    EXEC SQL COPY TABLE rl (v = c0nl) FROM 'long.txt';
    printf("5000 characters: sqlcode %d, %.*s\n", sqlca.sqlcode, (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    write_file("long.txt", long_line + 4970, 31);
    EXEC SQL COPY TABLE r (v = c0nl) FROM 'long.txt';
    show("30 characters");

    EXEC SQL INSERT INTO w VALUES (NULL);
    EXEC SQL COPY TABLE w (v = varchar(5)) INTO 'null.dat';
    printf("fixed varchar NULL: sqlcode %d, [", sqlca.sqlcode);
    file = fopen("null.dat", "rb");
    while ((c = getc(file)) != EOF)
        putchar(c == '\0' ? '0' : c);
    fclose(file);
    printf("]\n");

    write_file("null.txt", "-\n", 2);
    EXEC SQL COPY TABLE r (v = c0nl WITH NULL ('-')) FROM 'null.txt';
    show("null text, not nullable");

    write_file("tab.txt", "a\tb\n", 4);
    EXEC SQL COPY TABLE cc (v = c0nl) FROM 'tab.txt';
    printf("tab in c: sqlcode %d, %.*s\n", sqlca.sqlcode, (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    EXEC SQL SELECT v INTO :value FROM cc;
    printf("  [%s]\n", value);

    EXEC SQL CREATE TABLE n (v smallint);
    write_file("big.txt", "99999\n7\n", 8);
    EXEC SQL COPY TABLE n (v = c0nl) FROM 'big.txt' WITH on_error = continue;
    printf("too big: sqlcode %d, rows %d, %.*s\n", sqlca.sqlcode, sqlca.sqlerrd[2], (int)sqlca.sqlerrml,
           sqlca.sqlerrmc);

    write_file("lines.txt", "one\r\ntw\ro\r\n", 11);
    EXEC SQL COPY TABLE r (v = c0nl) FROM 'lines.txt';
    show("CR LF");

    EXEC SQL DISCONNECT;
    return 0;
}
