/* Long values: a 5000-character host string inserted as a long value, read
 * back cut into a short variable (the indicator telling the full length)
 * and through a data handler segment by segment with GET DATA, written
 * through a data handler with PUT DATA, a NULL, and the table copied to a
 * binary file and back and to a formatted file. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int id;
int size;
short ind;
char body[5001];
char shown[101];
char segment[1501];
int seglen;
int done;
EXEC SQL END DECLARE SECTION;

static int get_body(void)
{
    do {
        EXEC SQL GET DATA (:segment = segment, :seglen = segmentlength,
            :done = dataend) WITH MAXLENGTH = 1500;
        printf("segment %d, data end %d\n", seglen, done);
    } while (done == 0 && sqlca.sqlcode == 0);
    return 0;
}

static int put_body(void)
{
    EXEC SQL PUT DATA (segment = :body, segmentlength = 4500);
    EXEC SQL PUT DATA (segment = :body, segmentlength = 500, dataend = 1);
    return 0;
}

static void show(void)
{
    EXEC SQL SELECT id, length(body) INTO :id, :size:ind FROM docs2 ORDER BY id;
    EXEC SQL BEGIN;
        if (ind == -1)
            printf("  %d NULL\n", id);
        else
            printf("  %d %d\n", id, size);
    EXEC SQL END;
}

static void print_lines(const char *path)
{
    char line[6000];
    FILE *file = fopen(path, "r");
    if (file == NULL) {
        printf("%s: (none)\n", path);
        return;
    }
    printf("%s:\n", path);
    while (fgets(line, sizeof line, file) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        line[20] = '\0';
        printf("  [%s]\n", line);
    }
    fclose(file);
}

int main(void)
{
    int i;
    for (i = 0; i < 5000; ++i)
        body[i] = (char)('a' + i % 10);
    body[5000] = '\0';

    EXEC SQL CONNECT longdb;
    EXEC SQL CREATE TABLE docs (id integer not null, body long varchar);
    EXEC SQL CREATE TABLE docs2 (id integer not null, body long varchar);
    EXEC SQL INSERT INTO docs VALUES (1, :body);
    printf("insert 1: sqlcode %d\n", sqlca.sqlcode);

    EXEC SQL SELECT body INTO :shown:ind FROM docs WHERE id = 1;
    printf("select: sqlcode %d, indicator %d, sqlwarn1 '%c', first %.10s\n", sqlca.sqlcode, ind,
           sqlca.sqlwarn.sqlwarn1, shown);

    EXEC SQL SELECT body INTO DATAHANDLER(get_body()):ind FROM docs WHERE id = 1;
    printf("handler select: sqlcode %d, indicator %d\n", sqlca.sqlcode, ind);

    ind = 0;
    EXEC SQL INSERT INTO docs VALUES (2, DATAHANDLER(put_body()):ind);
    printf("insert 2: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SELECT id, length(body) INTO :id, :size FROM docs ORDER BY id;
    EXEC SQL BEGIN;
        printf("  %d %d\n", id, size);
    EXEC SQL END;

    ind = -1;
    EXEC SQL INSERT INTO docs VALUES (3, :body:ind);
    printf("insert 3: sqlcode %d\n", sqlca.sqlcode);

    EXEC SQL COPY TABLE docs () INTO 'docs.dat';
    printf("into docs.dat: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    EXEC SQL COPY TABLE docs2 () FROM 'docs.dat';
    printf("from docs.dat: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    show();

    EXEC SQL COPY TABLE docs (id = c0tab, body = 'long varchar(0)' WITH NULL ('nul'), nl = d1)
        INTO 'docs.txt';
    printf("into docs.txt: sqlcode %d, rows %d\n", sqlca.sqlcode, sqlca.sqlerrd[2]);
    print_lines("docs.txt");

    EXEC SQL DISCONNECT;
    return 0;
}
