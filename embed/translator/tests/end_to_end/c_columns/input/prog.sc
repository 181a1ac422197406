/* A c column keeps printing characters only: a tab, a newline, a bell and
 * an escape stored into it from a host variable or a literal, by INSERT and
 * by UPDATE, become blanks, while a char column keeps them. Each value is
 * shown with its non-printing characters as \ and their code. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int k;
char text[11];
char kept[11];
EXEC SQL END DECLARE SECTION;

static void shown(const char *value)
{
    const char *p;
    putchar('[');
    for (p = value; *p != '\0'; p++)
        if ((unsigned char)*p < ' ' || *p == 0x7f)
            printf("\\%d", *p);
        else
            putchar(*p);
    putchar(']');
}

static void show(void)
{
    EXEC SQL SELECT k, c, ch INTO :k, :text, :kept FROM cc ORDER BY k;
    EXEC SQL BEGIN;
        printf("%d c ", k);
        shown(text);
        printf(" char ");
        shown(kept);
        printf("\n");
    EXEC SQL END;
}

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE cc (k integer not null, c c(8), ch char(8));
    strcpy(text, "a\tb\nc\a");
    EXEC SQL INSERT INTO cc VALUES (1, :text, :text);
    printf("insert from a host variable: %d\n", sqlca.sqlcode);
    EXEC SQL EXECUTE IMMEDIATE 'insert into cc values (2, ''x'' || char(27) || ''y'', ''x'' || char(27) || ''y'')';
    printf("insert from a literal: %d\n", sqlca.sqlcode);
    EXEC SQL INSERT INTO cc VALUES (3, 'plain', 'plain');
    strcpy(text, "\x7f" "end");
    EXEC SQL UPDATE cc SET c = :text, ch = :text WHERE k = 3;
    printf("update: %d\n", sqlca.sqlcode);
    show();
    EXEC SQL DISCONNECT;
    return 0;
}
