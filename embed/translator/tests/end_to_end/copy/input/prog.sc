/* COPY between tables and files: a table into a file in its own row layout
 * and back into a second table; formatted text lines out and back in, the
 * NULL through its null text; rows handed to a copy handler; and a file
 * named by a host variable with a bad row logged while the others are
 * stored. */
#include <stdio.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
char file_name[64];
int num;
char name[21];
short name_null;
EXEC SQL END DECLARE SECTION;

static int take_row(int *length, char *row, int *count)
{
    (void)count;
    printf("handler: [%.*s]\n", *length, row);
    return 0;
}

static void show(const char *table)
{
    printf("%s:\n", table);
    if (table[5] == '\0') {
        EXEC SQL SELECT num, name INTO :num, :name:name_null FROM parts ORDER BY num;
        EXEC SQL BEGIN;
            printf("  %d %s\n", num, name_null == -1 ? "NULL" : name);
        EXEC SQL END;
    } else if (table[5] == '2') {
        EXEC SQL SELECT num, name INTO :num, :name:name_null FROM parts2 ORDER BY num;
        EXEC SQL BEGIN;
            printf("  %d %s\n", num, name_null == -1 ? "NULL" : name);
        EXEC SQL END;
    } else {
        EXEC SQL SELECT num, name INTO :num, :name:name_null FROM parts3 ORDER BY num;
        EXEC SQL BEGIN;
            printf("  %d %s\n", num, name_null == -1 ? "NULL" : name);
        EXEC SQL END;
    }
}

static void print_file(const char *path)
{
    FILE *file = fopen(path, "r");
    int c;
    printf("%s:\n", path);
    if (file == NULL) {
        printf("  (none)\n");
        return;
    }
    while ((c = getc(file)) != EOF)
        putchar(c == '\t' ? '|' : c);
    fclose(file);
}

int main(void)
{
    FILE *bad;
    EXEC SQL CONNECT copydb;
    EXEC SQL CREATE TABLE parts (num integer not null, name varchar(20));
    EXEC SQL CREATE TABLE parts2 (num integer not null, name varchar(20));
    EXEC SQL CREATE TABLE parts3 (num integer not null, name varchar(20));
    EXEC SQL INSERT INTO parts VALUES (1, 'bolt');
    EXEC SQL INSERT INTO parts VALUES (2, NULL);
    EXEC SQL INSERT INTO parts VALUES (3, 'nut, hex');

    EXEC SQL COPY TABLE parts () INTO 'parts.dat';
    printf("into parts.dat: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    EXEC SQL COPY TABLE parts2 () FROM 'parts.dat';
    printf("from parts.dat: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    show("parts2");

    EXEC SQL COPY TABLE parts (num = c0tab, name = varchar(0)nl WITH NULL ('-')) INTO 'parts.txt';
    printf("into parts.txt: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    print_file("parts.txt");
    EXEC SQL COPY TABLE parts3 (num = c0tab, name = varchar(0)nl WITH NULL ('-')) FROM 'parts.txt';
    printf("from parts.txt: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    show("parts3");

    EXEC SQL COPY TABLE parts (num = c0tab, name = varchar(0)nl WITH NULL ('-'))
        INTO PROGRAM WITH copyhandler = take_row;
    printf("into program: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);

    EXEC SQL DELETE FROM parts3;
    bad = fopen("bad.txt", "w");
    fputs("7\tseven\nx\tnothing\n8\teight\n", bad);
    fclose(bad);
    sprintf(file_name, "bad.txt");
    EXEC SQL COPY TABLE parts3 (num = c0tab, name = c0nl) FROM :file_name
        WITH on_error = continue, log = 'bad.log';
    printf("from bad.txt: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    show("parts3");
    print_file("bad.log");

    EXEC SQL DISCONNECT;
    return 0;
}
