/* A small program of one's own, as the README's "Write your own program"
 * builds it from an installation: it connects to the database "mydb",
 * creates a table, inserts three rows from host variables, prints the rows
 * it reads back, and drops the table again, so that it can run once more
 * against the same database. Exit status 1 when a statement fails. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int number;
char word[21];
EXEC SQL END DECLARE SECTION;

static const char *const words[] = {"one", "two", "three"};

int main(void)
{
    int i;

    EXEC SQL WHENEVER SQLERROR GOTO failed;
    EXEC SQL CONNECT mydb;
    EXEC SQL CREATE TABLE numbers (number integer not null, word varchar(20));
    for (i = 0; i < 3; i++) {
        number = i + 1;
        strcpy(word, words[i]);
        EXEC SQL INSERT INTO numbers VALUES (:number, :word);
    }
    EXEC SQL SELECT number, word INTO :number, :word FROM numbers ORDER BY number;
    EXEC SQL BEGIN;
        printf("row %d: %s\n", number, word);
    EXEC SQL END;
    EXEC SQL DROP TABLE numbers;
    EXEC SQL DISCONNECT;
    return 0;

failed:
    printf("sqlcode %d: %.*s\n", sqlca.sqlcode, (int)sqlca.sqlerrml, sqlca.sqlerrmc);
    return 1;
}
