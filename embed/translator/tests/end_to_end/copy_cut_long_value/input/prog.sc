/* COPY FROM of a text file that ends inside a long value, once inside its
 * first segment and once inside its second, after the first has gone to
 * the server: each COPY fails with the file's error at once, nothing of it
 * is stored, and the session goes on. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int n;
char file_name[32];
EXEC SQL END DECLARE SECTION;

static char file_text[5000];

static void write_file(const char *path, const char *text, size_t size)
{
    FILE *file = fopen(path, "wb");
    fwrite(text, 1, size, file);
    fclose(file);
}

static void show(const char *what)
{
    printf("%s: sqlcode %d%s%.*s\n", what, sqlca.sqlcode, sqlca.sqlerrml > 0 ? ", " : "",
           (int)sqlca.sqlerrml, sqlca.sqlerrmc);
}

/* The id field and a long value whose first segment announces `first`
 * letters, of which `given` are in the file, and, when `second` is not 0,
 * a second segment announcing `second` letters, of which 50 are there. */
static size_t cut_file(int first, int given, int second)
{
    size_t size = (size_t)sprintf(file_text, "          1\t%d ", first);
    memset(file_text + size, 'x', (size_t)given);
    size += (size_t)given;
    if (second != 0) {
        size += (size_t)sprintf(file_text + size, "%d ", second);
        memset(file_text + size, 'y', 50);
        size += 50;
    }
    return size;
}

/* COPY FROM the file of `size` bytes of file_text, then a ROLLBACK. */
static void copy_cut(const char *path, size_t size, const char *what)
{
    write_file(path, file_text, size);
    strcpy(file_name, path);
    EXEC SQL COPY TABLE u2 (id = c0tab, body = 'long varchar(0)' WITH NULL ('nul'), nl = d1)
        FROM :file_name;
    show(what);
    EXEC SQL ROLLBACK;
    show("rollback");
}

int main(void)
{
    EXEC SQL CONNECT copydb;
    EXEC SQL CREATE TABLE u2 (id integer, body long varchar);
    EXEC SQL COMMIT;

    copy_cut("first.txt", cut_file(4096, 100, 0), "cut in the first segment");
    copy_cut("second.txt", cut_file(4096, 4096, 1904), "cut in the second segment");

    EXEC SQL SELECT COUNT(*) INTO :n FROM u2;
    printf("rows: %d, sqlcode %d\n", n, sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    show("disconnect");
    return 0;
}
