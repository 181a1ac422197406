/* COPY FROM under its error limit: the first bad row stops the copy and no
 * row is kept, or with rollback disabled the good rows before it are kept;
 * a log that received no row is removed while a file that was there before
 * stays; a file that cannot be opened is reported with its name; rows come
 * from a copy handler, which fails a row it overruns; a duplicate key stops
 * the copy, or with on_error continue the server's count stands; and the
 * debug dump of each copy is appended to the file ZR_COPY_DBG_DUMP names. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int rows;
EXEC SQL END DECLARE SECTION;

static int given = 0;

/* Two rows, then the end; with `overlong` set the second row claims more
 * bytes than it was given room for. */
static int overlong = 0;
static int give_row(int *length, char *row, int *count)
{
    static const char *rows[] = {"21\ttwenty-one\n", "22\ttwenty-two\n"};
    if (given == 2) {
        *count = 0;
        return 0;
    }
    strcpy(row, rows[given]);
    *count = given == 1 && overlong ? *length + 1 : (int)strlen(rows[given]);
    ++given;
    return 0;
}

static void write_file(const char *path, const char *text)
{
    FILE *file = fopen(path, "w");
    fputs(text, file);
    fclose(file);
}

static int exists(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == NULL)
        return 0;
    fclose(file);
    return 1;
}

/* The copy's outcome, then the rows the table holds. */
static void outcome(const char *step)
{
    char text[80];
    int code = sqlca.sqlcode;
    sprintf(text, "%.*s", (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    EXEC SQL SELECT count(*) INTO :rows FROM t;
    printf("%s: sqlcode %d, %s; rows in t %d\n", step, code, text, rows);
}

int main(void)
{
    FILE *dump;
    FILE *many;
    int i;
    char line[200];
    int dashes = 0;
    EXEC SQL CONNECT copydb;
    EXEC SQL CREATE TABLE t (a integer not null, b varchar(10));
    EXEC SQL COMMIT;
    write_file("rows.txt", "1\tone\n2\ttwo\nx\tbad\n4\tfour\n");

    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM 'rows.txt';
    outcome("error limit");

    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM 'rows.txt' WITH rollback = disabled;
    outcome("rollback disabled");
    EXEC SQL DELETE FROM t;

    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM 'rows.txt'
        WITH on_error = continue, log = 'new.log';
    outcome("continue");
    printf("new.log kept: %d\n", exists("new.log"));
    EXEC SQL DELETE FROM t;

    write_file("good.txt", "5\tfive\n");
    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM 'good.txt' WITH log = 'unused.log';
    outcome("no bad row");
    printf("unused.log left: %d\n", exists("unused.log"));
    write_file("old.log", "was here\n");
    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM 'good.txt' WITH log = 'old.log';
    printf("old.log left: %d\n", exists("old.log"));
    EXEC SQL DELETE FROM t;

    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM 'missing.txt' WITH log = 'missing.log';
    outcome("missing file");
    printf("missing.log left: %d\n", exists("missing.log"));

    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM PROGRAM WITH copyhandler = give_row;
    outcome("from program");
    given = 0;
    overlong = 1;
    EXEC SQL COPY TABLE t (a = c0tab, b = c0nl) FROM PROGRAM WITH copyhandler = give_row;
    outcome("handler overruns");
    EXEC SQL DELETE FROM t;

    EXEC SQL CREATE TABLE k (a integer not null, b varchar(10), primary key (a));
    EXEC SQL COMMIT;
    write_file("keys.txt", "1\tone\n1\tagain\n2\ttwo\n");
    EXEC SQL COPY TABLE k (a = c0tab, b = c0nl) FROM 'keys.txt' WITH on_error = continue;
    printf("duplicate, continue: sqlcode %d, rows %d, %.*s\n", sqlca.sqlcode, sqlca.sqlerrd[2],
           (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    EXEC SQL DELETE FROM k;
    EXEC SQL COPY TABLE k (a = c0tab, b = c0nl) FROM 'keys.txt';
    printf("duplicate: sqlcode %d, %.*s\n", sqlca.sqlcode, (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    EXEC SQL SELECT count(*) INTO :rows FROM k;
    printf("  rows in k %d\n", rows);
    many = fopen("many.txt", "w");
    for (i = 100; i < 140; ++i)
        fprintf(many, "%d\tmany\n", i);
    fclose(many);
    EXEC SQL COPY TABLE k (a = c0tab, b = c0nl) FROM 'many.txt';
    printf("40 rows after it: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);

    dump = fopen("copy.dump", "r");
    while (dump != NULL && fgets(line, sizeof line, dump) != NULL) {
        if (strncmp(line, "ZR_CP", 5) == 0 || strncmp(line, "  ZR_CP_MAP", 11) == 0 ||
            strncmp(line, "copy table", 10) == 0)
            fputs(line, stdout);
        if (strncmp(line, "---", 3) == 0)
            ++dashes;
    }
    if (dump != NULL)
        fclose(dump);
    printf("dumps: %d\n", dashes);
    EXEC SQL DISCONNECT;
    return 0;
}
