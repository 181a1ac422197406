/* Dates with a time of day in a zone west of Greenwich: the server reads
 * the text in the zone the session names to it, and the program shows the
 * value in the same zone, so what was typed comes back as typed, in winter
 * and in summer time, in each of the date formats. */
#include <stdio.h>
#include <string.h>

EXEC SQL INCLUDE SQLCA;

EXEC SQL BEGIN DECLARE SECTION;
int id;
char text[26];
EXEC SQL END DECLARE SECTION;

int main(void)
{
    EXEC SQL CONNECT db;
    EXEC SQL CREATE TABLE moments (id integer not null, d date);
    id = 1;
    strcpy(text, "1998_02_01 14:05:09");
    EXEC SQL INSERT INTO moments VALUES (:id, :text);
    id = 2;
    strcpy(text, "1998_07_01 09:30:00");
    EXEC SQL INSERT INTO moments VALUES (:id, :text);
    EXEC SQL INSERT INTO moments VALUES (3, '1998_12_31 23:59:59');
    printf("inserts: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL SELECT id, d INTO :id, :text FROM moments ORDER BY id;
    EXEC SQL BEGIN;
        printf("%d [%s]\n", id, text);
    EXEC SQL END;
    printf("select: sqlcode %d\n", sqlca.sqlcode);
    EXEC SQL DISCONNECT;
    return 0;
}
